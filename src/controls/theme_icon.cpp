#include "controls/theme_icon.h"
#include "controls/standard_icon.h"
#include "harnix/file_access.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QSet>

#include <map>
#include <optional>
#include <utility>
#include <vector>

// Everything here runs on the GUI thread, as QIcon does: the caches take no lock.

namespace velmora::controls {

namespace {

const QString kFallbackTheme = QStringLiteral("hicolor");

// Folder listings, each read once per run: icon themes are installed, not changed, while the
// program runs.
class Folders {
public:
    // The names in the folder `path`; none when it is not there. (A copy: it shares the listing's
    // data, and stays valid as more folders are read.)
    QSet<QString> entries(const QString& path)
    {
        const auto found = m_listings.constFind(path);
        if (found != m_listings.constEnd())
            return *found;
        const QStringList listed = harnix::entryNames(path);
        return *m_listings.insert(path, QSet<QString>(listed.cbegin(), listed.cend()));
    }

    // Whether the folder `root`/`relative` is there, told by the listings of the folders on its
    // way, so that none of the theme's many folders that are not installed costs a look-up.
    bool hasFolder(const QString& root, const QString& relative)
    {
        QString at = root;
        for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (!entries(at).contains(part))
                return false;
            at += QLatin1Char('/') + part;
        }
        return true;
    }

private:
    QHash<QString, QSet<QString>> m_listings;
};

Folders& folders()
{
    static Folders f;
    return f;
}

// Qt reads SVG icons of a theme only with the SVG icon engine installed.
bool svgIconsReadable()
{
    static const bool readable = [] {
        for (const QString& plugins : QCoreApplication::libraryPaths()) {
            if (!folders().hasFolder(plugins, QStringLiteral("iconengines")))
                continue;
            for (const QString& name : folders().entries(plugins + QStringLiteral("/iconengines"))) {
                if (name.contains(QLatin1String("svg"), Qt::CaseInsensitive))
                    return true;
            }
        }
        return false;
    }();
    return readable;
}

// The [Icon Theme] section of an index.theme: its folders and the themes it inherits.
struct ThemeIndexFile {
    QStringList folders;
    QStringList inherits;
};

QStringList listValue(QStringView value)
{
    QStringList items;
    for (QStringView item : value.split(QLatin1Char(','))) {
        item = item.trimmed();
        if (!item.isEmpty())
            items << item.toString();
    }
    return items;
}

ThemeIndexFile readIndexFile(const QString& path)
{
    ThemeIndexFile index;
    const QString text = QString::fromUtf8(harnix::readFileIfThere(path));
    bool inThemeSection = false;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inThemeSection = line == QLatin1String("[Icon Theme]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inThemeSection || equals < 0)
            continue;
        const QStringView key = line.left(equals).trimmed();
        const QStringView value = line.mid(equals + 1);
        if (key == QLatin1String("Directories") || key == QLatin1String("ScaledDirectories"))
            index.folders += listValue(value);
        else if (key == QLatin1String("Inherits"))
            index.inherits = listValue(value);
    }
    index.folders.removeDuplicates();
    return index;
}

// Reads the big-endian words of an icon cache, noting any read past its end.
class CacheReader {
public:
    explicit CacheReader(const QByteArray& data)
        : m_data(data)
    {
    }

    bool ok() const { return m_ok; }
    quint16 u16(quint32 at) { return static_cast<quint16>(bytes(at, 2)); }
    quint32 u32(quint32 at) { return static_cast<quint32>(bytes(at, 4)); }
    QString text(quint32 at)
    {
        const qsizetype end = at < m_data.size() ? m_data.indexOf('\0', at) : -1;
        if (end < 0) {
            m_ok = false;
            return {};
        }
        return QString::fromUtf8(m_data.constData() + at, end - at);
    }

private:
    quint64 bytes(quint32 at, int count)
    {
        if (quint64(at) + count > quint64(m_data.size())) {
            m_ok = false;
            return 0;
        }
        quint64 value = 0;
        for (int i = 0; i < count; ++i)
            value = (value << 8) | static_cast<quint8>(m_data[at + i]);
        return value;
    }

    const QByteArray& m_data;
    bool m_ok = true;
};

// The picture names of a theme folder from its icon-theme.cache, the desktop's index of which
// names each of its folders holds (a hash table of names, each with its folders and picture
// types): no folder is listed. None when there is no cache, when it is older than a folder it
// describes (Qt then ignores it too), or when it does not read.
std::optional<QSet<QString>> cachedNames(const QString& contentDir, const QSet<QString>& declared, bool svg)
{
    const QString cacheName = QStringLiteral("icon-theme.cache");
    if (!folders().entries(contentDir).contains(cacheName))
        return std::nullopt;
    QFile file(contentDir + QLatin1Char('/') + cacheName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QDateTime written = file.fileTime(QFileDevice::FileModificationTime);
    if (QFileInfo(contentDir).lastModified() > written)
        return std::nullopt;
    const QByteArray data = file.readAll();
    CacheReader cache(data);
    if (cache.u16(0) != 1 || cache.u16(2) != 0)
        return std::nullopt;
    const quint32 hashAt = cache.u32(4);
    const quint32 foldersAt = cache.u32(8);
    const quint32 folderCount = cache.u32(foldersAt);
    std::vector<bool> wanted;
    for (quint32 i = 0; i < folderCount && cache.ok(); ++i) {
        const QString folder = cache.text(cache.u32(foldersAt + 4 + 4 * i));
        if (!cache.ok() || QFileInfo(contentDir + QLatin1Char('/') + folder).lastModified() > written)
            return std::nullopt;
        wanted.push_back(declared.contains(folder));
    }
    constexpr quint16 kPng = 4;
    constexpr quint16 kSvg = 2;
    constexpr quint32 kNone = 0xFFFFFFFF;
    QSet<QString> names;
    const quint32 bucketCount = cache.u32(hashAt);
    // A chain never holds more icons than the file has room for: a longer one loops.
    const quint32 longestChain = static_cast<quint32>(data.size() / 12);
    for (quint32 bucket = 0; bucket < bucketCount && cache.ok(); ++bucket) {
        quint32 icon = cache.u32(hashAt + 4 + 4 * bucket);
        for (quint32 step = 0; icon != kNone && cache.ok() && step < longestChain; ++step) {
            const quint32 images = cache.u32(icon + 8);
            const quint32 imageCount = cache.u32(images);
            for (quint32 i = 0; i < imageCount && cache.ok(); ++i) {
                const quint16 folder = cache.u16(images + 4 + 8 * i);
                const quint16 types = cache.u16(images + 6 + 8 * i);
                if (folder < wanted.size() && wanted[folder] && ((types & kPng) != 0 || (svg && (types & kSvg) != 0))) {
                    names.insert(cache.text(cache.u32(icon + 4)));
                    break;
                }
            }
            icon = cache.u32(icon);
        }
    }
    if (!cache.ok())
        return std::nullopt;
    return names;
}

// One icon theme as Qt reads it: the names of the pictures in the folders its index declares, in
// every search path that holds the theme, and the themes it falls back to.
struct Theme {
    QSet<QString> names;
    QStringList parents;
};

Theme readTheme(const QString& name, const QStringList& searchPaths)
{
    Theme theme;
    QStringList contentDirs;
    for (const QString& path : searchPaths) {
        if (folders().entries(path).contains(name))
            contentDirs << path + QLatin1Char('/') + name;
    }
    const QString indexName = QStringLiteral("index.theme");
    QString indexPath;
    for (const QString& dir : contentDirs) {
        if (folders().entries(dir).contains(indexName)) {
            indexPath = dir + QLatin1Char('/') + indexName;
            break;
        }
    }
    // Qt takes the fallback theme for a theme without an index.
    if (indexPath.isEmpty()) {
        if (name != kFallbackTheme)
            theme.parents << kFallbackTheme;
        return theme;
    }
    const ThemeIndexFile index = readIndexFile(indexPath);
    const bool svg = svgIconsReadable();
    const QSet<QString> declared(index.folders.cbegin(), index.folders.cend());
    for (const QString& dir : contentDirs) {
        if (const std::optional<QSet<QString>> cached = cachedNames(dir, declared, svg)) {
            theme.names += *cached;
            continue;
        }
        for (const QString& folder : index.folders) {
            if (!folders().hasFolder(dir, folder))
                continue;
            for (const QString& file : folders().entries(dir + QLatin1Char('/') + folder)) {
                if (file.endsWith(QLatin1String(".png")) || (svg && file.endsWith(QLatin1String(".svg"))))
                    theme.names.insert(file.chopped(4));
            }
        }
    }
    theme.parents = index.inherits;
    if (theme.parents.isEmpty() && !QIcon::fallbackThemeName().isEmpty())
        theme.parents << QIcon::fallbackThemeName();
    if (!theme.parents.contains(kFallbackTheme))
        theme.parents << kFallbackTheme;
    return theme;
}

// The themes of one set of search paths, each read when first needed.
class Themes {
public:
    explicit Themes(QStringList searchPaths)
        : m_searchPaths(std::move(searchPaths))
    {
    }

    // Whether `theme` or a theme it inherits holds a picture named `name`, searched in Qt's order.
    bool has(const QString& theme, const QString& name)
    {
        QStringList visited;
        return has(theme, name, visited);
    }

private:
    bool has(const QString& theme, const QString& name, QStringList& visited)
    {
        visited << theme;
        const Theme& read = themeNamed(theme);
        if (read.names.contains(name))
            return true;
        for (const QString& parent : read.parents) {
            if (!visited.contains(parent) && has(parent, name, visited))
                return true;
        }
        return false;
    }

    const Theme& themeNamed(const QString& name)
    {
        auto found = m_themes.find(name);
        if (found == m_themes.end())
            found = m_themes.emplace(name, readTheme(name, m_searchPaths)).first;
        return found->second;
    }

    QStringList m_searchPaths;
    std::map<QString, Theme> m_themes;
};

Themes& themesOf(const QStringList& searchPaths)
{
    static std::map<QStringList, Themes> all;
    auto found = all.find(searchPaths);
    if (found == all.end())
        found = all.emplace(searchPaths, Themes(searchPaths)).first;
    return found->second;
}

QIcon themedIcon(const QStringList& names)
{
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == kFallbackTheme)
        return {};
    const QStringList searchPaths = QIcon::themeSearchPaths();
    // The answer for a list of names, per theme and search paths (a test may switch them).
    static QHash<QString, QIcon> answers;
    const QChar unit(0x1f);
    const QString key = theme + unit + searchPaths.join(QChar(0x1e)) + unit + names.join(QChar(0x1e));
    const auto known = answers.constFind(key);
    if (known != answers.constEnd())
        return *known;
    QIcon found;
    Themes& themes = themesOf(searchPaths);
    for (const QString& name : names) {
        if (!themes.has(theme, name))
            continue;
        // Qt finds the name itself, with its own choice of folder per size; the name check is
        // what QIcon::hasThemeIcon makes.
        const QIcon icon = QIcon::fromTheme(name);
        if (icon.name() == name) {
            found = icon;
            break;
        }
    }
    answers.insert(key, found);
    return found;
}

QStringList nameList(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names) {
        if (name != nullptr)
            list << QString::fromLatin1(name);
    }
    return list;
}

// Looks the names up the first time the icon is drawn or asked about, then stands for the
// theme's icon or the style's.
class ThemeIconEngine final : public QIconEngine {
public:
    ThemeIconEngine(QStringList names, QStyle::StandardPixmap fallback, const QStyle* style)
        : m_names(std::move(names))
        , m_fallback(fallback)
        , m_style(const_cast<QStyle*>(style))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    // The style's picture stands in for a name the theme lacks: never null, and asking costs no
    // look-up (menus ask as they are laid out).
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("velmora-theme"); }
    QIconEngine* clone() const override { return new ThemeIconEngine(*this); }

private:
    ThemeIconEngine(const ThemeIconEngine&) = default;

    const QIcon& icon()
    {
        if (!m_icon) {
            const QIcon themed = themedIcon(m_names);
            m_icon = themed.isNull() ? standardIcon(m_fallback, m_style.data()) : themed;
        }
        return *m_icon;
    }

    QStringList m_names;
    QStyle::StandardPixmap m_fallback;
    QPointer<QStyle> m_style; // the application's style when this one is gone
    std::optional<QIcon> m_icon;
};

} // namespace

QIcon desktopThemeIcon(std::initializer_list<const char*> names)
{
    return themedIcon(nameList(names));
}

QIcon themeIcon(std::initializer_list<const char*> names, QStyle::StandardPixmap fallback, const QStyle* style)
{
    QStringList list = nameList(names);
    if (list.isEmpty())
        return standardIcon(fallback, style);
    return QIcon(new ThemeIconEngine(std::move(list), fallback, style));
}

} // namespace velmora::controls
