#pragma once

#include "namespaces.h"
#include "track/track_progress.h"

#include <QString>
#include <QStringList>

namespace velmora::track {

// What an uninstall did with the jam names of the track, each list in the track's order.
struct UninstallReport {
    QStringList deleted; // jam files deleted from the game directory
    QStringList shared; // kept: another circuit of the game names them too
    QStringList skipped; // not a ".jam" name inside the game directory: never touched
    QStringList failed; // could not be deleted
    QStringList removedFolders; // folders left empty by a deletion and removed
};

// Removes the track and the jam files it brought from the game directory. The game's own jam
// files (Jams.lda of programDir) stay, and so do those that another circuit of the game
// (Circuits/f1ct01.dat .. f1ct16.dat) names as well; a jam file named by the track but missing is
// passed over. Only names ending in ".jam" that stay inside the game directory are deleted; a
// deletion that leaves its folder empty removes the folder. RuntimeError when no game directory is
// known, when Jams.lda is missing or lists nothing or the track's jam list cannot be read (nothing
// is deleted then), or when the track file itself cannot be deleted.
UninstallReport UninstallTrack(
    const QString& track, const QString& gp2Dir, const QString& programDir, const TrackProgress& progress = {});

// What the user is told after the uninstall; "" when there is nothing to tell.
QString uninstallNotice(const UninstallReport& report);

} // namespace velmora::track
