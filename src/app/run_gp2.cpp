/*
 * Starts the chosen program, reporting a non-empty problem text as a critical message, and works
 * out which program stays chosen when the game folder changes.
 */
#include "app/run_gp2.h"

#include "app/startup.h"
#include "game/game_program.h"
#include "harnix/messages.h"

#include <QDir>
#include <QFileInfo>

namespace velmora::app {

QString runGp2WorkingDirectory(const QString& runGp2Path)
{
    return game::programWorkingDirectory(runGp2Path);
}

void RunGp2(const QString& runGp2Path, const game::DosSettings& dos, const QString& gp2Dir, harnix::Messages& messages)
{
    const QString problem = startGameProgram(runGp2Path, dos, gp2Dir);
    if (!problem.isEmpty())
        messages.critical(problem);
}

QString followGameFolder(const QString& runGp2Path, const QString& oldGp2Dir, const QString& newGp2Dir)
{
    if (runGp2Path.isEmpty())
        return runGp2Path;
    const bool gameProgram
        = QFileInfo(runGp2Path).fileName().compare(QLatin1String("gp2.exe"), Qt::CaseInsensitive) == 0;
    const QString oldDir = oldGp2Dir.isEmpty() ? QStringLiteral("/") : oldGp2Dir;
    // Both sides are cleaned because the working directory ends in "/": "/games/gp2/" then equals
    // "/games/gp2". The comparison is textual, so links are not resolved, and a bare "gp2.exe"
    // matches no folder and is kept.
    const bool inOldDir = QDir::cleanPath(runGp2WorkingDirectory(runGp2Path)) == QDir::cleanPath(oldDir);
    return gameProgram && inOldDir ? defaultRunGp2Path(newGp2Dir) : runGp2Path;
}

} // namespace velmora::app
