#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace velmora::season {
class SeasonDocument;
}

namespace velmora::app {

class MainWindow;

// Changes of a season that a run ended before saving are kept in <data folder>/Recovered: the
// season as "<name or Untitled> <time>.vls" and, beside it in "<same>.json", the document it
// belonged to. The next start offers to reopen them.

// A season kept in Recovered.
struct RecoveredSeason {
    QString file; // the kept season
    QString documentPath; // the document it belonged to; "" for an untitled season
    QDateTime changedAt; // its last change the run saw
};

// The folder the kept seasons live in.
QString recoveredFolder(const QString& dataDir);
// Keeps `image` in Recovered for `documentPath` (empty: untitled); durable before it returns.
// "" when it could not be written.
QString keepSeason(
    const QString& dataDir, const QByteArray& image, const QString& documentPath, const QDateTime& changedAt);
// What Recovered holds, oldest first. A file that holds no season is left out.
QList<RecoveredSeason> recoveredSeasons(const QString& dataDir);
// Drops a kept season and its note.
void forgetRecoveredSeason(const RecoveredSeason& season);

// The note in a run folder that tells, while the season has unsaved changes, which file there is
// its working copy and which document it belongs to: what a killed run leaves to recover.
class UnsavedNote {
public:
    // The note as `changed` and the document stand now; written only when that differs from the
    // last time (the window asks after every key press).
    void update(const QString& runFolder, const season::SeasonDocument& document, bool changed);

    // The note stays as it is from now on, whatever the window does.
    void hold() { m_held = true; }

private:
    QByteArray m_written; // what the note holds; empty while there is none
    bool m_held = false;
};

// For the run folder of a copy that no longer runs, before it is removed: a working copy its note
// names as changed is kept in Recovered, unless it holds just what its document holds. False when
// keeping it failed (a full disk): the folder must stay for a later start then.
bool keepAbandonedChanges(const QString& runFolder, const QString& dataDir);

// The window's season, with what is on screen written back, kept in Recovered while it has unsaved
// changes; it then counts as unchanged, so that closing the window asks nothing. False when there
// was nothing to keep or keeping it failed (said on stderr); after a failure the run folder, its
// working copy and its note stay, and the next start keeps them as a killed run's.
bool keepUnsavedChanges(MainWindow& window);

// At start-up: for each kept season, "Gp2 Velmora ended before these changes were saved: ...
// Reopen?". Reopen takes it into the window (after the window's own unsaved-changes question) as a
// changed season of its old document, so that Save writes there, or as an untitled one; it then
// leaves Recovered. Discard drops it; any other answer keeps it for the next start.
void offerRecoveredSeasons(MainWindow& window);

} // namespace velmora::app
