#include "game/game_paths.h"

#include "harnix/file_access.h"
#include "harnix/folder_snapshots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include <sys/stat.h>

namespace velmora::game {

namespace {

thread_local GameFolderListings* t_listings = nullptr;

QStringList nameComponents(const QString& name)
{
    // Empty parts are dropped, so "\gp2.exe" gives one component and "a//b" gives two.
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    return name.split(separators, Qt::SkipEmptyParts);
}

QString joined(const QString& dir, const QString& name)
{
    return dir.endsWith(QLatin1Char('/')) ? dir + name : dir + QLatin1Char('/') + name;
}

bool inNameOrder(const QString& a, const QString& b)
{
    return a < b;
}

// An entry as the listing shows it: a link that leads nowhere is one too.
bool entryExists(const QString& path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// The entry of `dir` called `name` in any case: the exact name first, so that of "GP2.EXE" and
// "gp2.exe" side by side the one asked for wins; else the first match in name order.
QString existingEntry(const QString& dir, const QString& name)
{
    if (QFileInfo::exists(joined(dir, name)))
        return name;
    if (t_listings)
        return t_listings->otherCaseEntry(dir, name);
    QStringList entries = harnix::entryNames(dir);
    std::sort(entries.begin(), entries.end(), inNameOrder);
    for (const QString& entry : std::as_const(entries)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

} // namespace

GameFolderListings::GameFolderListings()
{
    if (!t_listings) {
        t_listings = this;
        m_active = true;
    }
}

GameFolderListings::~GameFolderListings()
{
    if (m_active)
        t_listings = nullptr;
}

GameFolderListings::Folder& GameFolderListings::folder(const QString& dir)
{
    // The resolver and the DOS drive name one folder in different ways ("gp2/" and "/x/gp2").
    return m_folders[QDir::cleanPath(QDir(dir).absolutePath())];
}

const FoldedNameIndex& GameFolderListings::indexOf(Folder& folder, const QString& dir)
{
    if (!folder.index)
        folder.index = std::make_shared<const FoldedNameIndex>(harnix::snapshotEntryNames(dir));
    return *folder.index;
}

std::shared_ptr<const FoldedNameIndex> GameFolderListings::sharedIndexOf(const QString& dir)
{
    if (!t_listings)
        return nullptr;
    Folder& folder = t_listings->folder(dir);
    indexOf(folder, dir);
    return folder.index;
}

QString GameFolderListings::otherCaseEntry(const QString& dir, const QString& name)
{
    Folder& folder = this->folder(dir);
    QStringList candidates = indexOf(folder, dir).matching(name);
    for (const QString& entry : std::as_const(folder.handedOut)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && !candidates.contains(entry))
            candidates << entry;
    }
    // The order a fresh listing would give them in.
    std::sort(candidates.begin(), candidates.end(), inNameOrder);
    for (const QString& entry : std::as_const(candidates)) {
        if (entryExists(joined(dir, entry)))
            return entry;
    }
    return {};
}

void GameFolderListings::handedOut(const QString& dir, const QString& name)
{
    // Also for a folder not there yet: its listing may be taken before the operation writes the
    // name into it.
    QStringList& names = folder(dir).handedOut;
    if (!names.contains(name))
        names << name;
}

QString resolveGamePath(const QString& gp2Dir, const QString& relative)
{
    if (gp2Dir.isEmpty())
        return {};
    QString path = gp2Dir;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    bool parentExists = QFileInfo(path).isDir();
    for (const QString& component : nameComponents(relative)) {
        QString entry;
        const bool lookedUp = parentExists && component != QLatin1String(".") && component != QLatin1String("..");
        if (lookedUp)
            entry = existingEntry(path, component);
        if (entry.isEmpty()) {
            entry = component;
            parentExists = false;
            if (t_listings && component != QLatin1String(".") && component != QLatin1String(".."))
                t_listings->handedOut(path, component);
        }
        path = joined(path, entry);
        if (parentExists)
            parentExists = QFileInfo(path).isDir();
    }
    return path;
}

bool isSafeRelativeGameName(const QString& name)
{
    if (name.trimmed().isEmpty())
        return false;
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return false;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())
        return false;
    for (const QString& component : nameComponents(name)) {
        if (component == QLatin1String(".."))
            return false;
    }
    return true;
}

} // namespace velmora::game
