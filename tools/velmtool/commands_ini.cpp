/*
 * Registers two commands that read and write a single value of a profile file. Reading prints what
 * the lookup returns; writing passes section, key and value through the same check before the
 * save, so a refused part ends the command while the file is still untouched.
 */
#include "velmtool/command.h"

#include "season/profile.h"
#include "season/season_value.h"

namespace velmora::tool {

namespace {

int iniSet(CommandContext& c)
{
    c.expectArguments(4, "FILE SECTION KEY VALUE expected");
    const QString& file = c.args.at(0);
    const QString& section = c.args.at(1);
    const QString& key = c.args.at(2);
    const QString& value = c.args.at(3);
    // The file is Windows-1252 text read back 254 characters at a time: what it cannot hold is
    // refused, never stored as "?" or cut.
    const QString where = QStringLiteral("[%1] %2 in %3").arg(section, key, file);
    // The second argument says which part is meant. Section "Track 1", key "TPath" and file a.vls
    // give "[Track 1] TPath in a.vls".
    season::requireSeasonValue(section, QStringLiteral("the section name of ") + where);
    season::requireSeasonValue(key, QStringLiteral("the key name of ") + where);
    season::requireSeasonValue(value, where);
    season::saveIniValueOrThrow(section, key, value, file);
    return 0;
}

} // namespace

void addIniCommands(std::vector<Command>& commands)
{
    commands.push_back({ { QStringLiteral("ini"), QStringLiteral("get") }, QStringLiteral("FILE SECTION KEY"),
        QStringLiteral("print one value of a profile file (\"\" when missing)"), [](CommandContext& c) {
            c.expectArguments(3, "FILE SECTION KEY expected");
            // The command line puts the file first, the lookup takes it last, hence the order 1,
            // 2, 0.
            c.out << season::GetIniValue(c.args.at(1), c.args.at(2), c.args.at(0)) << '\n';
            return 0;
        } });
    commands.push_back({ { QStringLiteral("ini"), QStringLiteral("set") }, QStringLiteral("FILE SECTION KEY VALUE"),
        QStringLiteral("write one value into a profile file"), iniSet });
}

} // namespace velmora::tool
