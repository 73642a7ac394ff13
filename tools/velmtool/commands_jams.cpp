/*
 * Registers a command that reads a track file's list of jam names and prints it as plain lines or
 * as one JSON array.
 */
#include "velmtool/command.h"

#include "harnix/jam_list.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace velmora::tool {

void addJamCommands(std::vector<Command>& commands)
{
    commands.push_back({ { QStringLiteral("jams") }, QStringLiteral("FILE [--json]"),
        QStringLiteral("print the jam files a track file lists, one per line"), [](CommandContext& c) {
            const bool json = c.takeFlag(QStringLiteral("--json"));
            c.expectArguments(1, "one FILE expected");
            const QStringList names = harnix::readTrackJamList(c.args.first());
            if (json) {
                // Compact output carries no line break of its own, so one is added. Empty entries
                // stay in the array as "", keeping positions equal to the plain listing.
                c.out << QJsonDocument(QJsonArray::fromStringList(names)).toJson(QJsonDocument::Compact) << '\n';
                return 0;
            }
            // Entries the list leaves empty print as empty lines.
            for (const QString& name : names)
                c.out << name << '\n';
            return 0;
        } });
}

} // namespace velmora::tool
