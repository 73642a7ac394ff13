// CreateDir: every missing level made, the caller's path ended with "/", existing levels passed over.
#include "app/create_dir.h"
#include "support/file_fixtures.h"
#include "support/qt_test_group/qt_test_group.h"
#include "support/recording_messages.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace velmora::test {

// Each test works below a temporary root of its own, and RecordingMessages keeps the messages
// shown so that they can be checked afterwards.
class CreateDirTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void levels_data();
    void levels();
    void blockedLevelReported();
};

// Both columns are relative to the temporary root. "first there" mixes the cases: "a" is passed
// over, "b" and "c" are made.
void CreateDirTest::levels_data()
{
    QTest::addColumn<QString>("existing"); // made before, "" for none
    QTest::addColumn<QString>("path");
    QTest::newRow("two new levels") << ""
                                    << "a/b";
    QTest::newRow("ends with a separator") << ""
                                           << "a/b/";
    QTest::newRow("all there") << "a/b"
                               << "a/b";
    QTest::newRow("first there") << "a"
                                 << "a/b/c";
}

void CreateDirTest::levels()
{
    QFETCH(QString, existing);
    QFETCH(QString, path);
    QTemporaryDir root;
    if (!existing.isEmpty())
        QVERIFY(QDir(root.path()).mkpath(existing));
    RecordingMessages messages;
    // A variable and not a temporary, because CreateDir changes the path it is given: the checks
    // below look at what it left in `target`.
    QString target = root.filePath(path);
    QVERIFY(app::CreateDir(target, messages));
    QVERIFY(messages.shown.isEmpty());
    QVERIFY(target.endsWith(QLatin1Char('/')));
    // cleanPath drops a trailing "/", so "a/b" and "a/b/" compare equal. Apart from that ending
    // the path must be unchanged.
    QCOMPARE(QDir::cleanPath(target), QDir::cleanPath(root.filePath(path)));
    QVERIFY(QFileInfo(target).isDir());
}

// A plain file named "a" blocks the first level of "a/b", so the call has to fail.
void CreateDirTest::blockedLevelReported()
{
    QTemporaryDir root;
    writeFileBytes(root.filePath(QStringLiteral("a")), "a file, not a directory");
    RecordingMessages messages;
    QString target = root.filePath(QStringLiteral("a/b"));
    QVERIFY(!app::CreateDir(target, messages));
    // One message, not one per level: after "a" has failed, "b" is not tried and reported as well.
    QCOMPARE(messages.shown.size(), 1);
    // The level that could not be made is named: the file "a" stands where its folder should be.
    QCOMPARE(messages.shown.first().text,
        QStringLiteral("Error Nr: 76\nError Desctiption: Path not found: ") + root.filePath(QStringLiteral("a"))
            + QStringLiteral("\nError Source: CreateDir()"));
    QCOMPARE(messages.shown.first().icon, harnix::Messages::Icon::Critical);
    QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("a/b"))));
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::CreateDirTest)
#include "create_dir_test.moc"
