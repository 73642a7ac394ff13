#include "namespaces.h"
#include "velmtool/command.h"

#include "velmtool/terminal_messages.h"

#include "harnix/messages.h"
#include "harnix/runtime_error.h"

#include <QRegularExpression>

namespace velmora::tool {

bool CommandContext::takeFlag(const QString& name)
{
    return args.removeAll(name) > 0;
}

QString CommandContext::takeOption(const QString& name)
{
    const qsizetype i = args.indexOf(name);
    if (i < 0)
        return {};
    if (i + 1 >= args.size())
        throw UsageError((name + QStringLiteral(" needs a value")).toStdString());
    QString value = args.at(i + 1);
    args.remove(i, 2);
    return value;
}

namespace {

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
    refuseUnknownOptions(args);
    args += literal;
    literal.clear();
    if (args.size() != count)
        throw UsageError(message);
}

void CommandContext::expectAtLeastArguments(qsizetype count, const char* message)
{
    refuseUnknownOptions(args);
    args += literal;
    literal.clear();
    if (args.size() < count)
        throw UsageError(message);
}

std::vector<Command> allCommands()
{
    std::vector<Command> commands;
    addChecksumCommands(commands);
    addIniCommands(commands);
    addJamCommands(commands);
    addJamCheckCommands(commands);
    addTrackCommands(commands);
    addSetupCommands(commands);
    addCcCommands(commands);
    addBackupCommands(commands);
    addGameCommands(commands);
    addRestoreCommands(commands);
    addLapCommands(commands);
    addImportCommands(commands);
    addExportCommands(commands);
    addSeasonToolCommands(commands);
    return commands;
}

namespace {

void printHelp(QTextStream& out, const std::vector<Command>& commands)
{
    out << "velmtool - Gp2 Velmora on the command line\n\n"
           "Usage: velmtool COMMAND [ARGUMENTS]\n\n"
           "Commands:\n";
    for (const Command& c : commands) {
        const QString head = c.words.join(QLatin1Char(' ')) + QLatin1Char(' ') + c.arguments;
        out << "  " << head.leftJustified(44) << ' ' << c.summary << '\n';
    }
    out << "\nErrors are printed to stderr; the exit code is 1 for a failure, 2 for wrong arguments.\n";
}

} // namespace

int runVelmtool(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const std::vector<Command> commands = allCommands();
    if (arguments.isEmpty() || arguments.first() == QLatin1String("--help") || arguments.first() == QLatin1String("-h")
        || arguments.first() == QLatin1String("help")) {
        printHelp(arguments.isEmpty() ? err : out, commands);
        return arguments.isEmpty() ? 2 : 0;
    }
    // The longest run of words that names a command wins.
    const Command* match = nullptr;
    for (const Command& c : commands) {
        if (c.words.size() <= arguments.size() && arguments.mid(0, c.words.size()) == c.words
            && (match == nullptr || c.words.size() > match->words.size()))
            match = &c;
    }
    if (match == nullptr) {
        err << "velmtool: unknown command \"" << arguments.join(QLatin1Char(' ')) << "\"; see velmtool --help\n";
        return 2;
    }
    TerminalMessages messages(err);
    QStringList rest = arguments.mid(match->words.size());
    QStringList literal;
    if (const qsizetype end = rest.indexOf(QStringLiteral("--")); end >= 0) {
        literal = rest.mid(end + 1);
        rest = rest.mid(0, end);
    }
    CommandContext context { rest, out, err, messages, literal };
    messages.setAssumeYes(context.takeFlag(QStringLiteral("--yes")));
    try {
        return match->run(context);
    } catch (const UsageError& e) {
        err << "velmtool: " << e.what() << "\nUsage: velmtool " << match->words.join(QLatin1Char(' ')) << ' '
            << match->arguments << '\n';
        return 2;
    } catch (const RuntimeError& e) {
        err << "velmtool: " << e.description() << " (error " << e.number() << ")\n";
        return 1;
    } catch (const std::exception& e) {
        err << "velmtool: " << e.what() << '\n';
        return 1;
    }
}

} // namespace velmora::tool
