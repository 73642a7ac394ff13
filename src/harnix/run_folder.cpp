#include "harnix/run_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace velmora::harnix {

namespace {

const QString kPrefix = QStringLiteral("run-");
const QString kLockSuffix = QStringLiteral(".lock");

// The lock of a folder is an flock on a file beside it: the system drops it when the holder ends,
// however it ends, and taking it writes nothing to the disk.
int takeLock(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A lock that can be taken now belongs to no running copy.
void removeAbandonedFolders(const QDir& parent, const RunFolder::Visit& beforeRemoval)
{
    const QStringList folders = parent.entryList({ kPrefix + QLatin1Char('*') }, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : folders) {
        const QString lockPath = parent.filePath(name + kLockSuffix);
        const int fd = takeLock(lockPath);
        if (fd < 0)
            continue;
        if (beforeRemoval && !beforeRemoval(parent.filePath(name))) {
            ::close(fd);
            continue;
        }
        QDir(parent.filePath(name)).removeRecursively();
        QFile::remove(lockPath);
        ::close(fd);
    }
}

} // namespace

RunFolder::RunFolder(const QString& parent, const Visit& beforeRemoval)
{
    QDir dir(parent);
    if (!dir.mkpath(QStringLiteral(".")))
        return;
    removeAbandonedFolders(dir, beforeRemoval);
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QString name = kPrefix + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-')
            + QString::number(QRandomGenerator::system()->bounded(1000000u));
        // Locked before the folder exists, so no other copy ever sees it unlocked.
        const QString lockPath = dir.filePath(name + kLockSuffix);
        if (QFileInfo::exists(lockPath) || QFileInfo::exists(dir.filePath(name)))
            continue;
        const int fd = takeLock(lockPath);
        if (fd < 0)
            continue;
        if (!dir.mkdir(name)) {
            QFile::remove(lockPath);
            ::close(fd);
            return;
        }
        m_path = dir.filePath(name);
        m_lockPath = lockPath;
        m_lock = fd;
        return;
    }
}

RunFolder::~RunFolder()
{
    if (m_leaveBehind) {
        ::close(m_lock); // the lock goes with the descriptor; its file stays for the next start
        return;
    }
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
    if (m_lock >= 0) {
        QFile::remove(m_lockPath);
        ::close(m_lock);
    }
}

} // namespace velmora::harnix
