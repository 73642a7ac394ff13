#include "game/dos_work_folder.h"
#include "namespaces.h"

#include "harnix/atomic_file.h"
#include "harnix/file_access.h"
#include "harnix/runtime_error.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace velmora::game {

namespace {

constexpr int kMostFolders = 9999;
// Held for as long as a folder is in use; a folder whose lock nobody holds was left by a killed run.
const QString kLockName = QStringLiteral("VELMORA.LCK");

// DOS sees one name for every letter case of it, so a name is taken when any case of it is.
bool nameTaken(const QDir& dir, const QString& name)
{
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Removes our folders that a killed run left: they hold our lock file and nobody holds the lock.
void removeLeftFolders(const QDir& root)
{
    for (const QString& name : root.entryList({ QStringLiteral("VELM????") }, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString lockPath = root.filePath(name) + QLatin1Char('/') + kLockName;
        if (!QFileInfo::exists(lockPath))
            continue; // a folder kept for a run by hand, or not ours
        QLockFile lock(lockPath);
        lock.setStaleLockTime(0);
        if (lock.tryLock(0)) {
            lock.unlock();
            QDir(root.filePath(name)).removeRecursively();
        }
    }
}

} // namespace

DosWorkFolder::DosWorkFolder(const DosDrive& drive)
{
    const QDir root(drive.folder());
    removeLeftFolders(root);
    for (int n = 1; n <= kMostFolders; ++n) {
        const QString name = QStringLiteral("VELM%1").arg(n, 4, 10, QLatin1Char('0'));
        if (nameTaken(root, name))
            continue;
        if (!root.mkdir(name)) {
            if (QFileInfo::exists(root.filePath(name)))
                continue; // another run took it meanwhile
            break;
        }
        m_hostPath = root.filePath(name);
        m_dosPath = QStringLiteral("C:\\") + name;
        m_lock = std::make_unique<QLockFile>(m_hostPath + QLatin1Char('/') + kLockName);
        m_lock->setStaleLockTime(0);
        m_lock->tryLock(0);
        return;
    }
    throw RuntimeError(ErrorCode::PathFileAccess,
        QStringLiteral("No work folder for DOS could be made in %1; DOS drive C: must be a folder we may write into.")
            .arg(drive.folder()));
}

DosWorkFolder::~DosWorkFolder()
{
    if (m_lock)
        m_lock->unlock();
    if (!m_hostPath.isEmpty() && !m_keep)
        QDir(m_hostPath).removeRecursively();
}

void DosWorkFolder::keep()
{
    m_keep = true;
    // Without its lock file the folder is no longer ours to clear away.
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}

DosWorkFolder::StagedFile DosWorkFolder::stageFile(const QString& sourcePath)
{
    const QByteArray bytes = readWholeFile(sourcePath);
    const QString suffix = QFileInfo(sourcePath).suffix();
    QString name = QStringLiteral("P%1").arg(++m_staged, 4, 10, QLatin1Char('0'));
    if (!suffix.isEmpty() && isValidDosName(QStringLiteral("X.") + suffix))
        name += QLatin1Char('.') + suffix.toUpper();
    return { hostFile(name), writeFile(name, bytes) };
}

QString DosWorkFolder::writeFile(const QString& name, QByteArrayView bytes)
{
    if (!isValidDosName(name))
        throw RuntimeError(ErrorCode::InvalidArgument, name + QStringLiteral(" is no DOS file name"));
    writeFileAtomically(hostFile(name), bytes);
    return dosFile(name);
}

QString DosWorkFolder::hostFile(const QString& name) const
{
    return m_hostPath + QLatin1Char('/') + name;
}

QString DosWorkFolder::dosFile(const QString& name) const
{
    return m_dosPath + QLatin1Char('\\') + name.toUpper();
}

} // namespace velmora::game
