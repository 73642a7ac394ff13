#include "game/write_preflight.h"

#include "harnix/runtime_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <map>

namespace velmora::game {

namespace {

// What a volume must keep free besides the files: the file system's own bookkeeping.
constexpr qint64 kSpareBytes = 64 * 1024;

[[noreturn]] void refuse(harnix::ErrorCode code, const QString& path, const QString& why)
{
    throw harnix::RuntimeError(code, QDir::toNativeSeparators(path) + QStringLiteral(" ") + why);
}

// New entries in a folder need the write right to add them and the search right to reach them.
bool folderTakesFiles(const QString& folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

// A volume mounted read-only takes no write, not even root's, whatever the files' modes say.
bool onReadOnlyVolume(const QString& path)
{
    struct statvfs volume { };
    return ::statvfs(QFile::encodeName(path).constData(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0;
}

// The files a volume can still take; -1 when it does not count them.
qint64 freeFileSlots(const QString& folder)
{
    struct statvfs volume { };
    if (::statvfs(QFile::encodeName(folder).constData(), &volume) != 0 || volume.f_files == 0)
        return -1;
    return static_cast<qint64>(volume.f_favail);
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
    struct Need {
        qint64 bytes = 0;
        qint64 files = 0; // each replace makes one new file (its temporary one) before the rename
        QString folder; // a folder on the volume
    };
    std::map<QString, Need> needs; // by volume root
    for (const PlannedWrite& write : writes) {
        const QFileInfo info(write.path);
        const QString folder = write.kind == PlannedWrite::Kind::Folder ? info.absoluteFilePath() : info.absolutePath();
        if (!QFileInfo(folder).isDir())
            refuse(harnix::ErrorCode::PathNotFound, folder, QStringLiteral("was not found; nothing was written."));
        if (onReadOnlyVolume(folder))
            refuse(harnix::ErrorCode::PermissionDenied, write.kind == PlannedWrite::Kind::Folder ? folder : write.path,
                QStringLiteral("lies on a volume mounted read-only; nothing was written."));
        if (write.kind != PlannedWrite::Kind::Folder && info.isDir())
            refuse(harnix::ErrorCode::PathFileAccess, write.path, QStringLiteral("is a folder; nothing was written."));
        // Every write goes through a new file beside its target: the folder must take one.
        if (!folderTakesFiles(folder))
            refuse(
                harnix::ErrorCode::PermissionDenied, folder, QStringLiteral("cannot be written; nothing was written."));
        if (write.kind != PlannedWrite::Kind::Folder && info.exists() && !fileWritable(write.path))
            refuse(harnix::ErrorCode::PermissionDenied, write.path,
                QStringLiteral("cannot be written; nothing was written."));
        if (write.kind != PlannedWrite::Kind::Folder) {
            const QStorageInfo volume(folder);
            if (volume.isValid()) {
                Need& need = needs[volume.rootPath()];
                need.bytes += write.bytes;
                need.files += 1;
                need.folder = folder;
            }
        }
    }
    for (const auto& [root, need] : needs) {
        const QStorageInfo volume(need.folder);
        if (need.bytes > 0 && volume.bytesAvailable() < need.bytes + kSpareBytes)
            refuse(harnix::ErrorCode::DiskFull, need.folder,
                QStringLiteral("has room for %1 KB, %2 KB are to be written there; nothing was written.")
                    .arg(volume.bytesAvailable() / 1024)
                    .arg((need.bytes + 1023) / 1024));
        const qint64 slots = freeFileSlots(need.folder);
        if (slots >= 0 && slots < need.files)
            refuse(harnix::ErrorCode::DiskFull, need.folder,
                QStringLiteral("has room for %1 more files, %2 are to be made there; nothing was written.")
                    .arg(slots)
                    .arg(need.files));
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
