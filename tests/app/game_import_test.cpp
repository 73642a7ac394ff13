// File > Import > Data from Gp2 and the Misc page's game transfers inside the main window.
#include "support/app_fixture.h"

#include "game/device_region.h"
#include "game/exe_offsets.h"
#include "game/game_install.h"
#include "game/game_state_file.h"
#include "game/ui/misc_settings_page.h"
#include "sample/sample_installation.h"
#include "season/profile.h"
#include "season/season_file.h"
#include "season/ui/season_tree.h"
#include "season/ui/track_data_page.h"
#include "workflow/ui/import_dialog.h"

#include "support/gp2_exe_fixture.h"
#include "support/qt_test_group/qt_test_group.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace velmora::test {

class GameImportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commandsNeedTheGame_data();
    void commandsNeedTheGame();
    void handOverThenImport_data();
    void handOverThenImport();
    void newUnloadsTheDialog();
    void defaultThenExportWritesTheGameDefaults_data();
    void defaultThenExportWritesTheGameDefaults();
    void importStoresWhatTheControlsCannotShow();
    void unknownEditionTransferSaysSo();
    void transferErrors_data();
    void transferErrors();
};

namespace {

struct Game {
    QString dir;
    sample::SampleInstallation sample;
};

// Writes a sample game into a scratch directory and keeps the paths of its files. The game exists
// only on disk so far; tests that need odd contents change the files between this call and the
// start of the window.
Game writeGame(const AppFixture& app)
{
    Game game { app.scratch(QStringLiteral("gp2")), {} };
    game.sample = writeSampleInstallation(game.dir, sample::SampleInstallationOptions());
    return game;
}

app::MainWindow& startWithGame(AppFixture& app, const Game& game)
{
    // The game directory must be in the settings before start(), because the window looks at the
    // game while it starts.
    app.storeSetting(QStringLiteral("Gp2Path"), game.dir);
    return app.start();
}

workflow::ui::ImportDialog* importDialog(app::MainWindow& window)
{
    // Gives null when the window has no dialog, while a closed dialog that still exists is found.
    // The tests use this to tell an unloaded dialog from a hidden one.
    return window.findChild<workflow::ui::ImportDialog*>();
}

QPushButton* button(app::MainWindow& window, const char* name)
{
    window.miscSettingsPage(); // made when its tab is first shown
    return window.findChild<QPushButton*>(QLatin1String(name));
}

QByteArray bytesAt(const QByteArray& file, qint64 offset, qsizetype count)
{
    // mid() cuts off at the end of the file, so an offset that is too large gives a short result
    // and a failed comparison, not a read out of range.
    return file.mid(offset, count);
}

} // namespace

void GameImportTest::commandsNeedTheGame_data()
{
    QTest::addColumn<bool>("withGame");
    QTest::newRow("game directory") << true;
    QTest::newRow("none") << false;
}

void GameImportTest::commandsNeedTheGame()
{
    QFETCH(bool, withGame);
    AppFixture app;
    app::MainWindow& window = withGame ? startWithGame(app, writeGame(app)) : app.start();
    const QList<QObject*> entries { window.menuEntry(app::MenuEntry::ImportData),
        window.toolbarButton(app::ToolbarButton::Import), window.miscSettingsPage()->exportButton(),
        window.miscSettingsPage()->importButton() };
    for (QObject* entry : entries) {
        // allows() asks for the game condition alone, while open() in the next check gives the
        // overall answer. Here both must follow the game directory.
        QVERIFY2(window.gate().allows(entry, app::CommandGate::Game) == withGame, qPrintable(entry->objectName()));
        QCOMPARE(window.gate().open(entry), withGame);
    }
    // Default only fills in the controls, so it stays enabled even without a game.
    QVERIFY(window.miscSettingsPage()->defaultButton()->isEnabled());
}

void GameImportTest::handOverThenImport_data()
{
    QTest::addColumn<bool>("fromToolbar");
    QTest::newRow("mnuImport") << false;
    QTest::newRow("toolbar") << true;
}

void GameImportTest::handOverThenImport()
{
    QFETCH(bool, fromToolbar);
    AppFixture app;
    const Game game = writeGame(app);
    const QString named = app.scratch(QStringLiteral("named.vls"));
    // A copy of the program's own season file serves as the named document, so the original stays
    // as it is and the bytes can be compared after Save.
    writeFileBytes(named, readFileBytes(app.programDir().file(QStringLiteral("Mall.lda"))));
    app.storeSetting(QStringLiteral("Gp2Path"), game.dir);
    app::MainWindow& window = app.start(named);
    const QString title = window.windowTitle();

    // What is on screen but not yet in the working copy: slot 2 on the Track Data page, the Misc page.
    window.state().document.currentSlot = 2;
    season::SlotData edited;
    edited.name = QStringLiteral("Edited");
    window.trackDataPage()->setSlotData(edited);
    season::MiscSettings misc = window.miscSettingsPage()->settings();
    misc.year = 2005;
    // One character for each of the 35 aids, all off. This differs from the default string
    // expected after the import, so a page that was not refreshed would be noticed.
    misc.aids = QString(35, QLatin1Char('0'));
    window.miscSettingsPage()->setSettings(misc);

    if (fromToolbar)
        window.toolbarButton(app::ToolbarButton::Import)->trigger();
    else
        window.menuEntry(app::MenuEntry::ImportData)->trigger();

    // Both edits must be in the working copy before the dialog is used, as the import works on
    // that file. Without the hand-over, what was on screen would be missing from it.
    QCOMPARE(workingValue(window, "Track 2", "Name"), QStringLiteral("Edited"));
    QCOMPARE(workingValue(window, "Misc", "Year"), QStringLiteral("2005"));
    workflow::ui::ImportDialog* dialog = importDialog(window);
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->parentWidget(), &window);

    dialog->findChild<QCheckBox*>(QStringLiteral("chkSettings"))->setChecked(true);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdImport")), Qt::LeftButton);

    QVERIFY(app.messages.shown.isEmpty());
    QVERIFY(!dialog->isVisible());
    // The tree, the slot on screen and the Misc page show the working copy.
    QCOMPARE(window.seasonTree()->slotNode(1)->text(0), QStringLiteral("1. Autodromo Jose Carlos Pace"));
    // The page still shows slot 2, but with the imported track: the "Edited" name handed over
    // before has been replaced.
    QCOMPARE(window.trackDataPage()->slotData().name, QStringLiteral("Tanaka International Aida"));
    QCOMPARE(workingValue(window, "Misc", "Year"), QStringLiteral("1994"));
    QCOMPARE(window.miscSettingsPage()->settings().year, 1994);
    QCOMPARE(window.miscSettingsPage()->aidsString(), season::defaultAidsString());
    QCOMPARE(window.miscSettingsPage()->findChild<QScrollBar*>(QStringLiteral("hscWeight"))->value(), 1135);
    QCOMPARE(window.state().document.slotOccupied[15], true);
    QCOMPARE(window.statusPanel(2)->text(), QStringLiteral("Gp2 Version: UK English Version 1.0b"));
    QCOMPARE(window.windowTitle(), title);

    // The imported season is no longer the document: Save asks for a name and leaves it alone.
    const QByteArray document = readFileBytes(named);
    window.menuEntry(app::MenuEntry::Save)->trigger();
    // One request to the file dialog shows that Save asked for a name. The named file must keep
    // its bytes, although the window title still looks as before.
    QCOMPARE(app.dialogs.requests.size(), 1);
    QCOMPARE(readFileBytes(named), document);
}

void GameImportTest::newUnloadsTheDialog()
{
    AppFixture app;
    app::MainWindow& window = startWithGame(app, writeGame(app));
    window.menuEntry(app::MenuEntry::ImportData)->trigger();
    workflow::ui::ImportDialog* first = importDialog(window);
    QVERIFY(first != nullptr);
    // The box starts out ticked, so this click clears it. That gives the dialog a state by which
    // keeping it can be told from making it anew.
    QTest::mouseClick(first->findChild<QCheckBox*>(QStringLiteral("chkWare")), Qt::LeftButton);
    QTest::mouseClick(first->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);

    // Shown again within the same season: the same boxes.
    window.menuEntry(app::MenuEntry::ImportData)->trigger();
    QCOMPARE(importDialog(window), first);
    QVERIFY(!first->findChild<QCheckBox*>(QStringLiteral("chkWare"))->isChecked());
    // The dialog is modal, so it is closed before the next command is triggered.
    first->reject();

    window.menuEntry(app::MenuEntry::New)->trigger();
    // New has to destroy the dialog, not just hide it. The next import then makes another one,
    // with the box ticked again.
    QVERIFY(importDialog(window) == nullptr);
    window.menuEntry(app::MenuEntry::ImportData)->trigger();
    QVERIFY(importDialog(window) != nullptr);
    QVERIFY(importDialog(window)->findChild<QCheckBox*>(QStringLiteral("chkWare"))->isChecked());
}

void GameImportTest::defaultThenExportWritesTheGameDefaults_data()
{
    QTest::addColumn<bool>("ccFuel");
    QTest::newRow("fuel shown") << true;
    QTest::newRow("fuel hidden") << false;
}

void GameImportTest::defaultThenExportWritesTheGameDefaults()
{
    QFETCH(bool, ccFuel);
    AppFixture app;
    const Game game = writeGame(app);
    app::MainWindow& window = startWithGame(app, game);
    // These values differ from the defaults checked below, for example year 2050 against 1994 and
    // grip 500 against 198, so a default that was not written cannot pass by chance.
    season::MiscSettings odd;
    odd.year = 2050;
    odd.grip = 500;
    odd.qPower = 1200;
    odd.rPower = 1100;
    odd.saveLap = true;
    odd.noSpeedLimit = true;
    odd.zeroAsOne = false;
    odd.quick = 80;
    odd.cWeight = 2000;
    odd.weight = 2100;
    odd.pitSpeed = 120;
    odd.useTeamPower = true;
    odd.ccFuel = ccFuel;
    // 35 zeros are five levels of seven aids, and each level becomes one byte with its first aid
    // in bit 0. In the default string the fourth level is 0100111, which sets bits 1, 4, 5 and 6:
    // 2 + 16 + 32 + 64 = 114, or 0x72.
    odd.aids = QString(35, QLatin1Char('0'));
    window.miscSettingsPage()->setSettings(odd);
    window.SaveMiscData();

    QTest::mouseClick(button(window, "cmdDefaultSettings"), Qt::LeftButton);
    QCOMPARE(workingValue(window, "Misc", "Year"), QStringLiteral("2050")); // stored with the next save only
    // Default leaves the fuel choice as the user had it. Both rows check this, and the byte in the
    // exe must follow the same flag after the export.
    QCOMPARE(window.miscSettingsPage()->settings().ccFuel, ccFuel);
    QTest::mouseClick(button(window, "cmdExportSettings"), Qt::LeftButton);
    QVERIFY(app.messages.shown.isEmpty());

    const QByteArray exe = readFileBytes(game.sample.gp2Exe);
    const int v = 2;
    QCOMPARE(bytesAt(exe, game::GP2Info::Level(v), 4), QByteArray("1994"));
    QCOMPARE(game::readUInt16LE(exe, game::GP2Info::PGrip()), 198);
    QCOMPARE(game::readUInt16LE(exe, game::GP2Info::PQPower()), 790);
    QCOMPARE(game::readUInt16LE(exe, game::GP2Info::PRPower()), 780);
    QCOMPARE(game::readUInt16LE(exe, game::GP2Info::CWeight()), 1313);
    QCOMPARE(game::readUInt16LE(exe, game::GP2Info::PWeight()), 1313);
    QCOMPARE(bytesAt(exe, game::GP2Info::SaveLapTime(), 2), QByteArray("\x5C\x72")); // off
    QCOMPARE(bytesAt(exe, game::GP2Info::SaveLapTime2(), 2), QByteArray("\x72\x5C"));
    QCOMPARE(quint8(exe.at(game::GP2Info::NoPitSpeed())), quint8(116)); // limiter on
    QCOMPARE(game::readUInt32LE(exe, game::GP2Info::PitSpeed()), 16592u);
    QCOMPARE(quint8(exe.at(game::GP2Info::OneAsNull(v))), quint8(255));
    QCOMPARE(quint8(exe.at(game::GP2Info::UseTeam())), quint8(255));
    // 11111110111111011111101001110100001, seven aids a level, aid 0 in bit 0.
    QCOMPARE(bytesAt(exe, game::GP2Info::Help(), 5), QByteArray("\x7F\x7E\x7E\x72\x42"));
    QCOMPARE(quint8(exe.at(game::GP2Info::CCFuel())), quint8(ccFuel ? 235 : 116));
    const QByteArray state = readFileBytes(game.sample.stateFile);
    QCOMPARE(quint8(state.at(game::kQuickRaceOffset)), quint8(5));
    // Computing the checksum again must change nothing, which proves that the export renewed it
    // after writing the quick race byte.
    QCOMPARE(withGp2Checksum(state), state);
    // The export saves the page first: the year was still 2050 in the working copy after Default
    // and is 1994 only now.
    QCOMPARE(workingValue(window, "Misc", "Year"), QStringLiteral("1994"));
}

void GameImportTest::importStoresWhatTheControlsCannotShow()
{
    AppFixture app;
    const Game game = writeGame(app);
    // A weight of 300 is more than the scroll bar can show. The import must still store 300 in the
    // working copy, while the bar keeps its position.
    writeBytesAt(game.sample.gp2Exe, game::GP2Info::PWeight(), game::uint16LE(300));
    writeBytesAt(game.sample.gp2Exe, game::GP2Info::SaveLapTime(), QByteArray("\x64\x90"));
    writeBytesAt(game.sample.gp2Exe, game::GP2Info::SaveLapTime2(), QByteArray("\x90\x90"));
    writeBytesAt(game.sample.stateFile, game::kQuickRaceOffset, QByteArray(1, '\x21'));
    app::MainWindow& window = startWithGame(app, game);
    season::MiscSettings misc = window.miscSettingsPage()->settings();
    // Puts the bar at a known position, so that the 2000 found after the import shows it was left
    // alone.
    misc.weight = 2000;
    window.miscSettingsPage()->setSettings(misc);

    QTest::mouseClick(button(window, "cmdImportSettings"), Qt::LeftButton);

    QVERIFY(app.messages.shown.isEmpty());
    QCOMPARE(workingValue(window, "Player", "Weight"), QStringLiteral("300"));
    QCOMPARE(window.miscSettingsPage()->findChild<QScrollBar*>(QStringLiteral("hscWeight"))->value(), 2000);
    QVERIFY(window.miscSettingsPage()->findChild<QCheckBox*>(QStringLiteral("chkSave"))->isChecked());
    QCOMPARE(window.miscSettingsPage()->findChild<QScrollBar*>(QStringLiteral("hscQRace"))->value(), 33);
    QCOMPARE(window.miscSettingsPage()->findChild<QScrollBar*>(QStringLiteral("hscPRPower"))->value(), 740);
}

void GameImportTest::unknownEditionTransferSaysSo()
{
    AppFixture app;
    const Game game = writeGame(app);
    app::MainWindow& window = startWithGame(app, game);
    // Writing at an offset equal to the file's size appends one byte, so the exe no longer has the
    // length it had when the window started.
    writeBytesAt(game.sample.gp2Exe, QFileInfo(game.sample.gp2Exe).size(), QByteArray(1, '\0'));
    window.state().game.exeVersion = 0; // as a detection of the changed file left it
    // Read after the byte was appended, so the comparison at the end tells whether the export
    // itself touched the exe.
    const QByteArray exe = readFileBytes(game.sample.gp2Exe);
    season::MiscSettings misc = window.miscSettingsPage()->settings();
    misc.quick = 64;
    window.miscSettingsPage()->setSettings(misc);

    QTest::mouseClick(button(window, "cmdExportSettings"), Qt::LeftButton);

    QCOMPARE(app.messages.texts(),
        QStringList { QStringLiteral("The settings in gp2.exe were not transferred.\n") + game::unknownEditionText() });
    QVERIFY(readFileBytes(game.sample.gp2Exe) == exe);
    // Only the exe part is skipped. The quick race value goes to the state file all the same, so
    // the transfer must not stop at the unknown edition.
    QCOMPARE(quint8(readFileBytes(game.sample.stateFile).at(game::kQuickRaceOffset)), quint8(64));
}

void GameImportTest::transferErrors_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("source");
    QTest::newRow("export") << "cmdExportSettings"
                            << "cmdExportSettings_Click()";
    QTest::newRow("import") << "cmdImportSettings"
                            << "cmdImportSettings_Click()";
}

void GameImportTest::transferErrors()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, source);
    AppFixture app;
    const Game game = writeGame(app);
    app::MainWindow& window = startWithGame(app, game);
    // The exe is removed only after the start, when the game has already been accepted. The
    // buttons are therefore open and the transfer itself runs into the missing file.
    QVERIFY(QFile::remove(game.sample.gp2Exe));

    QTest::mouseClick(button(window, qPrintable(buttonName)), Qt::LeftButton);

    // Export and import must give the same error number and path. Only the source differs, naming
    // the button's own handler, which is why it is a column of the data.
    QCOMPARE(errorBoxes(app.messages),
        QStringList { QStringLiteral("Error Nr: 53\nError Desctiption: File not found: ") + game.sample.gp2Exe
            + QStringLiteral("\nError Source: ") + source });
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::GameImportTest)
#include "game_import_test.moc"
