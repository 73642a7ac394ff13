#pragma once

#include "track/file_listing.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace velmora::track {

// The kinds of drive the file list knows; each has its own picture.
enum class DriveKind { Removable, Fixed, Network, RamDisk, CdRom };

// What the system reports of one mounted volume.
struct VolumeFacts {
    QString rootPath; // "/" or the mount point, without a trailing "/"
    QByteArray fileSystemType;
    QString name; // the volume label, "" when it has none
};

// The kind of a volume, or std::nullopt for the system's pseudo file systems (proc, sysfs,
// cgroup, container overlays, ...) and its run-time mounts, which are no drives to browse.
std::optional<DriveKind> driveKindOf(const VolumeFacts& volume);

// Every word capitalised, the rest in lower case ("MY DISK" -> "My Disk").
QString capitaliseWords(const QString& text);

// The list row of a drive: key "drive" + root; a removable drive shows its root alone, every other
// kind root + " [" + label + "]".
FileListEntry driveEntry(const VolumeFacts& volume, DriveKind kind);

// The drives of the system, "/" first, then by root path: volumes that are valid and ready and whose
// kind is known.
QList<FileListEntry> listDrives();

// The root path of a drive key ("drive/media/usb" -> "/media/usb").
QString driveRoot(const QString& key);

// The root of the listed drive that holds `path` (the longest matching root), "/" when none does.
QString driveOf(const QString& path, const QList<FileListEntry>& drives);

} // namespace velmora::track
