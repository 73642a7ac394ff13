/*
 * Turns the tool's argument list into an exit code. Version, help and completion requests are
 * answered first; otherwise the longest matching command from the table built here is run. A
 * command takes its flags and options out of the context first and then calls one of the two
 * argument checks, which refuse what still looks like an option and add the words that followed
 * "--". A UsageError ends in code 2 with the usage line, the other exceptions caught here in code
 * 1, and without an exception the command's own code is returned.
 */
#include "velmtool/command.h"

#include "velmtool/command_completion.h"
#include "velmtool/command_help.h"
#include "velmtool/terminal_messages.h"

#include "harnix/messages.h"
#include "harnix/runtime_error.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace velmora::tool {

// Removes all occurrences, so a repeated flag counts once. removeAll matches whole arguments and
// would leave "--json=1" behind, so the loop refuses that form with a message of its own.
bool CommandContext::takeFlag(const QString& name)
{
    asked << name;
    const QString withValue = name + QLatin1Char('=');
    for (const QString& arg : args) {
        if (arg.startsWith(withValue))
            throw UsageError((name + QStringLiteral(" takes no value")).toStdString());
    }
    return args.removeAll(name) > 0;
}

// Takes out the first occurrence in either form: "--gp2 DIR" removes two entries, "--gp2=DIR" one.
// A second "--gp2" stays in args, where the argument check refuses it. The null string at the end
// means the option is absent; callers tell it from an empty value with isNull().
QString CommandContext::takeOption(const QString& name)
{
    asked << name;
    const QString withValue = name + QLatin1Char('=');
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == name) {
            if (i + 1 >= args.size())
                throw UsageError((name + QStringLiteral(" needs a value")).toStdString());
            // The value is copied before remove() drops the element it comes from.
            QString value = args.at(i + 1);
            args.remove(i, 2);
            return value;
        }
        if (args.at(i).startsWith(withValue)) {
            // "--name=" gives an empty value, not an absent option.
            QString value = args.at(i).mid(withValue.size());
            args.removeAt(i);
            return value;
        }
    }
    return {};
}

namespace {

// Negative numbers pass as plain arguments: "-5" matches the pattern, while "-x" and a lone "-"
// are refused.
void refuseUnknownOptions(const QStringList& args)
{
    static const QRegularExpression negativeNumber(QStringLiteral("^-[0-9]"));
    for (const QString& arg : args) {
        if (arg.startsWith(QLatin1Char('-')) && !negativeNumber.match(arg).hasMatch())
            throw UsageError(("unknown option " + arg).toStdString());
    }
}

} // namespace

void CommandContext::expectArguments(qsizetype count, const char* message)
{
    // The check runs before the words after "--" join args, so a file named "-x" can be given as
    // "-- -x". Clearing literal keeps a second call from adding the same words again.
    refuseUnknownOptions(args);
    args += literal;
    literal.clear();
    if (args.size() != count)
        throw UsageError(message);
}

void CommandContext::expectAtLeastArguments(qsizetype count, const char* message)
{
    // Same order as in expectArguments, but extra words are accepted and left to the command.
    refuseUnknownOptions(args);
    args += literal;
    literal.clear();
    if (args.size() < count)
        throw UsageError(message);
}

// Takes seconds and returns milliseconds: "90" gives 90000. The largest result is 86400 * 1000 =
// 86400000, which fits an int. toInt reports failure for empty text and for "1.5", so both are
// refused.
int parseTimeout(const QString& seconds)
{
    constexpr int kDay = 24 * 60 * 60;
    bool ok = false;
    const int value = seconds.toInt(&ok);
    if (!ok || value < 1 || value > kDay)
        throw UsageError(
            ("--timeout: \"" + seconds + "\" is no whole number of seconds from 1 to " + QString::number(kDay))
                .toStdString());
    return value * 1000;
}

// A relative path is resolved against the current directory.
QString absolutePath(const QString& path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

// isFile() is false for a directory too, so a folder gets the same error as a missing file.
void requireFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw harnix::RuntimeError(harnix::ErrorCode::FileNotFound, path + QStringLiteral(": File not found"));
}

std::vector<Command> allCommands()
{
    std::vector<Command> commands;
    // In the order the help lists them within a subject.
    addExportCommands(commands);
    addImportCommands(commands);
    addSeasonToolCommands(commands);
    addGameCommands(commands);
    addRestoreCommands(commands);
    addTrackCommands(commands);
    addCcCommands(commands);
    addJamCheckCommands(commands);
    addBackupCommands(commands);
    addJamCommands(commands);
    addSetupCommands(commands);
    addLapCommands(commands);
    addChecksumCommands(commands);
    addIniCommands(commands);
    return commands;
}

namespace {

bool isHelpOption(const QString& arg)
{
    return arg == QLatin1String("--help") || arg == QLatin1String("-h");
}

// "velmtool help WORDS...": one command, or the commands the words begin or the subject they name.
int printHelpFor(const std::vector<Command>& commands, const QStringList& words, QTextStream& out, QTextStream& err)
{
    if (words.isEmpty()) {
        out << toolHelpText(commands);
        return 0;
    }
    // The exact name is tried before the topic, so words that are both a command and the start of
    // others give that one command's details.
    if (const Command* command = commandNamed(commands, words)) {
        out << commandHelpText(*command);
        return 0;
    }
    if (const QString topic = topicHelpText(commands, words); !topic.isEmpty()) {
        out << topic;
        return 0;
    }
    err << "velmtool: no command \"" << words.join(QLatin1Char(' ')) << "\"; velmtool help lists them\n";
    return 2;
}

// The words before the first option: what names a command.
QStringList leadingWords(const QStringList& arguments)
{
    QStringList words;
    for (const QString& arg : arguments) {
        if (arg.startsWith(QLatin1Char('-')))
            break;
        words << arg;
    }
    return words;
}

} // namespace

int runVelmtool(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const std::vector<Command> commands = allCommands();
    if (arguments.isEmpty()) {
        err << toolHelpText(commands);
        return 2;
    }
    const QString& first = arguments.first();
    if (first == QLatin1String("--version") || first == QLatin1String("-v")) {
        out << toolVersionText();
        return 0;
    }
    if (first == QLatin1String("help") || isHelpOption(first))
        return printHelpFor(commands, arguments.mid(1), out, err);
    // The shell's completion asks here; the words come after an optional "--".
    if (first == QLatin1String("complete")) {
        QStringList words = arguments.mid(1);
        if (!words.isEmpty() && words.first() == QLatin1String("--"))
            words.removeFirst();
        for (const QString& candidate : completionCandidates(commands, words))
            out << candidate << '\n';
        return 0;
    }
    // Help is looked for before the "--" alone, so "-- --help" hands "--help" to the command as a
    // plain argument.
    QStringList beforeDashes = arguments;
    if (const qsizetype end = arguments.indexOf(QStringLiteral("--")); end >= 0)
        beforeDashes = arguments.mid(0, end);
    const bool wantsHelp = std::any_of(beforeDashes.cbegin(), beforeDashes.cend(), isHelpOption);

    // The longest run of words that names a command wins.
    const Command* match = nullptr;
    // match points into commands, so the vector must stay as it is until the command has run.
    for (const Command& c : commands) {
        if (c.words.size() <= arguments.size() && arguments.mid(0, c.words.size()) == c.words
            && (match == nullptr || c.words.size() > match->words.size()))
            match = &c;
    }
    if (match == nullptr) {
        // "season --gp2 X" is looked up as "season". When the first argument is an option no words
        // are left, and the message below calls it an unknown option.
        const QStringList words = leadingWords(arguments);
        const QString topic = topicHelpText(commands, words);
        if (!topic.isEmpty()) {
            // "velmtool season": which season commands there are.
            if (wantsHelp) {
                out << topic;
                return 0;
            }
            err << "velmtool: \"" << words.join(QLatin1Char(' ')) << "\" needs a command:\n\n" << topic;
            return 2;
        }
        if (first.startsWith(QLatin1Char('-')))
            err << "velmtool: unknown option " << first << "; see velmtool --help\n";
        else
            err << "velmtool: unknown command \"" << arguments.join(QLatin1Char(' ')) << "\"; see velmtool --help\n";
        return 2;
    }
    // Help wins over every other check of the command's arguments.
    if (wantsHelp && beforeDashes.size() >= match->words.size()) {
        out << commandHelpText(*match);
        return 0;
    }
    TerminalMessages messages(err);
    // For "track cc -- -a.dat", rest starts as "--" and "-a.dat"; the split leaves rest empty and
    // puts "-a.dat" into literal, out of reach of the option parsing.
    QStringList rest = arguments.mid(match->words.size());
    QStringList literal;
    if (const qsizetype end = rest.indexOf(QStringLiteral("--")); end >= 0) {
        literal = rest.mid(end + 1);
        rest = rest.mid(0, end);
    }
    CommandContext context { rest, out, err, messages, literal };
    try {
        // Taken here for all commands, so none of them has to know the flag, and inside the try so
        // that "--yes=1" is answered with the usage line.
        messages.setAssumeYes(context.takeFlag(QStringLiteral("--yes")));
        return match->run(context);
    } catch (const UsageError& e) {
        err << "velmtool: " << e.what() << '\n' << usageText(*match);
        return 2;
    } catch (const harnix::RuntimeError& e) {
        err << "velmtool: " << e.description() << " (error " << e.number() << ")\n";
        return 1;
    } catch (const std::exception& e) {
        err << "velmtool: " << e.what() << '\n';
        return 1;
    }
}

} // namespace velmora::tool
