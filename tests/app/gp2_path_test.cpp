// Edit > Gp2 Path... and the game directory of the start-up: choosing, refusing, the edition shown.
#include "support/app_fixture.h"
#include "support/app_game.h"

#include "game/game_install.h"
#include "game/ui/misc_settings_page.h"
#include "sample/sample_installation.h"
#include "support/gp2_exe_fixture.h"
#include "support/qt_test_group/qt_test_group.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace velmora::test {

// Drives the Gp2 path command and the start-up prompt through a real main window, with the replies
// to folder dialogs and message boxes queued in advance. Each test builds its own AppFixture,
// fills dialogs.folderAnswers and messages.answers, and then starts the window or triggers the
// menu entry. The outcome is read from the window state, the stored Gp2Path setting, the status
// panels and the set of allowed game commands. Settings and answers meant for the start-up have to
// be in place before app.start(), because a start without a stored directory already asks for a
// folder.
class Gp2PathTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cancelKeepsTheDirectory();
    void folderWithoutGp2ExeAsksAgain();
    void goodFolderOpensTheGameCommands_data();
    void goodFolderOpensTheGameCommands();
    void unknownSizeIsReported();
    void startUpAsksWhenNoneIsStored();
};

namespace {

// Expected value for gameCommandsAllowed(): nine equal flags, so a comparison fails if one command
// differs and also if the number of commands changes.
QList<bool> all(bool value)
{
    // The parentheses select the size-and-value constructor; braces would be read as a list of
    // elements.
    return QList<bool>(9, value);
}

void chooseGp2Path(app::MainWindow& window)
{
    QAction* entry = window.menuEntry(app::MenuEntry::GamePath);
    // A failed QVERIFY returns from this helper only; the calling test goes on with its next line.
    QVERIFY(entry->isEnabled());
    entry->trigger();
}

} // namespace

void Gp2PathTest::cancelKeepsTheDirectory()
{
    AppFixture app;
    const QString game = writeGame(app, QStringLiteral("game"));
    // With a directory stored before the start nothing is asked, so the single folder title found
    // below belongs to the menu command.
    app.storeSetting(QStringLiteral("Gp2Path"), game);
    app::MainWindow& window = app.start();
    QCOMPARE(window.state().gp2Dir, game);

    // No folder answer is queued, which makes the dialog end as cancelled.
    chooseGp2Path(window);
    QCOMPARE(app.dialogs.folderTitles, QStringList { QStringLiteral("Select Gp2 Location") });
    QCOMPARE(window.state().gp2Dir, game);
    QCOMPARE(window.state().game.exeVersion, 2);
    QCOMPARE(app.setting(QStringLiteral("Gp2Path")), game);
    QCOMPARE(window.statusPanel(3)->text(), QStringLiteral("Gp2 Directory: ") + game);
    QCOMPARE(gameCommandsAllowed(window), all(true));
    QVERIFY(app.messages.shown.isEmpty());
}

void Gp2PathTest::folderWithoutGp2ExeAsksAgain()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    // The start-up has already asked for a folder, as none is stored; its title is removed so that
    // only the command's dialogs are counted.
    app.dialogs.folderTitles.clear();
    const QString empty = app.scratch(QStringLiteral("empty"));
    QDir().mkpath(empty);
    app.dialogs.folderAnswers << empty << empty;
    // Retry leads from the first box to a second folder dialog, and Cancel ends the round after
    // the second box: two dialogs, two boxes.
    app.messages.answers << harnix::Messages::Answer::Retry << harnix::Messages::Answer::Cancel;

    chooseGp2Path(window);
    QCOMPARE(app.dialogs.folderTitles.size(), 2);
    QCOMPARE(app.messages.texts(), QStringList(2, QStringLiteral("Gp2.exe not found!\n") + empty));
    QCOMPARE(app.messages.shown.first().icon, harnix::Messages::Icon::Critical);
    QCOMPARE(app.messages.shown.first().buttons, harnix::Messages::Buttons::RetryCancel);
    QCOMPARE(app.messages.shown.first().title, QStringLiteral("Gp2 Velmora"));
    // Nothing was stored before, so a refused folder has to leave both the state and the setting
    // empty.
    QCOMPARE(window.state().gp2Dir, QString());
    QCOMPARE(app.setting(QStringLiteral("Gp2Path")), QString());
    QCOMPARE(window.statusPanel(3)->text(), QStringLiteral("Gp2 Directory:"));
    QCOMPARE(gameCommandsAllowed(window), all(false));
}

void Gp2PathTest::goodFolderOpensTheGameCommands_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<QString>("panel");
    QTest::newRow("American") << 1 << "Gp2 Version: American Version 1.0b";
    QTest::newRow("UK English") << 2 << "Gp2 Version: UK English Version 1.0b";
    QTest::newRow("German") << 7 << "Gp2 Version: German Version 1.0b";
}

void Gp2PathTest::goodFolderOpensTheGameCommands()
{
    QFETCH(int, edition);
    QFETCH(QString, panel);
    AppFixture app;
    app::MainWindow& window = app.start();
    QCOMPARE(gameCommandsAllowed(window), all(false));
    const QString empty = app.scratch(QStringLiteral("empty"));
    QDir().mkpath(empty);
    // The edition number decides which executable is written, and the same number has to come back
    // as exeVersion.
    const QString game = writeGame(app, QStringLiteral("game"), edition);
    // A wrong folder first, then the right one.
    app.dialogs.folderAnswers << empty << game;
    // One answer is enough: the second folder is accepted without a box.
    app.messages.answers << harnix::Messages::Answer::Retry;

    chooseGp2Path(window);
    QCOMPARE(app.messages.texts().size(), 1);
    QVERIFY(app.messages.texts().first().startsWith(QStringLiteral("Gp2.exe not found!\n")));
    QCOMPARE(window.state().gp2Dir, game);
    QCOMPARE(window.state().game.exeVersion, edition);
    QCOMPARE(app.setting(QStringLiteral("Gp2Path")), game);
    QCOMPARE(window.statusPanel(3)->text(), QStringLiteral("Gp2 Directory: ") + game);
    QCOMPARE(window.statusPanel(2)->text(), panel);
    QCOMPARE(gameCommandsAllowed(window), all(true));
}

void Gp2PathTest::unknownSizeIsReported()
{
    AppFixture app;
    const QString known = writeGame(app, QStringLiteral("known"));
    // Starting with a known edition gives panel 2 a text, so that it can be seen to stay after the
    // odd folder is chosen.
    app.storeSetting(QStringLiteral("Gp2Path"), known);
    app::MainWindow& window = app.start();
    QCOMPARE(window.statusPanel(2)->text(), QStringLiteral("Gp2 Version: UK English Version 1.0b"));

    const QString odd = app.scratch(QStringLiteral("odd"));
    QDir().mkpath(odd);
    writeSizedFile(odd + QStringLiteral("/GP2.EXE"), 5707114); // one byte more than the German edition
    app.dialogs.folderAnswers << odd;
    chooseGp2Path(window);

    QCOMPARE(app.messages.texts(),
        QStringList { QStringLiteral("Velmora was not able to check your Gp2 Version.\n"
                                     "You may have to reinstall Gp2 to make this program work.") });
    QCOMPARE(app.messages.shown.first().icon, harnix::Messages::Icon::Information);
    // 0 means that the edition was not recognised, so the state and the text of panel 2 differ
    // from here on.
    QCOMPARE(window.state().game.exeVersion, 0);
    // The folder holds a gp2.exe, so it is taken; the edition panel stays as it was.
    QCOMPARE(window.state().gp2Dir, odd);
    QCOMPARE(app.setting(QStringLiteral("Gp2Path")), odd);
    QCOMPARE(window.statusPanel(2)->text(), QStringLiteral("Gp2 Version: UK English Version 1.0b"));
}

void Gp2PathTest::startUpAsksWhenNoneIsStored()
{
    AppFixture app;
    const QString game = writeGame(app, QStringLiteral("game"));
    // Queued before start(), since the prompt appears while the window is starting.
    app.dialogs.folderAnswers << game;
    app::MainWindow& window = app.start();

    QCOMPARE(app.dialogs.folderTitles, QStringList { QStringLiteral("Select Gp2 Location") });
    QCOMPARE(window.state().gp2Dir, game);
    QCOMPARE(app.setting(QStringLiteral("Gp2Path")), game);
    QCOMPARE(window.statusPanel(2)->text(), QStringLiteral("Gp2 Version: UK English Version 1.0b"));
    QCOMPARE(window.statusPanel(3)->text(), QStringLiteral("Gp2 Directory: ") + game);
    QCOMPARE(gameCommandsAllowed(window), all(true));
    // The "Run Gp2" program defaults to the chosen game.
    QCOMPARE(app.setting(QStringLiteral("RunGp2")), game + QStringLiteral("/gp2.exe"));
    QVERIFY(app.messages.shown.isEmpty());
}

} // namespace velmora::test

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
VELMORA_QTEST_MAIN(velmora::test::Gp2PathTest)
#include "gp2_path_test.moc"
