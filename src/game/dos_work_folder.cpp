#include "game/dos_work_folder.h"

#include "game/game_paths.h"
#include "harnix/atomic_file.h"
#include "harnix/file_access.h"
#include "harnix/folder_snapshots.h"
#include "harnix/runtime_error.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>

#include <optional>

namespace velmora::game {

namespace {

constexpr int kMostFolders = 9999;
// Held for as long as a folder is in use; a folder whose lock nobody holds was left by a killed run.
const QString kLockName = QStringLiteral("VELMORA.LCK");
// In a folder kept for a batch that is run later by hand.
const QString kKeptMark = QStringLiteral("VELMKEPT.TXT");

// Removes our folders that a killed run left: they hold our lock file and nobody holds the lock.
// Returns the names like ours left in root, in lower case: DOS sees one name for every letter case
// of it, so a name is taken when any case of it is. One unsorted listing does for both, as the game
// folder may hold thousands of files.
QSet<QString> removeLeftFolders(const QDir& root)
{
    QSet<QString> taken;
    QStringList ours;
    for (const QString& entry : harnix::snapshotEntryNames(root.path())) {
        // Only names like ours can take ours.
        if (entry.size() != 8 || !entry.startsWith(QLatin1String("VELM"), Qt::CaseInsensitive))
            continue;
        taken.insert(entry.toLower());
        if (QFileInfo(root.filePath(entry)).isDir())
            ours << entry;
    }
    for (const QString& name : std::as_const(ours)) {
        const QString lockPath = root.filePath(name) + QLatin1Char('/') + kLockName;
        if (!QFileInfo::exists(lockPath))
            continue; // a folder kept for a run by hand, or not ours
        QLockFile lock(lockPath);
        lock.setStaleLockTime(0);
        if (lock.tryLock(0)) {
            lock.unlock();
            if (QDir(root.filePath(name)).removeRecursively())
                taken.remove(name.toLower());
        }
    }
    return taken;
}

} // namespace

DosWorkFolder::DosWorkFolder(const DosDrive& drive)
{
    make(drive, drive.folder());
}

DosWorkFolder::DosWorkFolder(const DosDrive& drive, const QString& parent)
{
    make(drive, parent);
}

void DosWorkFolder::make(const DosDrive& drive, const QString& parent)
{
    const QDir root(parent);
    const std::optional<QString> rootDos = drive.dosPath(parent);
    if (!rootDos)
        throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess,
            QStringLiteral("No work folder for DOS can be made in %1: it cannot be reached from DOS drive C: (%2).")
                .arg(QDir::toNativeSeparators(parent), QDir::toNativeSeparators(drive.folder())));
    const QSet<QString> taken = removeLeftFolders(root);
    for (int n = 1; n <= kMostFolders; ++n) {
        const QString name = QStringLiteral("VELM%1").arg(n, 4, 10, QLatin1Char('0'));
        if (taken.contains(name.toLower()))
            continue;
        if (!root.mkdir(name)) {
            if (QFileInfo::exists(root.filePath(name)))
                continue; // another run took it meanwhile
            break;
        }
        m_hostPath = root.filePath(name);
        m_dosPath = (rootDos->endsWith(QLatin1Char('\\')) ? *rootDos : *rootDos + QLatin1Char('\\')) + name;
        m_lock = std::make_unique<QLockFile>(m_hostPath + QLatin1Char('/') + kLockName);
        m_lock->setStaleLockTime(0);
        m_lock->tryLock(0);
        return;
    }
    throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess,
        QStringLiteral("No work folder for DOS could be made in %1; DOS drive C: must be a folder we may write into.")
            .arg(QDir::toNativeSeparators(parent)));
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
    if (m_keep)
        return;
    m_keep = true;
    // Without its lock file the folder is no longer cleared away as a killed run's.
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
    try {
        harnix::writeFileAtomically(
            hostFile(kKeptMark), "Copies of files that the Export.bat beside this folder reads.\r\n");
    } catch (const harnix::RuntimeError&) {
        // Without the mark the folder stays when the next Export.bat replaces this one; nothing is lost.
    }
}

void DosWorkFolder::removeKeptFolders(const QString& parent)
{
    const QDir root(parent);
    for (const QString& name : root.entryList({ QStringLiteral("VELM????") }, QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (QFileInfo::exists(root.filePath(name) + QLatin1Char('/') + kKeptMark))
            QDir(root.filePath(name)).removeRecursively();
    }
}

QString DosWorkFolder::stagedName(int n, const QString& sourcePath)
{
    const QString suffix = QFileInfo(sourcePath).suffix().left(3);
    QString name = QStringLiteral("P%1").arg(n, 4, 10, QLatin1Char('0'));
    if (!suffix.isEmpty() && isValidDosName(QStringLiteral("X.") + suffix))
        name += QLatin1Char('.') + suffix.toUpper();
    return name;
}

qsizetype DosWorkFolder::stagedDosPathLength(const QString& parentDosPath, const QString& sourcePath)
{
    // "<parent>\VELM0001\P0001.EXT": the numbers always have four digits.
    const qsizetype parent
        = parentDosPath.endsWith(QLatin1Char('\\')) ? parentDosPath.size() - 1 : parentDosPath.size();
    return parent + 1 + 8 + 1 + stagedName(1, sourcePath).size();
}

DosWorkFolder::StagedFile DosWorkFolder::stageFile(const QString& sourcePath)
{
    const QByteArray bytes = harnix::readWholeFile(sourcePath);
    const QString name = stagedName(++m_staged, sourcePath);
    return { hostFile(name), writeFile(name, bytes) };
}

QString DosWorkFolder::writeFile(const QString& name, QByteArrayView bytes)
{
    if (!isValidDosName(name))
        throw harnix::RuntimeError(harnix::ErrorCode::InvalidArgument, name + QStringLiteral(" is no DOS file name"));
    harnix::writeFileAtomically(hostFile(name), bytes);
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
