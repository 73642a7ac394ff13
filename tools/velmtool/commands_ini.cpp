/*
 * Reads or writes a single value of a profile file, with both handlers small enough to sit inside
 * their command entries.
 */
#include "namespaces.h"
#include "velmtool/command.h"

#include "season/profile.h"

namespace velmora::tool {

void addIniCommands(std::vector<Command>& commands)
{
    commands.push_back({ { QStringLiteral("ini"), QStringLiteral("get") }, QStringLiteral("FILE SECTION KEY"),
        QStringLiteral("print one value of a profile file (\"\" when missing)"), [](CommandContext& c) {
            c.expectArguments(3, "FILE SECTION KEY expected");
            // The command line names the file first, but the profile functions take it last, hence
            // index 0 at the end.
            c.out << GetIniValue(c.args.at(1), c.args.at(2), c.args.at(0)) << '\n';
            return 0;
        } });
    commands.push_back({ { QStringLiteral("ini"), QStringLiteral("set") }, QStringLiteral("FILE SECTION KEY VALUE"),
        QStringLiteral("write one value into a profile file"), [](CommandContext& c) {
            c.expectArguments(4, "FILE SECTION KEY VALUE expected");
            // A failed write leaves as an exception, so it cannot end in exit code 0.
            saveIniValueOrThrow(c.args.at(1), c.args.at(2), c.args.at(3), c.args.at(0));
            return 0;
        } });
}

} // namespace velmora::tool
