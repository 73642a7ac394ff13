#pragma once

#include "game/restore_point.h"
#include "harnix/runtime_error.h"

#include <QString>
#include <QStringList>

namespace velmora::game {

// The files of a restore point that something other than the export changed since: their bytes
// are neither what the export left nor what the restore point keeps (a file changed by the programs
// the export handed on is never counted). Relative paths.
QStringList filesChangedSince(const RestorePoint& point, const QString& gp2Dir);

struct RestoreOutcome {
    QStringList restored; // relative paths written back (or removed, for files the export made)
    QStringList unchanged; // already as the restore point keeps them
};

// Puts the game files of a restore point back, holding the installation's lock (InstallationLock)
// for it. Every kept copy is checked against its recorded size and SHA-256 first, every target for
// being writable and for leading where the export wrote (a link that leads elsewhere now, or out
// of the game folder, is refused), so a damaged restore point, a locked file or a moved link
// changes nothing. Each file then goes back through a temporary file and a rename (read-only is
// cleared for it and the recorded permissions are set again) and is read back against its SHA-256.
// A file the export made is removed. When a file fails midway, those already put back are returned
// to how they were before the restore. RuntimeError on failure, naming the file and what became
// of the others.
RestoreOutcome restoreGameFiles(const RestorePoint& point, const QString& gp2Dir);

class RestorePointStore;

// After a write failed midway: puts back what was written from the restore point just made and
// removes it, then raises the error with what happened to the game's files added to its text.
[[noreturn]] void rollBackFailedWrite(
    RestorePointStore& store, const RestorePoint& point, const harnix::RuntimeError& error);

} // namespace velmora::game
