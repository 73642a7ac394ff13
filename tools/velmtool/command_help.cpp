/*
 * Turns the command table into help text and reads the options back out of a command's usage
 * string. That string serves both ends: usageUnits() cuts it into pieces that wrapUnits() lays out
 * within kHelpWidth, and usageOptions() parses it into names, values and choices. Commands are
 * grouped under the fixed list in subjects(), which also sets the order of the sections. For an
 * unknown name topicHelpText() returns an empty string and commandNamed() returns null.
 */
#include "velmtool/command_help.h"

#include "harnix/messages.h"
#include "harnix/program_version.h"

#include <algorithm>

namespace velmora::tool {

namespace {

// A usage line in pieces that are never split over two lines: "[--slots LIST]", "--gp2 DIR".
QStringList usageUnits(const QString& arguments)
{
    // For "FILE --gp2 DIR [--slots LIST]" the units are "FILE", "--gp2 DIR" and "[--slots LIST]".
    QStringList units;
    QString current;
    int depth = 0;
    bool optionAwaitsValue = false;
    for (const QString& token : arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool isValue = !token.startsWith(QLatin1Char('-')) && !token.startsWith(QLatin1Char('['));
        // A unit ends where the next token starts, unless a bracket is still open or the last
        // token was an option outside brackets and this one can be its value.
        if (!current.isEmpty() && depth == 0 && !(optionAwaitsValue && isValue)) {
            units << current;
            current.clear();
        }
        if (!current.isEmpty())
            current += QLatin1Char(' ');
        current += token;
        depth += static_cast<int>(token.count(QLatin1Char('['))) - static_cast<int>(token.count(QLatin1Char(']')));
        optionAwaitsValue = depth == 0 && token.startsWith(QLatin1String("--"));
    }
    if (!current.isEmpty())
        units << current;
    return units;
}

// Lays the units out after prefix, as many a line as fit; further lines start at indent.
QString wrapUnits(const QString& prefix, const QStringList& units, qsizetype indent)
{
    QString text;
    QString line = prefix;
    // A prefix with text, such as a command name, counts as a unit: a space follows it, and the
    // first unit may move to the next line. After a bare indent neither happens.
    bool lineHasUnit = !prefix.trimmed().isEmpty();
    for (const QString& unit : units) {
        if (lineHasUnit && line.size() + 1 + unit.size() > kHelpWidth) {
            text += line + QLatin1Char('\n');
            line = QString(indent, QLatin1Char(' '));
            lineHasUnit = false;
        }
        if (lineHasUnit)
            line += QLatin1Char(' ');
        line += unit;
        lineHasUnit = true;
    }
    return text + line + QLatin1Char('\n');
}

QString wrapText(const QString& text, qsizetype indent)
{
    return wrapUnits(QString(indent, QLatin1Char(' ')), text.split(QLatin1Char(' '), Qt::SkipEmptyParts), indent);
}

QString commandName(const Command& command)
{
    return command.words.join(QLatin1Char(' '));
}

// Summaries are stored in lower case without a full stop, so "lists laps" becomes "Lists laps."
// here. An empty one is returned as it is, since first(1) needs a character.
QString sentence(const QString& summary)
{
    if (summary.isEmpty())
        return summary;
    return summary.first(1).toUpper() + summary.mid(1) + QLatin1Char('.');
}

// One command in a list: its usage, continued under its arguments, and the summary below.
QString listEntry(const Command& command)
{
    const QString head = QStringLiteral("  ") + commandName(command);
    const QStringList units = usageUnits(command.arguments);
    // Further lines align with the first argument: "  checksum write" has 16 characters, so they
    // are indented by 17. The cap of 40 keeps room for arguments after a long name.
    const QString usage
        = units.isEmpty() ? head + QLatin1Char('\n') : wrapUnits(head, units, std::min<qsizetype>(head.size() + 1, 40));
    return usage + wrapText(command.summary, 4);
}

// Each block begins with a newline, which makes the blank line between sections; topicHelpText()
// cuts off the first one. A subject with none of the chosen commands is left out together with its
// title.
QString subjectBlocks(const std::vector<const Command*>& chosen)
{
    QString text;
    for (const Subject& subject : subjects()) {
        // By the subject's order of first words, else as the table has them.
        QString block;
        for (const QString& firstWord : subject.firstWords) {
            for (const Command* command : chosen) {
                if (command->words.first() == firstWord)
                    block += listEntry(*command);
            }
        }
        if (!block.isEmpty())
            text += QLatin1Char('\n') + subject.title + QStringLiteral(":\n") + block;
    }
    // A command no subject claims still shows, at the end.
    QString rest;
    for (const Command* command : chosen) {
        if (subjectOf(*command) == nullptr)
            rest += listEntry(*command);
    }
    if (!rest.isEmpty())
        text += QStringLiteral("\nOther commands:\n") + rest;
    return text;
}

} // namespace

// Reads "--kind qual|race" as the name --kind, the value "qual|race" and the choices qual and
// race. "[--flag] FILE" gives --flag without a value, and a plain argument such as FILE is
// skipped.
QList<UsageOption> usageOptions(const Command& command)
{
    QList<UsageOption> options;
    const QStringList tokens = command.arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        QString token = tokens.at(i);
        // Noted before the brackets are stripped, because afterwards "[--flag]" looks like
        // "--flag" and the next word would be taken as its value.
        const bool closes = token.endsWith(QLatin1Char(']'));
        while (token.startsWith(QLatin1Char('[')))
            token.remove(0, 1);
        while (token.endsWith(QLatin1Char(']')))
            token.chop(1);
        if (!token.startsWith(QLatin1String("--")))
            continue;
        UsageOption option { token, {}, {} };
        // The next word is the value unless a bracket closed the option or opens the next one.
        if (!closes && i + 1 < tokens.size() && !tokens.at(i + 1).startsWith(QLatin1Char('['))
            && !tokens.at(i + 1).startsWith(QLatin1Char('-'))) {
            option.value = tokens.at(i + 1);
            while (option.value.endsWith(QLatin1Char(']')))
                option.value.chop(1);
            if (option.value.contains(QLatin1Char('|')))
                option.choices = option.value.split(QLatin1Char('|'));
            ++i;
        }
        options << option;
    }
    return options;
}

// The list is built once and stays unchanged, so pointers from subjectOf() remain valid and can be
// compared by address. Its order is the order of the help sections, and firstWords orders the
// commands inside a section.
const QList<Subject>& subjects()
{
    static const QList<Subject> all {
        { QStringLiteral("season"), QStringLiteral("Seasons"),
            { QStringLiteral("season"), QStringLiteral("settings") } },
        { QStringLiteral("game"), QStringLiteral("The game installation"),
            { QStringLiteral("game"), QStringLiteral("demo") } },
        { QStringLiteral("track"), QStringLiteral("Tracks and jam files"),
            { QStringLiteral("track"), QStringLiteral("jams"), QStringLiteral("jam") } },
        { QStringLiteral("setup"), QStringLiteral("Car setups"), { QStringLiteral("setup") } },
        { QStringLiteral("laps"), QStringLiteral("Lap times and lap records"),
            { QStringLiteral("laps"), QStringLiteral("rec") } },
        { QStringLiteral("tools"), QStringLiteral("File tools"),
            { QStringLiteral("checksum"), QStringLiteral("ini") } },
    };
    return all;
}

const Subject* subjectOf(const Command& command)
{
    for (const Subject& subject : subjects()) {
        if (!command.words.isEmpty() && subject.firstWords.contains(command.words.first()))
            return &subject;
    }
    return nullptr;
}

QString toolVersionText()
{
    return QStringLiteral("velmtool (") + harnix::programTitle() + QStringLiteral(") ") + harnix::programVersion()
        + QLatin1Char('\n') + harnix::programLicenceNotice();
}

QString toolHelpText(const std::vector<Command>& commands)
{
    std::vector<const Command*> all;
    all.reserve(commands.size());
    for (const Command& command : commands)
        all.push_back(&command);
    // The keys named in the text come from subjects(), so a new subject appears there without an
    // edit here.
    QStringList keys;
    for (const Subject& subject : subjects())
        keys << subject.key;
    QString text = QStringLiteral("Usage: velmtool COMMAND [ARGUMENTS]\n"
                                  "       velmtool help [COMMAND]\n"
                                  "       velmtool --version\n\n");
    text += wrapText(harnix::programTitle()
            + QStringLiteral(" on the command line: the program's work on seasons, the game, tracks, car setups "
                             "and lap times, without a window."),
        0);
    text += subjectBlocks(all);
    text += QLatin1Char('\n');
    text += wrapText(QStringLiteral("velmtool help COMMAND, or velmtool COMMAND --help, tells more about one "
                                    "command; velmtool help SUBJECT lists one subject (")
            + keys.join(QStringLiteral(", ")) + QStringLiteral(")."),
        0);
    text += wrapText(QStringLiteral("Options take their value as --name VALUE or as --name=VALUE. Put -- before "
                                    "arguments that start with \"-\" (negative numbers need none). --yes answers a "
                                    "command's questions with yes."),
        0);
    text += wrapText(
        QStringLiteral("Errors go to stderr; the exit code is 1 for a failure and 2 for wrong arguments."), 0);
    return text;
}

QString usageText(const Command& command)
{
    const QString head = QStringLiteral("Usage: velmtool ") + commandName(command);
    const QStringList units = usageUnits(command.arguments);
    if (units.isEmpty())
        return head + QLatin1Char('\n');
    // A long head falls back to an indent of 8 here instead of being capped. "Usage: velmtool
    // checksum write" has 30 characters and gives 31, while a head of 40 or more gives 8.
    return wrapUnits(head, units, head.size() + 1 <= 40 ? head.size() + 1 : 8);
}

QString commandHelpText(const Command& command)
{
    QString text = usageText(command) + QLatin1Char('\n') + wrapText(sentence(command.summary), 0);
    bool inOptions = false;
    for (const QString& paragraph : command.details.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (paragraph.startsWith(QLatin1String("--"))) {
            // "--slots LIST  the slots to export ...": the entry's name, its text indented below.
            const qsizetype gap = paragraph.indexOf(QLatin1String("  "));
            // Only the first option of a run gets a blank line above it, so neighbouring entries
            // stay together. A plain paragraph ends the run.
            if (!inOptions)
                text += QLatin1Char('\n');
            text += QStringLiteral("  ") + paragraph.first(gap < 0 ? paragraph.size() : gap) + QLatin1Char('\n');
            if (gap >= 0)
                text += wrapText(paragraph.mid(gap + 2), 6);
            inOptions = true;
        } else {
            text += QLatin1Char('\n') + wrapText(paragraph, 0);
            inOptions = false;
        }
    }
    // The hint is built from the first option that takes a value; for --kind it ends in
    // "--kind=qual|race.". A command with nothing but flags gets no hint.
    for (const UsageOption& option : usageOptions(command)) {
        if (!option.value.isEmpty()) {
            text += QLatin1Char('\n')
                + wrapText(QStringLiteral("An option's value may also follow an equals sign: ") + option.name
                        + QLatin1Char('=') + option.value + QLatin1Char('.'),
                    0);
            break;
        }
    }
    return text;
}

QString topicHelpText(const std::vector<Command>& commands, const QStringList& words)
{
    if (words.isEmpty())
        return {};
    // A single word can be a subject key and a command's first word at once. "laps" therefore
    // lists the rec commands too, and the combined test below adds each command only once.
    const Subject* named = nullptr;
    if (words.size() == 1) {
        for (const Subject& subject : subjects()) {
            if (subject.key == words.first())
                named = &subject;
        }
    }
    std::vector<const Command*> chosen;
    for (const Command& command : commands) {
        const bool below = command.words.size() > words.size() && command.words.mid(0, words.size()) == words;
        if (below || (named != nullptr && subjectOf(command) == named))
            chosen.push_back(&command);
    }
    if (chosen.empty())
        return {};
    return subjectBlocks(chosen).mid(1) + QStringLiteral("\nvelmtool COMMAND --help tells more about one.\n");
}

// The whole name must match, not just its beginning. The pointer leads into commands, so it is
// valid only while that vector stays unchanged.
const Command* commandNamed(const std::vector<Command>& commands, const QStringList& words)
{
    for (const Command& command : commands) {
        if (command.words == words)
            return &command;
    }
    return nullptr;
}

} // namespace velmora::tool
