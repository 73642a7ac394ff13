#pragma once

#include <QString>

namespace velmora::track {

// What became of a rename asked for by editing a file list label.
struct RenameResult {
    enum class Outcome {
        Renamed, // the file now has the new name
        Unchanged, // the new name differs from the old one in letter case at most
        Refused, // `message` says why; nothing was touched
    };
    Outcome outcome = Outcome::Unchanged;
    QString newPath;
    QString message;
};

// Renames the file `oldPath` to `currentDir` + `newText`. A name holding "/" or "\", or being "",
// "." or "..", is refused with a message, and so is a name that already names a file: an existing
// file is never replaced. The content moves whole (a rename within one file system, else a copy
// whose original is removed only once the copy is complete). RuntimeError when the file system
// refuses.
RenameResult renameTrackFile(const QString& currentDir, const QString& oldPath, const QString& newText);

// Deletes the file for good (no recycle bin). A folder is RuntimeError 75 and stays; other failures
// are the file system's error.
void deleteTrackFile(const QString& path);

} // namespace velmora::track
