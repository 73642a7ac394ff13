/*
 * Goes through a list of planned writes and throws at the first problem, before anything is
 * changed. Each write is checked for folder, kind and permission, and its bytes are added to a sum
 * per volume. Free space is compared only after the whole list has passed, because several writes
 * may land on one volume.
 */
#include "game/write_preflight.h"
#include "namespaces.h"

#include "harnix/runtime_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

namespace velmora::game {

namespace {

// What a volume must keep free besides the files: the file system's own bookkeeping.
constexpr qint64 kSpareBytes = 64 * 1024;

// The path comes first in the message, so why has to read on as the rest of the sentence.
[[noreturn]] void refuse(ErrorCode code, const QString& path, const QString& why)
{
    throw RuntimeError(code, QDir::toNativeSeparators(path) + QStringLiteral(" ") + why);
}

// New entries in a folder need the write right to add them and the search right to reach them.
bool folderTakesFiles(const QString& folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

// Writable as it is, or ours to make writable: the export clears read-only of the game's files.
bool fileWritable(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status { };
    if (::stat(name.constData(), &status) != 0)
        return false;
    // Without the owner's write bit, only the owner or root can set it, so the user id decides
    // instead of a trial open.
    if ((status.st_mode & S_IWUSR) == 0)
        return status.st_uid == ::geteuid() || ::geteuid() == 0;
    // Opened for writing and closed again: nothing is written, so the file stays as it is.
    const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

void checkPlannedWrites(const std::vector<PlannedWrite>& writes)
{
    std::map<QString, std::pair<qint64, QString>> needs; // volume root -> bytes, a path on it
    for (const PlannedWrite& write : writes) {
        const QFileInfo info(write.path);
        // A Folder entry names the folder itself, the other kinds a file in it: "/g/gp2.exe" gives
        // "/g".
        const QString folder = write.kind == PlannedWrite::Kind::Folder ? info.absoluteFilePath() : info.absolutePath();
        if (!QFileInfo(folder).isDir())
            refuse(ErrorCode::PathNotFound, folder, QStringLiteral("was not found; nothing was written."));
        if (write.kind != PlannedWrite::Kind::Folder && info.isDir())
            refuse(ErrorCode::PathFileAccess, write.path, QStringLiteral("is a folder; nothing was written."));
        // Writing in place needs no new folder entry and is not counted as extra room.
        const bool replaces = write.kind != PlannedWrite::Kind::InPlace;
        if (replaces && !folderTakesFiles(folder))
            refuse(ErrorCode::PermissionDenied, folder, QStringLiteral("cannot be written; nothing was written."));
        if (write.kind != PlannedWrite::Kind::Folder && info.exists() && !fileWritable(write.path))
            refuse(ErrorCode::PermissionDenied, write.path, QStringLiteral("cannot be written; nothing was written."));
        // The full size counts even for a file that exists, since the old file and its replacement
        // lie side by side until the rename.
        if (replaces && write.bytes > 0) {
            const QStorageInfo volume(folder);
            if (volume.isValid()) {
                auto& need = needs[volume.rootPath()];
                need.first += write.bytes;
                need.second = folder;
            }
        }
    }
    for (const auto& [root, need] : needs) {
        const QStorageInfo volume(need.second);
        // A sum of 100 KB needs 164 KB free with the spare. In the message the room is rounded
        // down and the need up, so 1025 bytes show as 2 KB.
        if (volume.bytesAvailable() < need.first + kSpareBytes)
            refuse(ErrorCode::DiskFull, need.second,
                QStringLiteral("has room for %1 KB, the export writes %2 KB there; nothing was written.")
                    .arg(volume.bytesAvailable() / 1024)
                    .arg((need.first + 1023) / 1024));
    }
}

QStringList plannedFiles(const std::vector<PlannedWrite>& writes)
{
    QStringList files;
    for (const PlannedWrite& write : writes) {
        if (write.kind != PlannedWrite::Kind::Folder)
            files << write.path;
    }
    return files;
}

} // namespace velmora::game
