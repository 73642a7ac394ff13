#pragma once

#include "velmtool/command.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace velmora::tool {

// No line of a help text is wider: a terminal of 80 columns shows it unbroken.
inline constexpr qsizetype kHelpWidth = 80;

// An option as a command's usage line names it: "--gp2 DIR", "[--json]", "--kind qual|race|both".
struct UsageOption {
    QString name; // "--gp2"
    QString value; // "DIR"; empty for a flag
    QStringList choices; // {"qual", "race", "both"} when the value is one of a few words
};
QList<UsageOption> usageOptions(const Command& command);

// The subjects the help lists the commands under, each claiming commands by their first word.
struct Subject {
    QString key; // "season": "velmtool help season" lists them
    QString title; // "Seasons"
    QStringList firstWords; // {"season", "settings"}
};
const QList<Subject>& subjects();
// The subject that claims the command; nullptr when none does.
const Subject* subjectOf(const Command& command);

// "velmtool (Gp2 Velmora) 1.6".
QString toolVersionText();
// Every command, by subject: "velmtool help" and "velmtool --help".
QString toolHelpText(const std::vector<Command>& commands);
// One command's usage, summary and details: "velmtool help COMMAND" and "velmtool COMMAND --help".
QString commandHelpText(const Command& command);
// "Usage: velmtool ini get FILE SECTION KEY", wrapped to the help's width.
QString usageText(const Command& command);
// The commands a group of words names ("season", "track", "game restore"), by subject; empty
// when the words name none.
QString topicHelpText(const std::vector<Command>& commands, const QStringList& words);

// The command the words name exactly; nullptr when none does.
const Command* commandNamed(const std::vector<Command>& commands, const QStringList& words);

} // namespace velmora::tool
