#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace velmora::game {

// A file an operation is about to write.
struct PlannedWrite {
    enum class Kind {
        Replace, // a temporary file beside it, renamed over it (or a new file)
        Folder, // a folder that receives new files (Export.bat's)
    };
    QString path;
    Kind kind = Kind::Replace;
    qint64 bytes = 0; // the size of what is written; room the volume must have
};

// Checks, before the first byte, that every planned write can happen: the file is not a folder,
// it is writable or ours to make writable (read-only is cleared for the game's files), its folder
// takes new files, and each volume has room for what lands on it. RuntimeError naming the first
// file that cannot be written (70, 76 for a missing folder, 61 for a full volume); nothing is
// changed by the check.
void checkPlannedWrites(const std::vector<PlannedWrite>& writes);

// The files among the planned writes (folders left out), in order: what a restore point keeps.
QStringList plannedFiles(const std::vector<PlannedWrite>& writes);

} // namespace velmora::game
