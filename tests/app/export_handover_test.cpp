// File > Export > Data to Gp2 and the toolbar's "Export" inside the main window.
#include "support/app_fixture.h"
#include "support/qt_test_group/qt_test_group.h"

#include "game/ui/misc_settings_page.h"
#include "sample/sample_installation.h"
#include "season/profile.h"
#include "season/ui/track_data_page.h"
#include "workflow/ui/export_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace velmora::test {

// Follows an export from the window's commands to the written track file. The commands are open
// only when a game directory is stored; triggering one first brings the pages' edits into the
// working copy and then shows a dialog that belongs to the window. The tests store the path of a
// sample game before start, then look the dialog up among the window's children and operate its
// boxes directly. The last test covers how long the dialog lives: it is kept while the season
// stays open and replaced after New.
class ExportHandoverTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commandsNeedTheGame_data();
    void commandsNeedTheGame();
    void handOverThenExport_data();
    void handOverThenExport();
    void newUnloadsTheDialog();
};

namespace {

// A sample game of two tracks, with its state file, in the fixture's scratch folder.
QString writeTwoTrackGame(const AppFixture& app)
{
    QString dir = app.scratch(QStringLiteral("gp2"));
    sample::SampleInstallationOptions options;
    options.sampleTracks = 2;
    writeSampleInstallation(dir, options);
    return dir;
}

workflow::ui::ExportDialog* exportDialog(app::MainWindow& window)
{
    // Null when the window has no such dialog. A hidden one is still found, so null means that it
    // was really removed.
    return window.findChild<workflow::ui::ExportDialog*>();
}

} // namespace

void ExportHandoverTest::commandsNeedTheGame_data()
{
    QTest::addColumn<bool>("withGame");
    QTest::newRow("game directory") << true;
    QTest::newRow("none") << false;
}

void ExportHandoverTest::commandsNeedTheGame()
{
    QFETCH(bool, withGame);
    AppFixture app;
    // The path must be in the store before start; without it the window runs with no game
    // directory.
    if (withGame)
        app.storeSetting(QStringLiteral("Gp2Path"), writeTwoTrackGame(app));
    app::MainWindow& window = app.start();
    for (QObject* entry : { static_cast<QObject*>(window.menuEntry(app::MenuEntry::ExportData)),
             static_cast<QObject*>(window.toolbarButton(app::ToolbarButton::Export)) }) {
        // Asked once for the Game condition and once for the entry as a whole. Both must follow
        // the game directory, so no other condition may hold the commands back in a fresh window.
        QCOMPARE(window.gate().allows(entry, app::CommandGate::Game), withGame);
        QCOMPARE(window.gate().open(entry), withGame);
    }
}

void ExportHandoverTest::handOverThenExport_data()
{
    QTest::addColumn<bool>("fromToolbar");
    QTest::newRow("mnuExport") << false;
    QTest::newRow("toolbar") << true;
}

void ExportHandoverTest::handOverThenExport()
{
    QFETCH(bool, fromToolbar);
    AppFixture app;
    const QString gp2 = writeTwoTrackGame(app);
    app.storeSetting(QStringLiteral("Gp2Path"), gp2);
    app::MainWindow& window = app.start();
    // The label starts without a version, so the version compared at the end must have been filled
    // in after this point.
    window.statusPanel(2)->setText(QStringLiteral("Gp2 Version:"));

    // What is on screen but not yet in the working copy: slot 2 on the Track Data page, the Misc page.
    app::AppState& state = window.state();
    state.document.currentSlot = 2;
    // Slots count from 1 but this array from 0, so slot 2 is index 1. The dialog's boxes count
    // from 0 as well: chkTrack_1 is slot 2.
    state.document.slotOccupied[1] = true;
    season::SlotData edited;
    edited.path = gp2 + QStringLiteral("/tracks/sample01.dat");
    edited.name = QStringLiteral("Edited");
    edited.laps = QStringLiteral("33");
    window.trackDataPage()->setSlotData(edited);
    // The page's own settings with one field changed, so that the others keep their values.
    season::MiscSettings misc = window.miscSettingsPage()->settings();
    misc.year = 2005;
    window.miscSettingsPage()->setSettings(misc);

    if (fromToolbar)
        window.toolbarButton(app::ToolbarButton::Export)->trigger();
    else
        window.menuEntry(app::MenuEntry::ExportData)->trigger();

    // The trigger alone must have stored both pages; nothing has been exported yet.
    QCOMPARE(workingValue(window, "Track 2", "Name"), QStringLiteral("Edited"));
    QCOMPARE(workingValue(window, "Misc", "Year"), QStringLiteral("2005"));
    workflow::ui::ExportDialog* dialog = exportDialog(window);
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->isVisible());
    // Because the dialog is not modal, trigger() has returned with it still open, and the test can
    // start the export itself.
    QVERIFY(!dialog->isModal());
    QCOMPARE(dialog->parentWidget(), &window);
    QVERIFY(dialog->findChild<QCheckBox*>(QStringLiteral("chkTrack_1"))->isChecked());
    QVERIFY(!dialog->findChild<QCheckBox*>(QStringLiteral("chkTrack_0"))->isChecked());

    dialog->exportToGame();
    QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.texts().join(QLatin1Char('|'))));
    QVERIFY(!dialog->isVisible());
    // Slot 2 ends up in f1ct02.dat, byte for byte equal to the track file set on the page.
    QCOMPARE(readFileBytes(gp2 + QStringLiteral("/Circuits/f1ct02.dat")), readFileBytes(edited.path));
    QCOMPARE(window.statusPanel(2)->text(), QStringLiteral("Gp2 Version: UK English Version 1.0b"));
}

void ExportHandoverTest::newUnloadsTheDialog()
{
    AppFixture app;
    app.storeSetting(QStringLiteral("Gp2Path"), writeTwoTrackGame(app));
    app::MainWindow& window = app.start();
    window.menuEntry(app::MenuEntry::ExportData)->trigger();
    workflow::ui::ExportDialog* first = exportDialog(window);
    QVERIFY(first != nullptr);
    // This box serves as a marker of the dialog's state: it must survive hiding and be unchecked
    // again after New.
    first->findChild<QCheckBox*>(QStringLiteral("chkWare"))->setChecked(true);
    first->hide();

    // Shown again within the same season: the same boxes.
    window.menuEntry(app::MenuEntry::ExportData)->trigger();
    QCOMPARE(exportDialog(window), first);
    QVERIFY(first->findChild<QCheckBox*>(QStringLiteral("chkWare"))->isChecked());

    window.menuEntry(app::MenuEntry::New)->trigger();
    // The dialog must be gone as soon as the command returns. The pointer in first is dead from
    // here on, so the dialog is looked up again below.
    QVERIFY(exportDialog(window) == nullptr);
    window.menuEntry(app::MenuEntry::ExportData)->trigger();
    QVERIFY(exportDialog(window) != nullptr);
    QVERIFY(!exportDialog(window)->findChild<QCheckBox*>(QStringLiteral("chkWare"))->isChecked());
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::ExportHandoverTest)
#include "export_handover_test.moc"
