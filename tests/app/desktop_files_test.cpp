// The files that make the program a desktop application (dist/) agree with the program: one
// application id, one MIME type, the MIME package the program writes for a build tree; the
// season type is told by its name and by its content and has its icon; the window icon is
// there; one licence everywhere; a described release for every changelog entry.
#include "app/desktop_identity.h"
#include "app/file_association.h"
#include "harnix/program_version.h"

#include "support/app_fixture.h"
#include "support/file_fixtures.h"
#include "support/qt_test_group/qt_test_group.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

namespace velmora::test {

// Most tests read the shipped files as text or XML and compare them with what the app and harnix
// functions return. The season type tests go through QMimeDatabase instead, which needs the
// environment that initTestCase() sets up.
class DesktopFilesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void filesAreNamedAfterTheApplicationId();
    void mimePackageIsTheOneTheProgramWrites();
    void desktopEntryNamesTheTypeAndTheIcon();
    void metadataNamesTheEntryTheProgramsAndTheType();
    void seasonTypeIsFound_data();
    void seasonTypeIsFound();
    void seasonTypeHasItsIcon();
    void windowIconFallsBackToTheShippedPicture();
    void licenceIsNamedAlike_data();
    void licenceIsNamedAlike();
    void copyrightGivesTheLicenceToEveryFile();
    void releasesFollowTheChangelog();

private:
    // Must stay the first member. Members are destroyed in reverse order, so the two ScopedEnv
    // objects that point into this directory go before the directory is removed.
    QTemporaryDir m_system;
    std::unique_ptr<ScopedEnv> m_dataDirs;
    std::unique_ptr<ScopedEnv> m_dataHome;
};

namespace {

// VELMORA_DIST_DIR has to be a string literal, as it is joined with the "/" at compile time.
QString distFile(const QString& name)
{
    return QStringLiteral(VELMORA_DIST_DIR "/") + name;
}

// Files at the top of the source tree are reached as the parent of dist/.
QString sourceFile(const QString& name)
{
    return QStringLiteral(VELMORA_DIST_DIR "/../") + name;
}

// Values of the first line that starts with the key and "=", split at ";". "MimeType=a;b;" gives
// "a" and "b", the empty piece at the end being dropped. The "=" belongs to the match, so "Icon"
// does not find a longer key. A missing key gives an empty list, which fails the comparisons made
// with it.
QStringList entryValues(const QString& key)
{
    const QString text = QString::fromUtf8(readFileBytes(distFile(app::desktopEntryName())));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return {};
}

// The texts of every element of that name in the AppStream file, with its "type" attribute.
QList<std::pair<QString, QString>> metadataElements(const QString& name)
{
    QList<std::pair<QString, QString>> found;
    QXmlStreamReader xml(readFileBytes(distFile(app::applicationId() + QStringLiteral(".metainfo.xml"))));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == name) {
            // Read before the text: readElementText() moves the reader on to the end tag, where
            // the attributes are gone.
            const QString type = xml.attributes().value(QStringLiteral("type")).toString();
            found.append({ type, xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed() });
        }
    }
    // A file that breaks off in a parse error gives no elements at all, so a comparison cannot
    // pass on the part that was read before the error.
    return xml.hasError() ? QList<std::pair<QString, QString>> {} : found;
}

// The "name" attribute of each element of that name in the MIME package.
QStringList mimePackageNames(const QString& element)
{
    QStringList names;
    QXmlStreamReader xml(readFileBytes(distFile(app::mimePackageName())));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == element)
            names << xml.attributes().value(QStringLiteral("name")).toString();
    }
    // The parser's message is returned as if it were a name, so the failed comparison in the test
    // shows why the file could not be read.
    return xml.hasError() ? QStringList { QStringLiteral("unreadable: ") + xml.errorString() } : names;
}

// The paragraphs of a Debian control-style file, each a map of its fields; a continued field
// keeps its lines.
QList<QMap<QString, QString>> paragraphs(const QString& text)
{
    QList<QMap<QString, QString>> found;
    // A line of spaces or tabs separates paragraphs just as an empty one does.
    for (const QString& block : text.split(QRegularExpression(QStringLiteral("\n[ \t]*\n")), Qt::SkipEmptyParts)) {
        QMap<QString, QString> fields;
        QString last;
        for (const QString& line : block.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // A line that starts with a space continues the field before it. "License: X" followed
            // by " notice" becomes "X\nnotice", which lets a caller take the name as the first
            // line of the value.
            if (line.startsWith(QLatin1Char(' ')) && !last.isEmpty()) {
                fields[last] += QLatin1Char('\n') + line.trimmed();
                continue;
            }
            last = line.section(QLatin1Char(':'), 0, 0);
            fields[last] = line.section(QLatin1Char(':'), 1).trimmed();
        }
        found << fields;
    }
    return found;
}

// One release as either file tells it. Equality covers all three fields, so a release without a
// description differs from its changelog entry even if version and date agree.
struct Release {
    QString version;
    QString date;
    bool described = false;
    bool operator==(const Release&) const = default;
};

// QCOMPARE finds this overload through the type's namespace and prints its result when two
// releases differ. QTest frees the text with delete[], so it has to come from qstrdup.
char* toString(const Release& release)
{
    return qstrdup(qPrintable(release.version + QLatin1Char(' ') + release.date
        + (release.described ? QString() : QStringLiteral(" without a description"))));
}

} // namespace

// Qt Test calls this once before the first test function. The package is written before the
// variables point to it, and no QMimeDatabase lookup comes earlier, as the database may keep what
// it has once loaded.
void DesktopFilesTest::initTestCase()
{
    // Only our package in the MIME database's search path, before its first use.
    writeFileBytes(m_system.filePath(QStringLiteral("share/mime/packages/")) + app::mimePackageName(),
        readFileBytes(distFile(app::mimePackageName())));
    m_dataDirs = std::make_unique<ScopedEnv>("XDG_DATA_DIRS", m_system.filePath(QStringLiteral("share")));
    // A folder that is not created here, so MIME types installed for the user running the test
    // cannot change the answers.
    m_dataHome = std::make_unique<ScopedEnv>("XDG_DATA_HOME", m_system.filePath(QStringLiteral("home")));
}

void DesktopFilesTest::filesAreNamedAfterTheApplicationId()
{
    for (const QString& name : { app::desktopEntryName(), app::applicationId() + QStringLiteral(".metainfo.xml"),
             app::mimePackageName(), QStringLiteral("icons/") + app::applicationId() + QStringLiteral(".svg") })
        QVERIFY2(QFileInfo(distFile(name)).isFile(), qPrintable(name));
}

void DesktopFilesTest::mimePackageIsTheOneTheProgramWrites()
{
    QVERIFY(readFileBytes(distFile(app::mimePackageName())) == app::seasonMimePackage());
}

void DesktopFilesTest::desktopEntryNamesTheTypeAndTheIcon()
{
    QCOMPARE(entryValues(QStringLiteral("MimeType")), QStringList { app::seasonMimeType() });
    QCOMPARE(entryValues(QStringLiteral("Icon")), QStringList { app::applicationId() });
    // A season path is handed over as one argument, as the registry's open command does.
    QCOMPARE(entryValues(QStringLiteral("Exec")), QStringList { QStringLiteral("velm %f") });
}

// Whole lists are compared, so a second id, a missing program or another order fails. An element
// without a "type" attribute is expected with an empty string in its place.
void DesktopFilesTest::metadataNamesTheEntryTheProgramsAndTheType()
{
    using Elements = QList<std::pair<QString, QString>>;
    QCOMPARE(metadataElements(QStringLiteral("id")), Elements({ { QString(), app::applicationId() } }));
    QCOMPARE(metadataElements(QStringLiteral("launchable")),
        Elements({ { QStringLiteral("desktop-id"), app::desktopEntryName() } }));
    QCOMPARE(metadataElements(QStringLiteral("binary")),
        Elements({ { QString(), QStringLiteral("velm") }, { QString(), QStringLiteral("velmtool") } }));
    QCOMPARE(metadataElements(QStringLiteral("mediatype")), Elements({ { QString(), app::seasonMimeType() } }));
}

// Files called "season" or "notes" have no extension, so for them the content alone has to decide.
void DesktopFilesTest::seasonTypeIsFound_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("season");
    QTest::newRow("by the extension") << "My Season.vls" << QByteArray("anything") << true;
    QTest::newRow("by the extension, upper case") << "OLD.VLS" << QByteArray("[Track 1]\r\n") << true;
    QTest::newRow("by the mark at the start") << "season" << QByteArray("[Track 1]\r\nTPath=\r\n") << true;
    // The last position that still counts: five line ends and a space are 11 bytes, and the 9
    // bytes of "[Track 1]" then end at byte 20.
    QTest::newRow("by the mark within 20 bytes")
        << "season" << QByteArray("\r\n\r\n\r\n\r\n\r\n [Track 1]\r\n") << true;
    // Six line ends are 12 bytes, so the mark ends at byte 21, one too late.
    QTest::newRow("mark too late") << "season" << QByteArray("\r\n\r\n\r\n\r\n\r\n\r\n[Track 1]\r\n") << false;
    QTest::newRow("another slot only") << "season" << QByteArray("[Track 2]\r\nTPath=\r\n[Track 3]\r\n") << false;
    // The words without the square brackets are not the mark.
    QTest::newRow("another text") << "notes" << QByteArray("Track 1 is Interlagos\n") << false;
}

// The file is really written, since mimeTypeForFile() looks at its content as well as its name.
void DesktopFilesTest::seasonTypeIsFound()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, season);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    writeFileBytes(path, content);
    const QMimeDatabase db;
    // Without this the rows that expect no season would pass even if the package had not been
    // loaded, as an unknown type is never the answer.
    QVERIFY(db.mimeTypeForName(app::seasonMimeType()).isValid());
    QCOMPARE(db.mimeTypeForFile(path).name() == app::seasonMimeType(), season);
}

void DesktopFilesTest::seasonTypeHasItsIcon()
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(app::seasonMimeType());
    QCOMPARE(type.comment(), QStringLiteral("GP2 season"));
    // The icon named after the type, drawn for it and installed beside the program's, and a
    // document icon of every theme while the first is missing.
    const QString icon = QStringLiteral("application-x-velmora-season");
    // The package is read as well as the database, because QMimeType makes up an icon name from
    // the type's name when the package gives none. iconName() alone would not notice a missing
    // element.
    QCOMPARE(mimePackageNames(QStringLiteral("icon")), QStringList { icon });
    QCOMPARE(type.iconName(), icon);
    QCOMPARE(mimePackageNames(QStringLiteral("generic-icon")), QStringList { QStringLiteral("x-office-document") });
    QCOMPARE(type.genericIconName(), QStringLiteral("x-office-document"));
    // The drawing is checked by its root element: it must be an svg with a square view box of 64
    // units.
    QXmlStreamReader svg(readFileBytes(distFile(QStringLiteral("icons/") + icon + QStringLiteral(".svg"))));
    QVERIFY(svg.readNextStartElement());
    QCOMPARE(svg.name(), QStringLiteral("svg"));
    QCOMPARE(svg.attributes().value(QStringLiteral("viewBox")), QStringLiteral("0 0 64 64"));
}

void DesktopFilesTest::windowIconFallsBackToTheShippedPicture()
{
    // No icon theme holds the icon here: the picture of the build tree's icons/ stands in.
    const QIcon icon = app::applicationIcon(builtProgramDir());
    QVERIFY(!icon.isNull());
    // A QIcon made from a file name counts as not null even if the picture cannot be read. Asking
    // for a pixmap makes Qt draw it.
    QVERIFY(!icon.pixmap(32, 32).isNull());
    // The counter-check: a directory without the picture gives a null icon, so the one above came
    // from the build tree and not from a theme.
    QVERIFY(app::applicationIcon(m_system.path()).isNull());
}

void DesktopFilesTest::licenceIsNamedAlike_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("says");
    // The expected name comes from the program, so a change of licence there fails every file that
    // still names the old one.
    const QString id = harnix::programLicence();
    const QString debian = QStringLiteral("/usr/share/common-licenses/GPL-3");
    QTest::newRow("LICENSE") << sourceFile(QStringLiteral("LICENSE"))
                             << QStringList { id, QStringLiteral("https://www.gnu.org/licenses/gpl-3.0.html"), debian };
    QTest::newRow("copyright") << distFile(QStringLiteral("copyright"))
                               << QStringList { QStringLiteral("License: ") + id, debian };
    QTest::newRow("AppStream metadata") << distFile(app::applicationId() + QStringLiteral(".metainfo.xml"))
                                        << QStringList { QStringLiteral("<project_license>") + id
                                               + QStringLiteral("</project_license>") };
    // An empty file name stands for the notice compiled into the program; licenceIsNamedAlike()
    // takes the text from there instead of reading a file.
    QTest::newRow("--version") << QString() << QStringList { id, QStringLiteral("https://www.gnu.org/licenses/") };
}

void DesktopFilesTest::licenceIsNamedAlike()
{
    QFETCH(QString, file);
    QFETCH(QStringList, says);
    const QString text = file.isEmpty() ? harnix::programLicenceNotice() : QString::fromUtf8(readFileBytes(file));
    QVERIFY(!text.isEmpty());
    for (const QString& words : says)
        QVERIFY2(text.contains(words), qPrintable(words));
    // Nothing is left of the time before the licence was chosen.
    QVERIFY(!text.contains(QStringLiteral("not redistributed"), Qt::CaseInsensitive));
}

// Expects at least a header, one "Files" paragraph and a stand-alone licence paragraph. The list
// of licences must hold exactly one entry, so a second "Files" paragraph fails even if it names
// the same licence.
void DesktopFilesTest::copyrightGivesTheLicenceToEveryFile()
{
    const auto found = paragraphs(QString::fromUtf8(readFileBytes(distFile(QStringLiteral("copyright")))));
    QVERIFY(found.size() >= 3);
    QVERIFY(found.first().value(QStringLiteral("Format")).startsWith(QStringLiteral("https://www.debian.org/")));
    QStringList licences;
    QString text;
    for (const auto& fields : found) {
        // Asked first because a "Files" paragraph has a "License" field too and would otherwise be
        // taken for the stand-alone one.
        if (fields.contains(QStringLiteral("Files"))) {
            QCOMPARE(fields.value(QStringLiteral("Files")), QStringLiteral("*"));
            QVERIFY(!fields.value(QStringLiteral("Copyright")).isEmpty());
            licences << fields.value(QStringLiteral("License"));
        } else if (fields.contains(QStringLiteral("License"))) {
            // A stand-alone paragraph: the name on the first line, the notice below it.
            text = fields.value(QStringLiteral("License"));
        }
    }
    QCOMPARE(licences, QStringList { harnix::programLicence() });
    QCOMPARE(text.section(QLatin1Char('\n'), 0, 0), harnix::programLicence());
    QVERIFY2(text.contains(QStringLiteral("/usr/share/common-licenses/GPL-3")), qPrintable(text));
}

void DesktopFilesTest::releasesFollowTheChangelog()
{
    // Newest first in both.
    QList<Release> changelog;
    const QString log = QString::fromUtf8(readFileBytes(distFile(QStringLiteral("changelog"))));
    // One match is one entry. Multiline mode lets ^ and $ work at each line, and the dot also
    // crosses line ends, so the lazy ".*?" runs to the nearest line starting with " -- ". Capture
    // 1 is the version between the parentheses; capture 2 is the date, found behind the two spaces
    // that follow the maintainer.
    const QRegularExpression entry(QStringLiteral("^velmora \\(([^)]+)\\).*?^ -- [^\\n]*?  ([^\\n]+)$"),
        QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption);
    for (const QRegularExpressionMatch& m : entry.globalMatch(log)) {
        const QDateTime when = QDateTime::fromString(m.captured(2), Qt::RFC2822Date);
        QVERIFY2(when.isValid(), qPrintable(m.captured(2)));
        // The day is taken in UTC, so the date in the metadata must be too: an entry signed at
        // 00:30 +0200 counts as the day before.
        changelog.append({ m.captured(1), when.toUTC().date().toString(Qt::ISODate), true });
    }
    QList<Release> metadata;
    QXmlStreamReader xml(readFileBytes(distFile(app::applicationId() + QStringLiteral(".metainfo.xml"))));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // The reader meets a release before its description, so the release is added as not
        // described and the flag is set when the description turns up. Descriptions that come
        // before the first release belong to the application and are skipped.
        if (xml.name() == QStringLiteral("release")) {
            metadata.append({ xml.attributes().value(QStringLiteral("version")).toString(),
                xml.attributes().value(QStringLiteral("date")).toString(), false });
        } else if (xml.name() == QStringLiteral("description") && !metadata.isEmpty()) {
            metadata.last().described
                = !xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed().isEmpty();
        }
    }
    QVERIFY(!xml.hasError());
    QVERIFY(!changelog.isEmpty());
    // Compares order and number as well as the entries: a changelog entry without a release in the
    // metadata fails, and so does a release without an entry.
    QCOMPARE(metadata, changelog);
    // The newest entry must be the version being built, so raising the version number calls for a
    // changelog entry and, by the comparison above, a release in the metadata.
    QCOMPARE(changelog.first().version, harnix::programVersion());
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::DesktopFilesTest)
#include "desktop_files_test.moc"
