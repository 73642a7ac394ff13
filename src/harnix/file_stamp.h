#pragma once

#include <QString>

#include <optional>

namespace velmora::harnix {

// What tells whether a file changed since it was read: size, modification time in nanoseconds,
// inode and device. Every write of ours replaces the file, so it always changes the inode.
struct FileStamp {
    qint64 size = -1;
    qint64 modifiedNs = 0;
    quint64 inode = 0;
    quint64 device = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of a regular file; nullopt when there is none (missing, a folder, unreadable).
std::optional<FileStamp> fileStamp(const QString& file);

} // namespace velmora::harnix
