// The desktop association a start writes under XDG_DATA_HOME: only from a build tree and only
// while no installed package brings its own entry, whose place an earlier build-tree entry gives up.
#include "app/file_association.h"

#include "harnix/program_dir.h"
#include "support/app_fixture.h"
#include "support/file_fixtures.h"
#include "support/qt_test_group/qt_test_group.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace velmora::test {

// Runs the desktop registration against a throwaway home and system folders, and checks which
// files exist afterwards. In the rows of decision, an entry is written only for a build tree with
// no package entry and no entry of the user's own; an earlier build-tree entry is renewed or
// removed, and the user's entry stays as it is. The Desktop struct points the XDG variables into a
// temporary folder, so it must exist before any registration call. The second test covers how the
// list of system folders is read from the environment.
class FileAssociationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decision_data();
    void decision();
    void systemDataDirectories_data();
    void systemDataDirectories();
};

namespace {

// Both enums go through the test table as int and are cast back in decision().
enum class Earlier { None, Ours, Users };
enum class After { None, Ours, Users };

// Compared byte for byte after the start, so even a rewrite with the same meaning would fail.
const QByteArray kUsersEntry = "[Desktop Entry]\nType=Application\nName=My own Velmora\nExec=myvelm %f\n";

// A home with the user's data folder, two system data folders, and the program in one layout.
struct Desktop {
    // Must stay the first member: the paths and variables below are built from it in declaration
    // order. Destruction runs the other way, so the folder is removed last.
    QTemporaryDir root;
    QString home = root.filePath(QStringLiteral("home"));
    QStringList systemDirs { root.filePath(QStringLiteral("usr/local/share")),
        root.filePath(QStringLiteral("usr/share")) };
    ScopedEnv dataHome { "XDG_DATA_HOME", home };
    ScopedEnv dataDirs { "XDG_DATA_DIRS", systemDirs.join(QLatin1Char(':')) };

    QString entry() const { return home + QStringLiteral("/applications/") + app::desktopEntryName(); }
    QString package() const { return home + QStringLiteral("/mime/packages/") + app::mimePackageName(); }

    // The executable's folder and the folder of the shipped files.
    std::pair<QString, QString> program(bool installed) const
    {
        // In a build tree the shipped files lie beside the executable, so both folders of the pair
        // are the same.
        if (!installed) {
            const QString bin = root.filePath(QStringLiteral("build/bin"));
            writeFileBytes(bin + QStringLiteral("/Mall.lda"), "[Track 1]\r\n");
            writeFileBytes(bin + QStringLiteral("/icons/") + app::applicationId() + QStringLiteral(".svg"), "<svg/>");
            return { bin, bin };
        }
        const QString bin = root.filePath(QStringLiteral("opt/bin"));
        // Nothing is written into this folder, so it has to be created by hand.
        QDir().mkpath(bin);
        // The data folder is worked out from bin by the same function the program uses, so the
        // layout rule is not repeated here.
        const QString share = harnix::installedDataDirectory(bin);
        writeFileBytes(share + QStringLiteral("/Mall.lda"), "[Track 1]\r\n");
        return { bin, share };
    }
};

QByteArray contentOf(const QString& path)
{
    // A missing file and an empty one both give an empty array; where absence matters, the test
    // asks QFileInfo::exists.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void FileAssociationTest::decision_data()
{
    QTest::addColumn<bool>("installed"); // the program runs from an installed tree
    QTest::addColumn<int>("installedEntryIn"); // index of the system folder holding the package's entry, -1 none
    QTest::addColumn<int>("earlier"); // Earlier: what XDG_DATA_HOME held before the start
    QTest::addColumn<int>("after"); // After: what it holds after it

    const auto none = int(Earlier::None);
    const auto ours = int(Earlier::Ours);
    const auto users = int(Earlier::Users);
    QTest::newRow("build tree, no package") << false << -1 << none << int(After::Ours);
    QTest::newRow("build tree, package installed") << false << 0 << none << int(After::None);
    QTest::newRow("package entry in the second folder") << false << 1 << none << int(After::None);
    QTest::newRow("installed program") << true << -1 << none << int(After::None);
    QTest::newRow("installed program with its entry") << true << 1 << none << int(After::None);
    QTest::newRow("build tree renews its own entry") << false << -1 << ours << int(After::Ours);
    // Read as: started from a build tree, package entry in the first system folder, our own entry
    // already in the home, and nothing left there afterwards.
    QTest::newRow("an earlier build-tree entry gives way to the package") << false << 0 << ours << int(After::None);
    QTest::newRow("the installed program clears an earlier build-tree entry") << true << 1 << ours << int(After::None);
    QTest::newRow("the user's own entry is never touched") << false << 0 << users << int(After::Users);
    QTest::newRow("the installed program keeps the user's entry") << true << -1 << users << int(After::Users);
}

void FileAssociationTest::decision()
{
    QFETCH(bool, installed);
    QFETCH(int, installedEntryIn);
    QFETCH(int, earlier);
    QFETCH(int, after);
    Desktop desktop;
    const auto [exeDir, programDir] = desktop.program(installed);

    switch (Earlier(earlier)) {
    case Earlier::None:
        break;
    case Earlier::Ours: {
        // What a run from another build tree wrote before.
        const QString otherBin = desktop.root.filePath(QStringLiteral("old-build/bin"));
        writeFileBytes(otherBin + QStringLiteral("/Mall.lda"), "[Track 1]\r\n");
        // The earlier entry is made by the registration itself, so it carries the same mark as a
        // real one. Its different folder shows later whether the entry was renewed, since the Exec
        // line must then name exeDir.
        app::registerDesktopFileType(otherBin, QStringLiteral("velm"), otherBin);
        QVERIFY(contentOf(desktop.entry()).contains(otherBin.toUtf8()));
        QCOMPARE(contentOf(desktop.package()), app::seasonMimePackage());
        break;
    }
    case Earlier::Users:
        writeFileBytes(desktop.entry(), kUsersEntry);
        break;
    }
    // Must come after the earlier entry is made: with a package entry already in place, the
    // registration above would have written nothing.
    if (installedEntryIn >= 0) {
        writeFileBytes(
            desktop.systemDirs.at(installedEntryIn) + QStringLiteral("/applications/") + app::desktopEntryName(),
            "[Desktop Entry]\nType=Application\nName=Gp2 Velmora\nExec=velm %f\n");
        // Canonical paths are compared, so a symbolic link on the way to the temporary folder
        // makes no difference.
        QCOMPARE(QFileInfo(app::installedDesktopEntry()).canonicalFilePath(),
            QFileInfo(
                desktop.systemDirs.at(installedEntryIn) + QStringLiteral("/applications/") + app::desktopEntryName())
                .canonicalFilePath());
    } else {
        QCOMPARE(app::installedDesktopEntry(), QString());
    }

    // The start under test; everything before it only sets the scene.
    app::registerDesktopFileType(exeDir, QStringLiteral("velm"), programDir);

    const QByteArray entry = contentOf(desktop.entry());
    switch (After(after)) {
    case After::None:
        QVERIFY2(!QFileInfo::exists(desktop.entry()), entry.constData());
        QVERIFY(!QFileInfo::exists(desktop.package()));
        break;
    case After::Ours:
        // The quotes enclose the path alone and %f stays outside them, where a launcher replaces
        // it with the file.
        QVERIFY(entry.contains("Exec=\"" + exeDir.toUtf8() + "/velm\" %f\n"));
        QVERIFY(entry.contains("Icon=" + programDir.toUtf8() + "/icons/" + app::applicationId().toUtf8() + ".svg\n"));
        QVERIFY(entry.contains("MimeType=" + app::seasonMimeType().toUtf8() + ";\n"));
        QVERIFY(entry.contains(app::buildTreeEntryMark().toUtf8() + '\n'));
        QCOMPARE(contentOf(desktop.package()), app::seasonMimePackage());
        break;
    case After::Users:
        QCOMPARE(entry, kUsersEntry);
        // With the user's entry in place, no MIME package is written beside it either.
        QVERIFY(!QFileInfo::exists(desktop.package()));
        break;
    }
}

void FileAssociationTest::systemDataDirectories_data()
{
    QTest::addColumn<QString>("value"); // "-" unset
    QTest::addColumn<QStringList>("expected");
    const QStringList defaults { QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share") };
    QTest::newRow("unset") << "-" << defaults;
    QTest::newRow("empty") << "" << defaults;
    // Splitting "::" leaves only empty parts, which do not count as folders, so the defaults apply
    // as for an empty value.
    QTest::newRow("only separators") << "::" << defaults;
    QTest::newRow("two, one with a trailing slash") << "/a/share/:/b" << QStringList { "/a/share", "/b" };
}

void FileAssociationTest::systemDataDirectories()
{
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    ScopedEnv dirs("XDG_DATA_DIRS", value);
    // ScopedEnv has put "-" into the variable by now, so the unset case removes it again before
    // the call.
    if (value == QLatin1String("-"))
        qunsetenv("XDG_DATA_DIRS");
    QCOMPARE(velmora::app::systemDataDirectories(), expected);
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::FileAssociationTest)
#include "file_association_test.moc"
