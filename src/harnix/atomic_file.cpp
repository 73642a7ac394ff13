/*
 * Replaces a file's content through a temporary sibling, so the path leads to either the old bytes
 * or the new ones. writeFileAtomically resolves links, turns away folders and read-only targets,
 * sweeps leftovers, then hands the descriptor from openNewTempFileBeside to a TempFile, whose
 * destructor cleans up after any throw. Its closing order matters: fsync, close and rename can
 * each still fail with the old file in place, and only then does keep() disarm the cleanup. Failed
 * system calls become errors in fileErrorFromErrno, failed device writes in writeAllOrThrow.
 */
#include "harnix/atomic_file.h"
#include "harnix/file_access.h"
#include "harnix/folder_snapshots.h"
#include "harnix/runtime_error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::harnix {

namespace {

// isOurTempFile spells out this marker and suffix again in its pattern; change them together, or
// the sweep no longer recognises leftovers.
const QString kTempMarker = QStringLiteral(".velmora-");
const QString kTempSuffix = QStringLiteral(".tmp");

// The file a write to path really replaces: the end of a chain of symbolic links.
QString realTarget(const QString& path)
{
    QFileInfo info(path);
    int hops = 0;
    // The limit of 40 hops ends a circle of links. A link to a missing file is followed too, so
    // the write creates that file and the link stays.
    while (info.isSymLink() && hops++ < 40) {
        const QString next = info.symLinkTarget();
        if (next.isEmpty())
            break;
        info = QFileInfo(next);
    }
    return info.absoluteFilePath();
}

QString tempNameFor(const QString& target)
{
    const QFileInfo info(target);
    // The bound gives 0 to 0xFFFFFF, at most six hex digits: for /g/a.dat and n = 42 the name is
    // /g/.a.dat.velmora-00002a.tmp. Staying in the target's folder matters because a rename cannot
    // cross file systems.
    const quint32 n = QRandomGenerator::global()->bounded(0x1000000u);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + kTempMarker
        + QStringLiteral("%1").arg(n, 6, 16, QLatin1Char('0')) + kTempSuffix;
}

// Closes and removes the temporary file unless the write went through.
class TempFile {
public:
    TempFile(int fd, QString path)
        : m_fd(fd)
        , m_path(std::move(path))
    {
    }
    ~TempFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_kept)
            ::unlink(QFile::encodeName(m_path).constData());
    }
    // A copy would close the same descriptor and unlink the same name a second time.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return m_fd; }
    const QString& path() const { return m_path; }
    // 0 or the errno of the failed close.
    int close()
    {
        const int result = ::close(m_fd);
        // Cleared even when the close failed, so the destructor cannot close a number that may by
        // then belong to another open file.
        m_fd = -1;
        return result == 0 ? 0 : errno;
    }
    void keep() { m_kept = true; }

private:
    int m_fd;
    QString m_path;
    bool m_kept = false;
};

} // namespace

RuntimeError fileErrorFromErrno(int error, const QString& path)
{
    switch (error) {
    case ENOSPC:
    // A used-up quota is told as a full disk, since either way there is no room.
    case EDQUOT:
        return fileError(ErrorCode::DiskFull, path);
    case EACCES:
    case EPERM:
    case EROFS:
        return fileError(ErrorCode::PermissionDenied, path);
    case ENOENT:
    case ENOTDIR:
        return fileError(ErrorCode::PathNotFound, path);
    case EIO:
        return RuntimeError(ErrorCode::PathFileAccess,
            QStringLiteral("Path/File access error: ") + QDir::toNativeSeparators(path)
                + QStringLiteral(" (the disk reported an input/output error)"))
            .about(path);
    default:
        return fileError(ErrorCode::PathFileAccess, path);
    }
}

QString writtenFile(const QString& path)
{
    const QString target = realTarget(path);
    const QFileInfo info(target);
    QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // The canonical path is empty for a file that does not exist, so only its folder is resolved:
    // with /a/link leading to /b, a new /a/link/x.dat gives /b/x.dat. If the folder is missing
    // too, the cleaned absolute path has to do.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : folder + QLatin1Char('/') + info.fileName();
}

bool isOurTempFile(const QString& fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.velmora-[0-9A-Za-z]{6}\\.tmp$"));
    return pattern.match(fileName).hasMatch();
}

void writeAllOrThrow(QIODevice& device, QByteArrayView bytes, const QString& what)
{
    // Builds the error only when called, so it reads the device's state right after the failure.
    auto fail = [&] {
        auto* file = qobject_cast<QFileDevice*>(&device);
        if (file != nullptr && file->error() == QFileDevice::ResourceError)
            return fileError(ErrorCode::DiskFull, what);
        // The system's words for the cause ("Input/output error"), after the file.
        const QString cause = device.errorString();
        return RuntimeError(ErrorCode::PathFileAccess,
            QStringLiteral("Path/File access error: ") + QDir::toNativeSeparators(what)
                + (cause.isEmpty() ? QString() : QStringLiteral(" (") + cause + QLatin1Char(')')))
            .about(what);
    };
    qsizetype done = 0;
    // A device may take only part of the data: if 4 of 10 bytes go, the next call offers 6 from
    // offset 4. Zero counts as failure, or the loop might never end.
    while (done < bytes.size()) {
        const qint64 n = device.write(bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            throw fail();
        done += static_cast<qsizetype>(n);
    }
    if (auto* file = qobject_cast<QFileDevice*>(&device); file != nullptr && !file->flush())
        throw fail();
}

int openNewTempFileBeside(const QString& target, const QString& shownAs, QString& tempPath)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = tempNameFor(target);
        // O_EXCL refuses a name that already exists, even as a link, so no other file is opened or
        // emptied; EEXIST just draws another number.
        const int fd = ::open(QFile::encodeName(tempPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            throw fileErrorFromErrno(errno, shownAs);
    }
    throw fileErrorFromErrno(EEXIST, shownAs);
}

void writeFileAtomically(const QString& path, QByteArrayView bytes)
{
    const QString target = realTarget(path);
    const QByteArray targetName = QFile::encodeName(target);
    const QString folder = QFileInfo(target).absolutePath();

    struct stat existing { };
    // Any failure of stat counts as no existing file; the new one then keeps the default mode from
    // its creation.
    const bool exists = ::stat(targetName.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        throw RuntimeError(ErrorCode::PathFileAccess,
            QStringLiteral("Path/File access error: ") + QDir::toNativeSeparators(path)
                + QStringLiteral(" is a folder"));
    // The rename would replace a read-only file even where the process may write the folder.
    if (exists && (existing.st_mode & S_IWUSR) == 0)
        throw fileErrorFromErrno(EACCES, path);
    if (!QFileInfo(folder).isDir())
        throw fileErrorFromErrno(ENOENT, path);

    // Temporary files a killed run left in this folder go now.
    if (sweepDueIn(folder))
        removeStaleTempFiles(folder);
    QString tempPath;
    const int fd = openNewTempFileBeside(target, path, tempPath);
    // Takes over the descriptor at once, so every throw below closes and removes the temporary
    // file.
    TempFile temp(fd, tempPath);

    if (exists) {
        // The target's mode and, where we may, its owner, before a byte is in the file.
        if (::fchmod(temp.fd(), existing.st_mode & 07777) != 0)
            throw fileErrorFromErrno(errno, path);
        if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) {
            // A failed change of owner is accepted: an ordinary user may not give files away, and
            // the write goes on under the user's own ownership.
            [[maybe_unused]] const int ignored = ::fchown(temp.fd(), existing.st_uid, existing.st_gid);
        }
    }
    {
        QFile out;
        // The QFile only borrows the descriptor; it must stay open after this block for the fsync.
        if (!out.open(temp.fd(), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
            throw fileErrorFromErrno(EIO, path);
        writeAllOrThrow(out, bytes, path);
    }
    // Without this before the rename, a power cut could leave the new name on a file whose data
    // never reached the disk.
    if (::fsync(temp.fd()) != 0)
        throw fileErrorFromErrno(errno, path);
    // Closed by hand because some file systems report a failed write only here, and the destructor
    // ignores the result.
    if (const int error = temp.close(); error != 0)
        throw fileErrorFromErrno(error, path);
    if (::rename(QFile::encodeName(temp.path()).constData(), targetName.constData()) != 0)
        throw fileErrorFromErrno(errno, path);
    temp.keep();

    // The rename itself reaches the disk with the folder's entry.
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Errors from here on are ignored: the file is already replaced, and throwing would report a
    // failure that did not happen.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

void removeStaleTempFiles(const QString& dir)
{
    // Both times are compared in UTC. At 12:05:00 a file last changed at 12:03:59 goes and one
    // from 12:04:30 stays, as it may belong to a running write.
    const QDateTime limit = QDateTime::currentDateTimeUtc().addSecs(-kStaleAfterSeconds);
    // Names only, and a look at just the few that are ours: the folder may hold thousands of files.
    for (const QString& name : snapshotEntryNames(dir)) {
        // The cheap tests first: a regular expression for each of thousands of names costs.
        if (!name.startsWith(QLatin1Char('.')) || !name.endsWith(QLatin1String(".tmp")) || !isOurTempFile(name))
            continue;
        const QFileInfo entry(QDir(dir).filePath(name));
        // isFile looks through a link at its target, so a link that leads nowhere needs its own
        // test; folders are left.
        if ((entry.isFile() || (entry.isSymLink() && !entry.exists())) && entry.lastModified().toUTC() < limit)
            QFile::remove(entry.absoluteFilePath());
    }
}

} // namespace velmora::harnix
