// Run Gp2: a Linux program starts in its directory, a DOS program in DOSBox; the game's own
// gp2.exe follows the game directory.
#include "app/run_gp2.h"
#include "support/app_fixture.h"
#include "support/app_game.h"

#include "sample/sample_installation.h"
#include "support/dos_fixture.h"
#include "support/file_fixtures.h"
#include "support/qt_test_group/qt_test_group.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace velmora::test {

// Exercises starting the configured game program, first through the plain functions
// app::runGp2WorkingDirectory, app::followGameFolder and app::RunGp2, then through a whole main
// window built by AppFixture. A slot ending in _data fills the table for the slot of the same
// name, which Qt Test runs once per row. The window tests put settings and dialog answers in place
// before the step that uses them, then compare the stored setting with the window's state or tool
// tip. Programs are started without waiting, so the tests that start one poll for a file it
// writes.
class RunGp2Test : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void workingDirectory_data();
    void workingDirectory();
    void startsInThatDirectory();
    void followGameFolder_data();
    void followGameFolder();
    void theGameProgramFollowsTheGamePath();
    void aStaleGameDirectoryAtStartUpIsFollowed();
    void dosProgramProblemsAreTold_data();
    void dosProgramProblemsAreTold();
    void dosProgramStartsInDosBox();
};

// The expected directory keeps its closing slash, so "/gp2.exe" gives "/". A bare file name and an
// empty program both give an empty string.
void RunGp2Test::workingDirectory_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("directory");
    QTest::newRow("game directory") << "/games/GP2/gp2lap.exe"
                                    << "/games/GP2/";
    QTest::newRow("blanks") << "/home/me/Grand Prix 2/gp2.exe"
                            << "/home/me/Grand Prix 2/";
    QTest::newRow("root") << "/gp2.exe"
                          << "/";
    QTest::newRow("no directory") << "gp2.exe"
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
}

void RunGp2Test::workingDirectory()
{
    QFETCH(QString, program);
    QFETCH(QString, directory);
    QCOMPARE(app::runGp2WorkingDirectory(program), directory);
}

// The script writes to a relative file name, so the marker turns up in dir only if the process was
// started with dir as its working directory.
void RunGp2Test::startsInThatDirectory()
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("run game.sh"));
    writeFileBytes(script, "#!/bin/sh\npwd > started-in.txt\n");
    // Without the execute bit the system would refuse to start the script directly.
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    RecordingMessages messages;
    // A Linux program never needs DOSBox, whatever the DOS settings say.
    app::RunGp2(script, game::DosSettings { QStringLiteral("velmora-no-such-dosbox"), {}, {} }, dir.path(), messages);
    const QString marker = dir.filePath(QStringLiteral("started-in.txt"));
    // The shell creates the file before pwd has written to it, so the wait is for a size above
    // zero and not for mere existence.
    QTRY_VERIFY_WITH_TIMEOUT(QFile(marker).size() > 0, 10000);
    // pwd may print the path with symbolic links resolved, hence the canonical path; trimmed()
    // drops the newline.
    QCOMPARE(readFileBytes(marker).trimmed(), QFile::encodeName(QDir(dir.path()).canonicalPath()));
    // One that cannot be started is not examined.
    app::RunGp2(dir.filePath(QStringLiteral("missing.sh")), {}, dir.path(), messages);
    QVERIFY(messages.shown.isEmpty());
}

void RunGp2Test::followGameFolder_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("oldDir");
    QTest::addColumn<QString>("expected"); // the new directory is /games/new, which does not exist
    // An empty game directory joined with "/Gp2.exe" gives this program, so it counts as the old
    // game's own and moves to the new directory.
    QTest::newRow("start without a game") << "/Gp2.exe"
                                          << ""
                                          << "/games/new/Gp2.exe";
    QTest::newRow("the old game's") << "/games/old/gp2.exe"
                                    << "/games/old"
                                    << "/games/new/Gp2.exe";
    // This row also differs in the closing slash of the old directory, which must not spoil the
    // match.
    QTest::newRow("any letter case") << "/games/old/GP2.EXE"
                                     << "/games/old/"
                                     << "/games/new/Gp2.exe";
    QTest::newRow("another program of the game") << "/games/old/gp2lap.exe"
                                                 << "/games/old"
                                                 << "/games/old/gp2lap.exe";
    // The file name alone is not enough: only a gp2.exe directly in the old directory is followed,
    // so this one and the one in a subfolder below stay as they are.
    QTest::newRow("a gp2.exe elsewhere") << "/backup/gp2.exe"
                                         << "/games/old"
                                         << "/backup/gp2.exe";
    QTest::newRow("below the game") << "/games/old/copy/gp2.exe"
                                    << "/games/old"
                                    << "/games/old/copy/gp2.exe";
    QTest::newRow("none") << ""
                          << "/games/old"
                          << "";
}

void RunGp2Test::followGameFolder()
{
    QFETCH(QString, program);
    QFETCH(QString, oldDir);
    QFETCH(QString, expected);
    QCOMPARE(app::followGameFolder(program, oldDir, QStringLiteral("/games/new")), expected);
}

void RunGp2Test::theGameProgramFollowsTheGamePath()
{
    AppFixture app;
    app::MainWindow& window = app.start(); // no game directory: the user gives up
    QCOMPARE(app.setting(QStringLiteral("RunGp2")), QStringLiteral("/Gp2.exe"));

    const QString first = writeGame(app, QStringLiteral("first"));
    // The answer has to be queued before the trigger, because the folder is asked for while the
    // action runs.
    app.dialogs.folderAnswers << first;
    window.menuEntry(app::MenuEntry::GamePath)->trigger();
    QCOMPARE(window.state().gp2Dir, first);
    // With a real game folder the name is spelled gp2.exe, unlike the Gp2.exe expected for a
    // directory that does not exist.
    QCOMPARE(app.setting(QStringLiteral("RunGp2")), first + QStringLiteral("/gp2.exe"));
    QCOMPARE(window.state().runGp2Path, first + QStringLiteral("/gp2.exe"));
    QCOMPARE(window.toolbarPosition(18)->toolTip(), first + QStringLiteral("/gp2.exe"));

    // Cancelling the choice changes nothing.
    window.menuEntry(app::MenuEntry::GamePath)->trigger();
    QCOMPARE(app.setting(QStringLiteral("RunGp2")), first + QStringLiteral("/gp2.exe"));

    // A program the user chose stays when the game moves.
    const QString second = writeGame(app, QStringLiteral("second"));
    app.dialogs.openAnswers << first + QStringLiteral("/gp2lap.exe");
    window.menuEntry(app::MenuEntry::RunGp2Program)->trigger();
    app.dialogs.folderAnswers << second;
    window.menuEntry(app::MenuEntry::GamePath)->trigger();
    QCOMPARE(window.state().gp2Dir, second);
    // The game directory is now second, yet the program still points into first, since gp2lap.exe
    // is not the game's own gp2.exe.
    QCOMPARE(app.setting(QStringLiteral("RunGp2")), first + QStringLiteral("/gp2lap.exe"));
    QCOMPARE(window.state().runGp2Path, first + QStringLiteral("/gp2lap.exe"));
}

// Both settings must be stored before start(), which finds no game in the old directory and takes
// the queued folder instead. The stored GP2.EXE still counts as the old game's program despite its
// capitals.
void RunGp2Test::aStaleGameDirectoryAtStartUpIsFollowed()
{
    AppFixture app;
    const QString gone = app.scratch(QStringLiteral("gone"));
    app.storeSetting(QStringLiteral("Gp2Path"), gone);
    app.storeSetting(QStringLiteral("RunGp2"), gone + QStringLiteral("/GP2.EXE"));
    const QString game = writeGame(app, QStringLiteral("game"));
    app.dialogs.folderAnswers << game;
    app::MainWindow& window = app.start();
    QCOMPARE(window.state().gp2Dir, game);
    QCOMPARE(app.setting(QStringLiteral("RunGp2")), game + QStringLiteral("/gp2.exe"));
    QCOMPARE(window.toolbarPosition(18)->toolTip(), game + QStringLiteral("/gp2.exe"));
}

// The command "sh" exists on the system, so those rows get past the search for DOSBox and fail on
// the program itself.
void RunGp2Test::dosProgramProblemsAreTold_data()
{
    QTest::addColumn<QString>("program"); // below the game directory
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("word"); // of the message
    QTest::newRow("no DOSBox") << "gp2.exe"
                               << "velmora-no-such-dosbox"
                               << "\"velmora-no-such-dosbox\"";
    QTest::newRow("program missing") << "gp2lap.exe"
                                     << "sh"
                                     << "was not found";
    // The file exists, so the refusal comes from its name: "Grand Prix 2" has blanks and more than
    // the eight characters DOS allows.
    QTest::newRow("long name") << "Grand Prix 2.EXE"
                               << "sh"
                               << "cannot be reached from DOS";
    // The name fits DOS and the file exists; only its place outside the game directory makes it
    // unreachable.
    QTest::newRow("outside the game") << "../elsewhere/GP2.COM"
                                      << "sh"
                                      << "cannot be reached from DOS";
}

void RunGp2Test::dosProgramProblemsAreTold()
{
    QFETCH(QString, program);
    QFETCH(QString, command);
    QFETCH(QString, word);
    QTemporaryDir dir;
    const QString game = dir.filePath(QStringLiteral("gp2"));
    writeFileBytes(game + QStringLiteral("/gp2.exe"), "x");
    writeFileBytes(game + QStringLiteral("/Grand Prix 2.EXE"), "x");
    writeFileBytes(dir.filePath(QStringLiteral("elsewhere/GP2.COM")), "x");
    RecordingMessages messages;
    // cleanPath resolves the "..", so the last row passes dir/elsewhere/GP2.COM and not a path
    // that still begins with the game directory.
    app::RunGp2(
        QDir::cleanPath(game + QLatin1Char('/') + program), game::DosSettings { command, {}, {} }, game, messages);
    // A failed comparison leaves the test here, so first() below is never called on an empty list.
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY2(messages.shown.first().text.contains(word), qPrintable(messages.shown.first().text));
    QCOMPARE(messages.shown.first().icon, harnix::Messages::Icon::Critical);
}

void RunGp2Test::dosProgramStartsInDosBox()
{
    if (!dosboxInstalled())
        QSKIP("DOSBox is not installed (scripts/setup installs it)");
    DosSandbox dos;
    AppFixture app;
    const QString game = writeGame(app, QStringLiteral("game"));
    // No blank stands before ">", as ECHO would write it to the file and the exact comparison at
    // the end would fail. C:\DONE.TXT is looked for in the game directory, which therefore has to
    // be drive C.
    writeFileBytes(game + QStringLiteral("/rungame.bat"), "@ECHO OFF\r\nECHO started> C:\\DONE.TXT\r\n");
    app.storeSetting(QStringLiteral("Gp2Path"), game);
    app.storeSetting(QStringLiteral("RunGp2"), game + QStringLiteral("/rungame.bat"));
    app::MainWindow& window = app.start();
    window.toolbarButton(app::ToolbarButton::Gp2)->trigger();
    // Started without waiting for it: DOSBox runs on while the window goes on.
    const QString done = game + QStringLiteral("/DONE.TXT");
    QTRY_VERIFY_WITH_TIMEOUT(QFile(done).size() > 0, 60000);
    QCOMPARE(readFileBytes(done), QByteArray("started\r\n"));
    QVERIFY(app.messages.shown.isEmpty());
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::RunGp2Test)
#include "run_gp2_test.moc"
