/*
 * Starts a program without waiting for it to end, choosing by its file name between a DosRunner
 * job and a detached process of its own.
 */
#include "game/game_program.h"

#include "game/dos_drive.h"
#include "game/dos_runner.h"

#include <QFileInfo>
#include <QProcess>

namespace velmora::game {

QString programWorkingDirectory(const QString& programPath)
{
    const qsizetype slash = programPath.lastIndexOf(QLatin1Char('/'));
    // Keeping the slash gives "/gp2/" for "/gp2/run.sh" and "/" rather than "" for a program in
    // the root.
    return slash < 0 ? QString() : programPath.left(slash + 1);
}

bool isDosProgramPath(const QString& programPath)
{
    return isDosProgramName(QFileInfo(programPath).fileName());
}

QString startGameProgram(const QString& programPath, const DosSettings& settings, const QString& gp2Dir)
{
    if (programPath.isEmpty())
        return {};
    if (!isDosProgramPath(programPath)) {
        QProcess::startDetached(programPath, {}, programWorkingDirectory(programPath));
        return {};
    }
    DosJob job;
    job.program = programPath;
    const DosRunResult result = DosRunner(settings, gp2Dir).startDetached(job);
    return result.status == DosRunStatus::Started ? QString() : result.message;
}

} // namespace velmora::game
