/*
 * Registers a command that checks the jam files of one track against a game directory and prints
 * the resulting lines. A missing option, a wrong argument count or a bad directory ends it before
 * the check starts.
 */
#include "velmtool/command.h"

#include "harnix/runtime_error.h"
#include "track/jam_check.h"

#include <QFileInfo>

namespace velmora::tool {

namespace {

int trackJamCheck(CommandContext& c)
{
    const QString gp2Dir = c.takeOption(QStringLiteral("--gp2"));
    if (gp2Dir.isEmpty())
        throw UsageError("--gp2 DIR expected");
    c.expectArguments(1, "one TRACK expected");
    // Without this every name would merely show as missing.
    if (!QFileInfo(gp2Dir).isDir())
        throw harnix::RuntimeError(harnix::ErrorCode::PathNotFound, gp2Dir + QStringLiteral(": no such directory"));
    // The result is printed as it comes, and the exit code stays 0 even when jam files are
    // missing.
    for (const QString& line : track::CheckJam(c.args.first(), gp2Dir).lines)
        c.out << line << '\n';
    return 0;
}

} // namespace

void addJamCheckCommands(std::vector<Command>& commands)
{
    commands.push_back({ { QStringLiteral("track"), QStringLiteral("jamcheck") }, QStringLiteral("TRACK --gp2 DIR"),
        QStringLiteral("print which of a track's jam files the Gp2 directory holds (Jam Check)"), trackJamCheck });
}

} // namespace velmora::tool
