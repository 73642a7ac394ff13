// A command's theme icon is looked up only where the desktop's theme holds the very name, when the
// icon is first drawn, once per run; everything else keeps the style's standard pixmap.
#include "controls/theme_icon.h"

#include "support/qt_test_group/qt_test_group.h"

#include <QApplication>
#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <initializer_list>
#include <vector>

namespace velmora::test {

namespace {

const QColor kThemeColour(20, 140, 60);

// One generated icon theme: the folders its index declares, the themes it inherits, and its
// pictures as "folder/name" (16 x 16 PNG files).
struct ThemeFiles {
    QString name;
    QStringList declared;
    QStringList inherits;
    QStringList pictures;
};

void writePicture(const QString& file)
{
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(kThemeColour);
    QVERIFY(picture.save(file, "png"));
}

void writeTheme(const QString& root, const ThemeFiles& theme)
{
    const QString dir = root + QLatin1Char('/') + theme.name;
    QVERIFY(QDir().mkpath(dir));
    QByteArray index
        = "[Icon Theme]\nName=" + theme.name.toUtf8() + "\nDirectories=" + theme.declared.join(',').toUtf8() + "\n";
    if (!theme.inherits.isEmpty())
        index += "Inherits=" + theme.inherits.join(',').toUtf8() + "\n";
    for (const QString& folder : theme.declared)
        index += "\n[" + folder.toUtf8() + "]\nSize=16\nType=Fixed\n";
    QFile file(dir + QStringLiteral("/index.theme"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(index);
    file.close();
    for (const QString& picture : theme.pictures)
        writePicture(dir + QLatin1Char('/') + picture + QStringLiteral(".png"));
}

void appendWord(QByteArray& data, quint32 value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        data.append(static_cast<char>((value >> shift) & 0xFF));
}

void setWord(QByteArray& data, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        data[at + i] = static_cast<char>((value >> (8 * (3 - i))) & 0xFF);
}

// An icon-theme.cache saying that `folder` holds `names` as PNG pictures: the header, one folder,
// one hash bucket whose chain holds every name.
QByteArray iconCache(const QString& folder, const QStringList& names)
{
    QByteArray data;
    appendWord(data, 1, 2);
    appendWord(data, 0, 2);
    appendWord(data, 0, 4); // the hash, set below
    appendWord(data, 12, 4); // the folder list follows the header
    appendWord(data, 1, 4);
    const qsizetype folderName = data.size();
    appendWord(data, 0, 4);
    setWord(data, 4, static_cast<quint32>(data.size()));
    appendWord(data, 1, 4);
    const qsizetype firstIcon = data.size();
    appendWord(data, 0xFFFFFFFF, 4);
    std::vector<qsizetype> nameAt;
    qsizetype previous = firstIcon;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const qsizetype icon = data.size();
        setWord(data, previous, static_cast<quint32>(icon));
        appendWord(data, 0xFFFFFFFF, 4); // the next icon of the chain
        nameAt.push_back(data.size());
        appendWord(data, 0, 4);
        appendWord(data, static_cast<quint32>(icon + 12), 4);
        appendWord(data, 1, 4); // one picture: folder 0, a PNG, no data
        appendWord(data, 0, 2);
        appendWord(data, 4, 2);
        appendWord(data, 0, 4);
        previous = icon;
    }
    setWord(data, folderName, static_cast<quint32>(data.size()));
    data += folder.toUtf8() + '\0';
    for (qsizetype i = 0; i < names.size(); ++i) {
        setWord(data, nameAt[static_cast<size_t>(i)], static_cast<quint32>(data.size()));
        data += names[i].toUtf8() + '\0';
    }
    return data;
}

enum class Cache { None, Valid, Stale, Unreadable };

void writeCache(const QString& themeDir, const QString& folder, const QStringList& names, Cache kind)
{
    if (kind == Cache::None)
        return;
    QFile file(themeDir + QStringLiteral("/icon-theme.cache"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kind == Cache::Unreadable ? QByteArray("\x00\x01\x00\x00\x7f\xff", 6) : iconCache(folder, names));
    QVERIFY(file.flush());
    if (kind == Cache::Stale)
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    file.close();
}

QImage drawn(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage standardPixmap(QStyle::StandardPixmap pixmap)
{
    return drawn(QApplication::style()->standardIcon(pixmap));
}

// The icon stands for the theme's `name`, or for the style's `fallback` when `name` is empty.
void checkIcon(const QIcon& icon, const QString& name, QStyle::StandardPixmap fallback, const QString& row)
{
    QVERIFY2(!icon.isNull(), qPrintable(row));
    QVERIFY2(icon.name() == name, qPrintable(row + QStringLiteral(": named \"") + icon.name() + QLatin1Char('"')));
    if (name.isEmpty())
        QVERIFY2(drawn(icon) == standardPixmap(fallback), qPrintable(row + QStringLiteral(": not the style's")));
    else
        QVERIFY2(drawn(icon).pixelColor(8, 8) == kThemeColour, qPrintable(row + QStringLiteral(": not the theme's")));
}

// Each case has search paths of its own, so no answer of another case is kept for it.
class ThemeScope {
public:
    explicit ThemeScope(const QString& theme)
    {
        QIcon::setThemeSearchPaths({ m_dir.path() });
        QIcon::setThemeName(theme);
    }
    ~ThemeScope()
    {
        QIcon::setThemeName(QString());
        QIcon::setThemeSearchPaths({});
    }
    QString root() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

} // namespace

class ThemeIconTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answersOnlyForNamesTheThemeHolds();
    void readsTheThemesIconCache();
    void looksUpWhenFirstDrawnAndKeepsTheAnswer();
};

void ThemeIconTest::answersOnlyForNamesTheThemeHolds()
{
    const QStringList actions { QStringLiteral("16x16/actions") };
    const struct {
        const char* row;
        QString desktopTheme;
        std::vector<ThemeFiles> themes;
        std::initializer_list<const char*> asked;
        QString expected; // empty: the standard pixmap
    } cases[] = {
        { "the first name the theme holds", QStringLiteral("own"),
            { { QStringLiteral("own"), actions, {}, { "16x16/actions/alpha", "16x16/actions/beta" } } },
            { "alpha", "beta" }, QStringLiteral("alpha") },
        { "the next name when the first is missing", QStringLiteral("own"),
            { { QStringLiteral("own"), actions, {}, { "16x16/actions/beta" } } }, { "alpha", "beta" },
            QStringLiteral("beta") },
        // Qt would hand out "go" for "go-up": no dash-shortened stand-in.
        { "a shorter name is no stand-in", QStringLiteral("own"),
            { { QStringLiteral("own"), actions, {}, { "16x16/actions/go" } } }, { "go-up" }, QString() },
        { "a name of an inherited theme", QStringLiteral("own"),
            { { QStringLiteral("own"), actions, { "base" }, { "16x16/actions/alpha" } },
                { QStringLiteral("base"), actions, {}, { "16x16/actions/gamma" } } },
            { "gamma" }, QStringLiteral("gamma") },
        { "a picture in a folder the index does not declare", QStringLiteral("own"),
            { { QStringLiteral("own"), actions, {}, { "16x16/extra/alpha" } } }, { "alpha" }, QString() },
        { "hicolor alone is no theme of the desktop's", QStringLiteral("hicolor"),
            { { QStringLiteral("hicolor"), actions, {}, { "16x16/actions/alpha" } } }, { "alpha" }, QString() },
        { "no theme at all", QString(), { { QStringLiteral("own"), actions, {}, { "16x16/actions/alpha" } } },
            { "alpha" }, QString() },
    };
    for (const auto& c : cases) {
        const QString row = QString::fromLatin1(c.row);
        ThemeScope scope(c.desktopTheme);
        for (const ThemeFiles& theme : c.themes)
            writeTheme(scope.root(), theme);
        const QIcon icon = controls::themeIcon(c.asked, QStyle::SP_FileIcon, QApplication::style());
        checkIcon(icon, c.expected, QStyle::SP_FileIcon, row);
        if (QTest::currentTestFailed())
            return;
    }
}

void ThemeIconTest::readsTheThemesIconCache()
{
    // The folder holds both pictures; the cache names only "cached". Qt believes a valid cache as
    // well, so neither finds "listed" then.
    const struct {
        const char* row;
        Cache cache;
        QString expected;
    } cases[] = {
        { "a valid cache is read instead of the folders", Cache::Valid, QStringLiteral("cached") },
        { "a cache older than its folders is passed over", Cache::Stale, QStringLiteral("listed") },
        { "a cache that does not read is passed over", Cache::Unreadable, QStringLiteral("listed") },
        { "no cache: the folders are listed", Cache::None, QStringLiteral("listed") },
    };
    for (const auto& c : cases) {
        ThemeScope scope(QStringLiteral("own"));
        const QString folder = QStringLiteral("16x16/actions");
        writeTheme(scope.root(),
            { QStringLiteral("own"), { folder }, {},
                { folder + QStringLiteral("/listed"), folder + QStringLiteral("/cached") } });
        writeCache(scope.root() + QStringLiteral("/own"), folder, { QStringLiteral("cached") }, c.cache);
        checkIcon(controls::themeIcon({ "listed", "cached" }, QStyle::SP_DirIcon, QApplication::style()), c.expected,
            QStyle::SP_DirIcon, QString::fromLatin1(c.row));
        if (QTest::currentTestFailed())
            return;
    }
}

void ThemeIconTest::looksUpWhenFirstDrawnAndKeepsTheAnswer()
{
    ThemeScope scope(QStringLiteral("own"));
    const QString folder = scope.root() + QStringLiteral("/own/16x16/actions/");
    writeTheme(
        scope.root(), { QStringLiteral("own"), { QStringLiteral("16x16/actions") }, {}, { "16x16/actions/alpha" } });

    // Made as a menu is built: nothing is looked up yet, so a picture that comes before the first
    // drawing is found.
    const QIcon beforeDrawn = controls::themeIcon({ "beta", "alpha" }, QStyle::SP_FileIcon, QApplication::style());
    writePicture(folder + QStringLiteral("beta.png"));
    checkIcon(beforeDrawn, QStringLiteral("beta"), QStyle::SP_FileIcon, QStringLiteral("made before the picture"));

    // The folders were read once: a picture that comes later is not seen in this run, and the
    // answers given stand.
    writePicture(folder + QStringLiteral("gamma.png"));
    checkIcon(controls::themeIcon({ "gamma", "alpha" }, QStyle::SP_FileIcon, QApplication::style()),
        QStringLiteral("alpha"), QStyle::SP_FileIcon, QStringLiteral("a picture after the listing"));
    checkIcon(controls::themeIcon({ "gamma" }, QStyle::SP_FileIcon, QApplication::style()), QString(),
        QStyle::SP_FileIcon, QStringLiteral("a name only a later picture has"));
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::ThemeIconTest)
#include "theme_icon_test.moc"
