#include "game/game_paths.h"

#include "harnix/file_access.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

#include <algorithm>

#include <sys/stat.h>

namespace velmora::game {

namespace {

QMutex g_countsLock;
QHash<QString, quint64> g_listings;
thread_local GameFolderListings* t_listings = nullptr;

QStringList nameComponents(const QString& name)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    return name.split(separators, Qt::SkipEmptyParts);
}

QString joined(const QString& dir, const QString& name)
{
    return dir.endsWith(QLatin1Char('/')) ? dir + name : dir + QLatin1Char('/') + name;
}

} // namespace

// QString::compare folds each character on its own, and so does this.
QString caseFoldedName(const QString& name)
{
    // Names from DOS are plain ASCII: their letters alone change.
    const bool ascii = std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        QString folded = name;
        for (QChar& c : folded) {
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                c = QChar(c.unicode() + ('a' - 'A'));
        }
        return folded;
    }
    QString folded;
    folded.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            const char32_t point = QChar::surrogateToUcs4(c, name.at(i + 1));
            const char32_t fold = QChar::toCaseFolded(point);
            folded += QString::fromUcs4(&fold, 1);
            ++i;
        } else {
            folded += c.toCaseFolded();
        }
    }
    return folded;
}

namespace {

QStringList listFolder(const QString& dir)
{
    {
        const QMutexLocker locked(&g_countsLock);
        ++g_listings[dir];
    }
    return harnix::entryNames(dir);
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
    QStringList entries = listFolder(dir);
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

QString GameFolderListings::otherCaseEntry(const QString& dir, const QString& name)
{
    auto found = m_folders.find(dir);
    if (found == m_folders.end()) {
        found = m_folders.insert(dir, Folder {});
        for (const QString& entry : listFolder(dir))
            found->entries.insert(caseFoldedName(entry), entry);
    }
    QStringList candidates = found->entries.values(caseFoldedName(name));
    for (const QString& entry : std::as_const(found->handedOut)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && !candidates.contains(entry))
            candidates << entry;
    }
    // The order a fresh listing would give them in.
    std::sort(candidates.begin(), candidates.end(), inNameOrder);
    for (const QString& entry : std::as_const(candidates)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && entryExists(joined(dir, entry)))
            return entry;
    }
    return {};
}

void GameFolderListings::handedOut(const QString& dir, const QString& name)
{
    const auto found = m_folders.find(dir);
    // A folder not listed yet is listed fresh when first asked about.
    if (found != m_folders.end() && !found->handedOut.contains(name))
        found->handedOut << name;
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
            if (lookedUp && t_listings)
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

QHash<QString, quint64> gameFolderListingCounts()
{
    const QMutexLocker locked(&g_countsLock);
    return g_listings;
}

} // namespace velmora::game
