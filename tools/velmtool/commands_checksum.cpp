/*
 * Provides two small commands, one that renews the checksum of a file and one that prints the
 * stored checksum words.
 */
#include "velmtool/command.h"
#include "velmtool/terminal_messages.h"

#include "game/write_checksum.h"
#include "track/checksum_view.h"

namespace velmora::tool {

void addChecksumCommands(std::vector<Command>& commands)
{
    commands.push_back({ { QStringLiteral("checksum"), QStringLiteral("write") }, QStringLiteral("FILE"),
        QStringLiteral("renew the GP2 checksum in the last four bytes of FILE"), [](CommandContext& c) {
            c.expectArguments(1, "one FILE expected");
            game::WriteChecksum(c.args.first(), c.messages);
            // The write returns nothing that is looked at here; the exit code depends on whether a
            // failure was reported through the messages object, the same one that was passed in.
            return c.messages.sawFailure() ? 1 : 0;
        } });
    commands.push_back({ { QStringLiteral("checksum"), QStringLiteral("show") }, QStringLiteral("FILE"),
        QStringLiteral("print the two checksum words stored in FILE"), [](CommandContext& c) {
            c.expectArguments(1, "one FILE expected");
            c.out << track::checksumViewText(c.args.first()) << '\n';
            return 0;
        } });
}

} // namespace velmora::tool
