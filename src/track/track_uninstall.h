#pragma once

#include "track/track_progress.h"

#include <QString>
#include <QStringList>

namespace velmora::track {

// What an uninstall did with the jam names of the track, each list in the track's order.
struct UninstallReport {
    QStringList deleted; // jam files deleted from the game directory
    QStringList shared; // kept: another track names them too
    QStringList gameFolder; // kept: inside the game's own gamejams folder, which Jams.lda does not cover
    QStringList skipped; // not a ".jam" name inside the game directory: never touched
    QStringList failed; // could not be deleted
    QStringList removedFolders; // folders left empty by a deletion and removed
};

// Removes the track and the jam files it brought from the game directory. The game's own jam
// files (Jams.lda of programDir) stay, and so do those that another track names as well: the
// game's circuits and every track file in the game directory's tree or the default track folder
// (defaultTrackDir, "" for none). A file in the game's own "gamejams" folder stays unless Jams.lda
// says it covers that folder (GameJams::coversGameJamsFolder). A jam file named by the track but
// missing is passed over. Only names ending in ".jam" that stay inside the game directory are deleted; a
// deletion that leaves its folder empty removes the folder. RuntimeError when no game directory is
// known, when Jams.lda is missing or lists nothing or the track's jam list cannot be read (nothing
// is deleted then), or when the track file itself cannot be deleted.
UninstallReport uninstallTrack(const QString& track, const QString& gp2Dir, const QString& programDir,
    const QString& defaultTrackDir = {}, const TrackProgress& progress = {});

// What the user is told after the uninstall; "" when there is nothing to tell.
QString uninstallNotice(const UninstallReport& report);

} // namespace velmora::track
