// The files that make the program a desktop application (dist/) agree with the program: one
// application id, one MIME type, the MIME package the program writes for a build tree; the
// season type is told by its name and by its content; the window icon is there.
#include "app/desktop_identity.h"
#include "app/file_association.h"

#include "support/app_fixture.h"
#include "support/file_fixtures.h"
#include "support/qt_test_group/qt_test_group.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

namespace velmora::test {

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
    void windowIconFallsBackToTheShippedPicture();

private:
    QTemporaryDir m_system;
    std::unique_ptr<ScopedEnv> m_dataDirs;
    std::unique_ptr<ScopedEnv> m_dataHome;
};

namespace {

QString distFile(const QString& name)
{
    return QStringLiteral(VELMORA_DIST_DIR "/") + name;
}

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
            const QString type = xml.attributes().value(QStringLiteral("type")).toString();
            found.append({ type, xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed() });
        }
    }
    return xml.hasError() ? QList<std::pair<QString, QString>> {} : found;
}

} // namespace

void DesktopFilesTest::initTestCase()
{
    // Only our package in the MIME database's search path, before its first use.
    writeFileBytes(m_system.filePath(QStringLiteral("share/mime/packages/")) + app::mimePackageName(),
        readFileBytes(distFile(app::mimePackageName())));
    m_dataDirs = std::make_unique<ScopedEnv>("XDG_DATA_DIRS", m_system.filePath(QStringLiteral("share")));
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

void DesktopFilesTest::seasonTypeIsFound_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("season");
    QTest::newRow("by the extension") << "My Season.vls" << QByteArray("anything") << true;
    QTest::newRow("by the extension, upper case") << "OLD.VLS" << QByteArray("[Track 1]\r\n") << true;
    QTest::newRow("by the mark at the start") << "season" << QByteArray("[Track 1]\r\nTPath=\r\n") << true;
    QTest::newRow("by the mark within 20 bytes")
        << "season" << QByteArray("\r\n\r\n\r\n\r\n\r\n [Track 1]\r\n") << true;
    QTest::newRow("mark too late") << "season" << QByteArray("\r\n\r\n\r\n\r\n\r\n\r\n[Track 1]\r\n") << false;
    QTest::newRow("another slot only") << "season" << QByteArray("[Track 2]\r\nTPath=\r\n[Track 3]\r\n") << false;
    QTest::newRow("another text") << "notes" << QByteArray("Track 1 is Interlagos\n") << false;
}

void DesktopFilesTest::seasonTypeIsFound()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, season);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    writeFileBytes(path, content);
    const QMimeDatabase db;
    QVERIFY(db.mimeTypeForName(app::seasonMimeType()).isValid());
    QCOMPARE(db.mimeTypeForFile(path).name() == app::seasonMimeType(), season);
}

void DesktopFilesTest::windowIconFallsBackToTheShippedPicture()
{
    // No icon theme holds the icon here: the picture of the build tree's icons/ stands in.
    const QIcon icon = app::applicationIcon(builtProgramDir());
    QVERIFY(!icon.isNull());
    QVERIFY(!icon.pixmap(32, 32).isNull());
    QVERIFY(app::applicationIcon(m_system.path()).isNull());
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::DesktopFilesTest)
#include "desktop_files_test.moc"
