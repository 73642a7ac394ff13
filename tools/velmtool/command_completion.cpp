/*
 * Works out shell completions from the command table. The words before the one being typed set the
 * context, and the possibilities are tried in order: further words of a command's name, the value
 * of an option, then the names of options not given yet. The options are those usageOptions()
 * reads for the longest command that matches. An empty result means there is nothing to offer.
 */
#include "velmtool/command_completion.h"

#include "velmtool/command_help.h"

#include <algorithm>

namespace velmora::tool {

namespace {

// Drops duplicates, since commands can share a first word and nextWords() lists it once for each
// of them.
QStringList startingWith(const QStringList& candidates, const QString& typed)
{
    QStringList chosen;
    for (const QString& candidate : candidates) {
        if (candidate.startsWith(typed) && !chosen.contains(candidate))
            chosen << candidate;
    }
    return chosen;
}

// The words that may follow the given ones in a command's name.
QStringList nextWords(const std::vector<Command>& commands, const QStringList& words)
{
    QStringList next;
    for (const Command& command : commands) {
        if (command.words.size() > words.size() && command.words.mid(0, words.size()) == words)
            next << command.words.at(words.size());
    }
    return next;
}

// The longest name wins, so the second word of a two-word command is not mistaken for an argument
// of a shorter one.
const Command* longestMatch(const std::vector<Command>& commands, const QStringList& words)
{
    const Command* match = nullptr;
    for (const Command& command : commands) {
        if (command.words.size() <= words.size() && words.mid(0, command.words.size()) == command.words
            && (match == nullptr || command.words.size() > match->words.size()))
            match = &command;
    }
    return match;
}

} // namespace

QStringList completionCandidates(const std::vector<Command>& commands, const QStringList& words)
{
    QStringList before = words;
    // For "checksum w", before is {checksum} and typed is "w", which leads to "write".
    const QString typed = before.isEmpty() ? QString() : before.takeLast();
    const bool help = !before.isEmpty() && before.first() == QLatin1String("help");
    if (help)
        before.removeFirst();

    if (!typed.startsWith(QLatin1Char('-'))) {
        QStringList next = nextWords(commands, before);
        if (before.isEmpty() && !help)
            next << QStringLiteral("help");
        // When no command word can follow, the name is complete and the search goes on with its
        // options.
        if (!next.isEmpty())
            return startingWith(next, typed);
    }
    if (help) {
        return {};
    }
    if (before.isEmpty())
        return startingWith({ QStringLiteral("--help"), QStringLiteral("--version") }, typed);

    const Command* command = longestMatch(commands, before);
    if (command == nullptr)
        return {};
    const QStringList given = before.mid(command->words.size());
    if (given.contains(QStringLiteral("--")))
        return {};
    const QList<UsageOption> options = usageOptions(*command);

    // "--kind=qu": the value's choices, written with the option.
    if (const qsizetype equals = typed.indexOf(QLatin1Char('=')); typed.startsWith(QLatin1String("--")) && equals > 0) {
        // "--kind=qu" has its equals sign at index 6, so "--kind" is looked up. The choices carry
        // the name because the whole typed word is replaced.
        QStringList values;
        for (const UsageOption& option : options) {
            if (option.name == typed.first(equals)) {
                for (const QString& choice : option.choices)
                    values << option.name + QLatin1Char('=') + choice;
            }
        }
        return startingWith(values, typed);
    }
    // "--kind qu": the value of the option before it.
    if (!given.isEmpty()) {
        for (const UsageOption& option : options) {
            // A value without choices, such as a folder, gives an empty list here, so no option
            // name is offered in its place.
            if (option.name == given.last() && !option.value.isEmpty())
                return startingWith(option.choices, typed);
        }
    }
    if (!typed.startsWith(QLatin1Char('-')))
        return {};
    QStringList names;
    for (const UsageOption& option : options) {
        const bool present = given.contains(option.name)
            || std::any_of(given.cbegin(), given.cend(),
                [&option](const QString& word) { return word.startsWith(option.name + QLatin1Char('=')); });
        if (!present)
            names << option.name;
    }
    names << QStringLiteral("--help");
    return startingWith(names, typed);
}

} // namespace velmora::tool
