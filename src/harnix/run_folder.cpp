#include "harnix/run_folder.h"
#include "namespaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

namespace velmora::harnix {

namespace {

const QString kPrefix = QStringLiteral("run-");
const QString kLockSuffix = QStringLiteral(".lock");

// A lock that can be taken now belongs to no running copy.
void removeAbandonedFolders(const QDir& parent)
{
    const QStringList folders = parent.entryList({ kPrefix + QLatin1Char('*') }, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : folders) {
        QLockFile lock(parent.filePath(name + kLockSuffix));
        lock.setStaleLockTime(0); // a living copy's lock stays valid however old it is
        if (!lock.tryLock(0))
            continue;
        QDir(parent.filePath(name)).removeRecursively();
        lock.unlock(); // removes the lock file too
    }
}

} // namespace

RunFolder::RunFolder(const QString& parent)
{
    QDir dir(parent);
    if (!dir.mkpath(QStringLiteral(".")))
        return;
    removeAbandonedFolders(dir);
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QString name = kPrefix + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-')
            + QString::number(QRandomGenerator::system()->bounded(1000000u));
        auto lock = std::make_unique<QLockFile>(dir.filePath(name + kLockSuffix));
        lock->setStaleLockTime(0); // held for the whole run; staleness is decided by the holder's life
        if (!lock->tryLock(0) || QFileInfo::exists(dir.filePath(name)))
            continue;
        if (!dir.mkdir(name))
            return;
        m_path = dir.filePath(name);
        m_lock = std::move(lock);
        return;
    }
}

RunFolder::~RunFolder()
{
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
    if (m_lock)
        m_lock->unlock();
}

} // namespace velmora::harnix
