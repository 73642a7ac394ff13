#include "harnix/folder_snapshots.h"

#include "harnix/file_access.h"

#include <QDir>

namespace velmora::harnix {

namespace {

thread_local FolderSnapshots* t_snapshots = nullptr;

} // namespace

FolderSnapshots::FolderSnapshots()
{
    if (!t_snapshots) {
        t_snapshots = this;
        m_active = true;
    }
}

FolderSnapshots::~FolderSnapshots()
{
    if (m_active)
        t_snapshots = nullptr;
}

namespace {

// "gp2", "gp2/" and "./gp2" are one folder.
QString folderKey(const QString& dir)
{
    return QDir::cleanPath(QDir(dir).absolutePath());
}

} // namespace

QStringList FolderSnapshots::namesIn(const QString& dir)
{
    // "" names no folder (opendir refuses it), where QDir would take it for the current one.
    if (dir.isEmpty())
        return entryNames(dir);
    const QString key = folderKey(dir);
    const auto found = m_names.constFind(key);
    if (found != m_names.cend())
        return *found;
    return *m_names.insert(key, entryNames(dir));
}

bool FolderSnapshots::sweepDueIn(const QString& dir)
{
    const QString key = folderKey(dir);
    if (m_swept.contains(key))
        return false;
    m_swept.insert(key);
    return true;
}

QStringList snapshotEntryNames(const QString& dir)
{
    return t_snapshots ? t_snapshots->namesIn(dir) : entryNames(dir);
}

bool sweepDueIn(const QString& dir)
{
    return t_snapshots ? t_snapshots->sweepDueIn(dir) : true;
}

} // namespace velmora::harnix
