// The first start without a GP2 folder: the welcome, its two ways to a game folder, and closing it.
#include "support/app_fixture.h"
#include "support/app_game.h"
#include "support/qt_test_group/qt_test_group.h"
#include "support/window_title.h"

#include "app/welcome_dialog.h"
#include "game/game_paths.h"
#include "game/ui/misc_settings_page.h"
#include "sample/sample_installation.h"
#include "season/profile.h"
#include "season/ui/season_tree.h"
#include "season/ui/track_data_page.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace velmora::test {

// Drives the program's start through AppFixture and checks what the welcome leads to in the window
// state, the stored settings, the status panels and the files on disk. Two tests use a bare
// WelcomeDialog. Most of the others set an answer with answerWith and then call app.start(),
// during which the welcome comes up and the answer runs, so the answer has to be in place first.
// Tests that need something in the sample folder beforehand call app.build() to learn the data
// folder, write there, and only then start.
class WelcomeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theDialogSaysWhatTheProgramIsFor();
    void eachButtonPicksItsWay_data();
    void eachButtonPicksItsWay();
    void chooseFolderOpensThePickerInTheHomeFolder();
    void theSampleBecomesTheGameFolder();
    void theSampleSeasonOpensAtOnce_data();
    void theSampleSeasonOpensAtOnce();
    void closingStartsWithoutAGame();
    void onlyWhileNoGameFolderIsSet_data();
    void onlyWhileNoGameFolderIsSet();
    void anEarlierSampleIsUsedAgain();
    void aFolderOfOtherFilesIsNeverWrittenInto();
};

namespace {

// The welcome answered by a click on one of its buttons, as the user would, once it is up.
void answerWith(AppFixture& app, app::WelcomeChoice choice)
{
    // The choice is captured by value because the lambda runs later, inside app.start(), when this
    // function's parameters are gone.
    app.welcome = [choice](app::WelcomeDialog& dialog) {
        dialog.show();
        if (choice == app::WelcomeChoice::ChooseFolder)
            QTest::mouseClick(dialog.chooseFolderButton(), Qt::LeftButton);
        else if (choice == app::WelcomeChoice::SampleInstallation)
            QTest::mouseClick(dialog.sampleButton(), Qt::LeftButton);
        else
            dialog.close();
    };
}

// The path follows from the window's data folder, so a window must be built before it can be asked
// for. Asking does not create the folder: two tests use this path to check that nothing is there.
QString sampleFolder(app::MainWindow& window)
{
    return app::sampleInstallationFolder(window.state().dataDir);
}

} // namespace

void WelcomeTest::theDialogSaysWhatTheProgramIsFor()
{
    app::WelcomeDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("frmWelcome"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Welcome to Gp2 Velmora"));
    const auto* text = dialog.findChild<QLabel*>(QStringLiteral("lblWelcome"));
    QVERIFY(text != nullptr);
    // The label holds rich text and text() returns its markup, so the menu path is looked for with
    // its escaped "&gt;". The words double as the failure message, which tells which of them is
    // missing.
    for (const char* words : { "Grand Prix 2", "gp2.exe", "sample installation", "Edit &gt; Gp2 Path" })
        QVERIFY2(text->text().contains(QLatin1String(words)), words);
    // The ampersand marking the access key is taken out of the copy text() returns, so the check
    // holds whichever letter carries it.
    QCOMPARE(dialog.chooseFolderButton()->text().remove(QLatin1Char('&')), QStringLiteral("Choose your GP2 folder…"));
    QCOMPARE(dialog.sampleButton()->text().remove(QLatin1Char('&')), QStringLiteral("Try the sample installation"));
    QCOMPARE(dialog.chooseFolderButton()->objectName(), QStringLiteral("cmdChooseFolder"));
    QCOMPARE(dialog.sampleButton()->objectName(), QStringLiteral("cmdSample"));
    // Being the default, this button is the one Enter presses. The choice stays None until a
    // button is used.
    QVERIFY(dialog.chooseFolderButton()->isDefault());
    QVERIFY(dialog.choice() == app::WelcomeChoice::None);
}

void WelcomeTest::eachButtonPicksItsWay_data()
{
    // The enum values travel as int, so these columns need no metatype declaration.
    QTest::addColumn<int>("press"); // 0 close, 1 choose, 2 sample
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("result");
    QTest::newRow("choose") << 1 << int(app::WelcomeChoice::ChooseFolder) << int(QDialog::Accepted);
    QTest::newRow("sample") << 2 << int(app::WelcomeChoice::SampleInstallation) << int(QDialog::Accepted);
    // Closing must be told apart twice: the result is Rejected and the choice is still None.
    QTest::newRow("closed") << 0 << int(app::WelcomeChoice::None) << int(QDialog::Rejected);
}

void WelcomeTest::eachButtonPicksItsWay()
{
    QFETCH(int, press);
    QFETCH(int, choice);
    QFETCH(int, result);
    app::WelcomeDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Row 0 presses neither button but Escape, which QDialog turns into reject().
    if (press == 1)
        QTest::mouseClick(dialog.chooseFolderButton(), Qt::LeftButton);
    else if (press == 2)
        QTest::mouseClick(dialog.sampleButton(), Qt::LeftButton);
    else
        QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(int(dialog.choice()), choice);
    QCOMPARE(dialog.result(), result);
    QVERIFY(!dialog.isVisible());
}

void WelcomeTest::chooseFolderOpensThePickerInTheHomeFolder()
{
    AppFixture app;
    // The game folder is made before the start, because the picker returns it while start() is
    // still running.
    const QString game = writeGame(app, QStringLiteral("game"));
    answerWith(app, app::WelcomeChoice::ChooseFolder);
    app.dialogs.folderAnswers << game;
    app::MainWindow& window = app.start();

    QCOMPARE(app.welcomesShown, 1);
    // Comparing the whole list also proves that the picker opened exactly once.
    QCOMPARE(app.dialogs.folderTitles, QStringList { QStringLiteral("Select Gp2 Location") });
    QCOMPARE(app.dialogs.folderStartDirs, QStringList { QDir::homePath() });
    // The check above can tell home from the working folder only if the two differ, so a run from
    // the home folder fails here instead of passing for the wrong reason.
    QVERIFY(app.dialogs.folderStartDirs.first() != QDir::currentPath());
    QCOMPARE(window.state().gp2Dir, game);
    QCOMPARE(app.setting(QStringLiteral("Gp2Path")), game);
    QCOMPARE(window.state().game.exeVersion, 2);
    QCOMPARE(window.statusPanel(3)->text(), QStringLiteral("Gp2 Directory: ") + game);
    // One flag for each game command: the comparison fixes their number at nine as well as their
    // state.
    QCOMPARE(gameCommandsAllowed(window), QList<bool>(9, true));
    // Choosing a folder of one's own must not leave a sample behind in the data folder.
    QVERIFY(!QFileInfo::exists(sampleFolder(window)));
}

void WelcomeTest::theSampleBecomesTheGameFolder()
{
    AppFixture app;
    answerWith(app, app::WelcomeChoice::SampleInstallation);
    app::MainWindow& window = app.start();
    const QString sample = sampleFolder(window);

    QCOMPARE(app.welcomesShown, 1);
    QVERIFY(app.dialogs.folderTitles.isEmpty()); // no folder picker
    QVERIFY(sample::isSampleInstallation(sample));
    // The added slash makes this a real "inside" test: with a data folder /d/app, a neighbour such
    // as /d/app2/x would pass a plain prefix check but fails this one.
    QVERIFY(sample.startsWith(window.state().dataDir + QLatin1Char('/')));
    // Taken as a chosen folder is: stored, shown, the game commands open, the edition told.
    QCOMPARE(window.state().gp2Dir, sample);
    QCOMPARE(app.setting(QStringLiteral("Gp2Path")), sample);
    QCOMPARE(window.statusPanel(3)->text(), QStringLiteral("Gp2 Directory: ") + sample);
    QCOMPARE(window.statusPanel(2)->text(), QStringLiteral("Gp2 Version: UK English Version 1.0b"));
    QCOMPARE(window.state().game.exeVersion, 2);
    QCOMPARE(gameCommandsAllowed(window), QList<bool>(9, true));
    QCOMPARE(app.setting(QStringLiteral("RunGp2")), game::resolveGamePath(sample, QStringLiteral("gp2.exe")));
    // Its tracks are in the file manager, enough for a random season.
    const QString tracks = sample + QStringLiteral("/tracks/");
    // The trailing slash belongs to the value, both in the setting and in the window's current
    // folder.
    QCOMPARE(app.setting(QStringLiteral("TrackPath")), tracks);
    QCOMPARE(window.state().currentDir, tracks);
    QVERIFY(window.menuEntry(app::MenuEntry::RandomSeason)->isEnabled());
    QVERIFY(app.messages.shown.isEmpty());
}

void WelcomeTest::theSampleSeasonOpensAtOnce_data()
{
    QTest::addColumn<QString>("before"); // what the data folder holds: "", "old sample", "changed season"
    QTest::addColumn<QString>("slot1");
    // With nothing prepared, neither set-up branch of the test runs and the start itself has to
    // write the sample.
    QTest::newRow("a first try") << ""
                                 << "Northfield Ring";
    // A sample written before it had a season gets one, of the circuits it holds.
    QTest::newRow("an earlier sample without one") << "old sample"
                                                   << "Autodromo Jose Carlos Pace";
    // Here slot1 is also the input: the test writes this name into the season before the start and
    // expects to see it again.
    QTest::newRow("a season the user changed") << "changed season"
                                               << "My Own Ring";
}

void WelcomeTest::theSampleSeasonOpensAtOnce()
{
    QFETCH(QString, before);
    QFETCH(QString, slot1);
    AppFixture app;
    // build() gives the window, and with it the data folder, before the start, so the sample can
    // be prepared before the welcome is answered.
    const QString sample = sampleFolder(app.build());
    const QString season = sample::sampleSeasonPath(sample);
    if (before == QLatin1String("old sample")) {
        sample::SampleInstallationOptions options;
        options.withSeason = false;
        writeSampleInstallation(sample, options);
    } else if (before == QLatin1String("changed season")) {
        writeSampleInstallation(sample, sample::SampleInstallationOptions {});
        // Only the name in the "Track 1" section is changed; the other slots stay as the sample
        // wrote them.
        QVERIFY(season::SaveIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), slot1, season));
    }
    // Taken before the start. The other rows leave it empty, which skips the byte comparison
    // further down.
    const QByteArray kept = before == QLatin1String("changed season") ? readFileBytes(season) : QByteArray();

    answerWith(app, app::WelcomeChoice::SampleInstallation);
    app::MainWindow& window = app.start();
    QVERIFY(app.messages.shown.isEmpty());
    // Byte for byte, so even a rewrite with equal values but another layout would count as
    // touching the user's season.
    if (!kept.isEmpty())
        QCOMPARE(readFileBytes(season), kept);

    // Opened as File > Open opens a season: named in the title, in the recent files, unchanged.
    QCOMPARE(window.state().document.documentPath(), season);
    QCOMPARE(shownTitle(window), QStringLiteral("Gp2 Velmora v1.6 [Sample Season.vls]"));
    QCOMPARE(app.recent(0), season);
    QVERIFY(!window.hasUnsavedChanges());

    // A track in every slot, and no hint that the season is empty.
    season::ui::SeasonTree* tree = window.seasonTree();
    for (int slot = 1; slot <= 16; ++slot) {
        QTreeWidgetItem* node = tree->slotNode(slot);
        QVERIFY2(tree->node(season::ui::SeasonTree::slotKey(slot) + QStringLiteral("-Track")) != nullptr,
            qPrintable(node->text(0)));
        // The node is compared with the name in the window's own season, so an empty name on both
        // sides would match; the next check rules that out.
        QCOMPARE(node->text(0), season::ui::SeasonTree::occupiedSlotText(slot, slotValue(window, slot, "Name")));
        QVERIFY(!slotValue(window, slot, "Name").isEmpty());
    }
    // A fixed text, independent of occupiedSlotText: the first row expects "1. Northfield Ring".
    QCOMPARE(tree->slotNode(1)->text(0), QStringLiteral("1. ") + slot1);
    QVERIFY(tree->emptySeasonLabel()->isHidden());

    // Slot 1 on the Track Data page, ready to edit; looking at it changes nothing.
    showSlot(window, 1);
    QVERIFY(window.trackDataPage()->isEnabled());
    QCOMPARE(trackDataBox(window, "txtName")->text(), slot1);
    QCOMPARE(trackDataBox(window, "txtPath")->text(), slotValue(window, 1, "TPath"));
    // The comparison above would also accept a path that leads nowhere; this one asks for a real
    // file on disk.
    QVERIFY(QFileInfo(trackDataBox(window, "txtPath")->text()).isFile());
    // Selecting the root leaves the slot again. If showing or leaving it wrote the boxes back as
    // an edit, the unsaved flag and the title would tell.
    window.selectRoot();
    QVERIFY(!window.hasUnsavedChanges());
    QCOMPARE(shownTitle(window), QStringLiteral("Gp2 Velmora v1.6 [Sample Season.vls]"));
}

void WelcomeTest::closingStartsWithoutAGame()
{
    QTemporaryDir home;
    // HOME is redirected before the application starts, as QDir::homePath() reads it on Unix.
    // Declared after the temporary folder, it is put back before that folder is deleted.
    const ScopedEnv homeEnv("HOME", home.path());
    AppFixture app;
    answerWith(app, app::WelcomeChoice::None);
    app::MainWindow& window = app.start();

    QCOMPARE(app.welcomesShown, 1);
    QVERIFY(app.dialogs.folderTitles.isEmpty());
    QCOMPARE(window.state().gp2Dir, QString());
    QCOMPARE(app.setting(QStringLiteral("Gp2Path")), QString());
    // Without a folder the text ends at the colon, with no space after it, unlike the filled
    // panel.
    QCOMPARE(window.statusPanel(3)->text(), QStringLiteral("Gp2 Directory:"));
    QCOMPARE(gameCommandsAllowed(window), QList<bool>(9, false));
    QVERIFY(!QFileInfo::exists(sampleFolder(window)));
    QVERIFY(app.messages.shown.isEmpty());
    QVERIFY(window.isVisible());
    // Nothing to show from a game: the file manager starts in the user's home, not the program's folder.
    QCOMPARE(window.state().currentDir, home.path() + QLatin1Char('/'));
    QVERIFY(window.state().document.isUntitled());
}

void WelcomeTest::onlyWhileNoGameFolderIsSet_data()
{
    QTest::addColumn<QString>("stored"); // "game": a folder with gp2.exe; "empty": one without
    QTest::addColumn<int>("welcomes");
    QTest::addColumn<int>("pickers");
    // The test sets no answer and queues no folder, so this row expects the fixture's default to
    // go on to the picker, which then yields nothing.
    QTest::newRow("none stored") << "" << 1 << 1;
    QTest::newRow("a good folder") << "game" << 0 << 0;
    // A stored folder, even an unusable one, skips the welcome and leads straight to the picker.
    QTest::newRow("a folder without gp2.exe") << "empty" << 0 << 1;
}

void WelcomeTest::onlyWhileNoGameFolderIsSet()
{
    QFETCH(QString, stored);
    QFETCH(int, welcomes);
    QFETCH(int, pickers);
    AppFixture app;
    if (stored == QLatin1String("game"))
        app.storeSetting(QStringLiteral("Gp2Path"), writeGame(app, stored));
    if (stored == QLatin1String("empty")) {
        // The folder must really exist, so that the row is about a missing gp2.exe and not about a
        // missing folder.
        QDir().mkpath(app.scratch(stored));
        app.storeSetting(QStringLiteral("Gp2Path"), app.scratch(stored));
    }
    app.start();
    QCOMPARE(app.welcomesShown, welcomes);
    QCOMPARE(app.dialogs.folderTitles.size(), pickers);

    // Giving up leaves no folder: the next start welcomes again; a kept folder does not.
    app.start();
    // The counter runs on over both starts: 1 * 2 = 2 with none stored, 0 for the other two rows.
    QCOMPARE(app.welcomesShown, welcomes * 2);
}

void WelcomeTest::anEarlierSampleIsUsedAgain()
{
    AppFixture app;
    app::MainWindow& first = app.build();
    const QString sample = sampleFolder(first);
    // A German one, so that a rewrite (UK English) would show.
    sample::SampleInstallationOptions options;
    options.edition = 7;
    writeSampleInstallation(sample, options);
    const QString exported = sample + QStringLiteral("/exported.txt");
    // A file the sample does not write itself; it would be lost if the folder were cleared and
    // filled anew.
    writeFileBytes(exported, "kept");

    answerWith(app, app::WelcomeChoice::SampleInstallation);
    app::MainWindow& window = app.start();
    QCOMPARE(window.state().gp2Dir, sample);
    // Edition 7 is read back from the files already there; a freshly written sample reports 2.
    QCOMPARE(window.state().game.exeVersion, 7);
    QCOMPARE(readFileBytes(exported), QByteArray("kept"));
    QVERIFY(app.messages.shown.isEmpty());
}

void WelcomeTest::aFolderOfOtherFilesIsNeverWrittenInto()
{
    AppFixture app;
    app::MainWindow& first = app.build();
    const QString sample = sampleFolder(first);
    // The folder exists but holds no sample, only a file of the user's, so it may be neither
    // reused nor filled.
    writeFileBytes(sample + QStringLiteral("/mine.txt"), "someone's file");

    answerWith(app, app::WelcomeChoice::SampleInstallation);
    app::MainWindow& window = app.start();
    const QStringList errors = errorBoxes(app.messages);
    QCOMPARE(errors.size(), 1);
    // The number opens the message and the source closes it; the folder's path has to appear in
    // the text so the user knows which one is meant.
    QVERIFY(errors.first().startsWith(QStringLiteral("Error Nr: 75\n")));
    QVERIFY(errors.first().contains(sample));
    QVERIFY(errors.first().endsWith(QStringLiteral("Error Source: cmdSample_Click()")));
    // The full listing must be this one name, so a sample broken off halfway would show too.
    QCOMPARE(QDir(sample).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList { "mine.txt" });
    // The failed sample leaves the same state as closing the welcome: no folder in the window,
    // none stored, and the game commands shut.
    QCOMPARE(window.state().gp2Dir, QString());
    QCOMPARE(app.setting(QStringLiteral("Gp2Path")), QString());
    QCOMPARE(gameCommandsAllowed(window), QList<bool>(9, false));
}

} // namespace velmora::test

// The Q_OBJECT class is defined in this .cpp, so its moc output is included below, after the
// definition.
VELMORA_QTEST_MAIN(velmora::test::WelcomeTest)
#include "welcome_test.moc"
