#pragma once

#include "track/track_progress.h"

#include <QString>
#include <QStringList>

namespace velmora::track {

// Where a backup takes its files from.
struct BackupPlaces {
    QString programDir; // Jams.lda and Gp2Utils/2jam32.exe
    QString gp2Dir; // the jam names are relative to it
};

// What went into a backup that was written.
struct BackupReport {
    QStringList jamFiles; // zip entries of the jam files taken, in their .jad form
    QStringList refusedNames; // absolute or climbing out of the game directory: never read
    bool hasConverter = false; // 2jam32.exe is in the zip
};

// Packs the track with the jam files it names into the zip at zipPath: every jam file that exists
// in the game directory (without the game's own unless withGameJams) in its .jad form under its
// relative folder, Gp2Utils/2jam32.exe when the program directory holds it, the track file and
// Gp2Info.txt. Missing jam files are left out. The zip is written beside zipPath and renamed over
// it once complete, so a failed backup leaves an existing file there as it was; the working
// folder is removed in every case. RuntimeError when the track or its jam list cannot be read,
// when no game directory is known, or when the zip cannot be written.
BackupReport BackupTrack(const QString& track, const QString& zipPath, bool withGameJams, const BackupPlaces& places,
    const TrackProgress& progress = {});

// The read-me the zip carries, lines ended by CR LF.
QByteArray backupReadMe();

// The zip name the save dialog proposes for a track's file name: "mytrack.dat" gives "mytrack.zip".
QString proposedZipName(const QString& trackFileName);

// What the user is told about a backup that was written; "" when all went in.
QString backupNotice(const BackupReport& report, const QString& programDir);

} // namespace velmora::track
