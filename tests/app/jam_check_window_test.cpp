// Jam Check from the main window: the four entries, which track each takes, the game directory
// they need, and the report of a track whose jam list cannot be read.
#include "support/app_fixture.h"
#include "support/file_list_helpers.h"

#include "app/jam_check_hookup.h"
#include "sample/sample_installation.h"
#include "season/ui/season_tree.h"
#include "season/ui/track_data_page.h"
#include "support/jam_list_fixture.h"
#include "support/qt_test_group/qt_test_group.h"
#include "support/track_file_fixture.h"
#include "track/ui/file_list_view.h"
#include "track/ui/file_manager_pane.h"
#include "track/ui/jam_check_dialog.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace velmora::test {

namespace {

// The game directory, and a folder of tracks that the file manager lists at the start.
struct Setup {
    // The directory of the sample installation, without a slash at the end. It is filled even when
    // the setting is left out.
    QString game;
    // Ends with a slash, so file names are appended directly.
    QString tracks;
};

// Writes the files and the settings that the start-up reads, so it has to run before app.start().
// With withGame false the installation still exists on disk; only the Gp2Path setting is missing.
Setup prepare(AppFixture& app, bool withGame = true)
{
    Setup setup;
    setup.game = app.scratch(QStringLiteral("game"));
    sample::SampleInstallationOptions options;
    options.withStateFile = false;
    writeSampleInstallation(setup.game, options);
    if (withGame)
        app.storeSetting(QStringLiteral("Gp2Path"), setup.game);
    // Removing the last character of "tracks/x" leaves "tracks/", a path that keeps its slash.
    setup.tracks = app.scratch(QStringLiteral("tracks/x")).chopped(1);
    // One game jam of the sample and one that no installation holds.
    writeFileBytes(setup.tracks + QStringLiteral("t.dat"),
        trackFileWithJamList({ "GAMEJAMS\\Pitlane.jam", "gamejams\\custom\\wall.jam" }));
    // A track by its info block, but without a jam list.
    QByteArray noList = trackFileBytes();
    const QByteArray block = "#GP2INFO|Name|No List|";
    // Overwrites as many bytes as the block is long, 22, so the length of the file and everything
    // behind the block stay as they were.
    noList.replace(0, block.size(), block);
    // The checksum is made after the edit, because the changed bytes would no longer agree with an
    // older one.
    writeFileBytes(setup.tracks + QStringLiteral("nolist.dat"), withGp2Checksum(noList));
    // The folder that noTrackNoDialog() selects in place of a track.
    QDir().mkpath(setup.tracks + QStringLiteral("x"));
    app.storeSetting(QStringLiteral("TrackPath"), setup.tracks);
    return setup;
}

// Looks only at direct children of the main window and gives null if there is no such dialog. A
// hidden dialog is found too, so tests that care ask isVisible() themselves.
track::ui::JamCheckDialog* shownDialog(app::MainWindow& window)
{
    return window.findChild<track::ui::JamCheckDialog*>(QString(), Qt::FindDirectChildrenOnly);
}

QStringList rows(const track::ui::JamCheckDialog* dialog)
{
    QStringList out;
    for (int row = 0; row < dialog->jamList()->count(); ++row)
        out << dialog->jamList()->item(row)->text();
    return out;
}

// Menu entries are actions and the Track Data entry is a push button; QObject is the base they
// share, and the command gate accepts it.
QList<QObject*> jamCheckEntries(app::MainWindow& window)
{
    return { window.menuEntry(app::MenuEntry::PopupJamCheck), window.menuEntry(app::MenuEntry::JamCheck),
        window.toolbarButton(app::ToolbarButton::JamCheck), window.trackDataPage()->jamCheckButton() };
}

// Shows a slot on the Track Data page by a click on its node.
void clickSlot(app::MainWindow& window, int slot)
{
    season::ui::SeasonTree* tree = window.seasonTree();
    // An item inside a collapsed branch has no visible rectangle to click on.
    tree->expandAll();
    // Node names are offset by ten: slot 1 is "t11", slot 2 is "t12".
    QTreeWidgetItem* item = tree->node(QStringLiteral("t%1").arg(slot + 10));
    QVERIFY(item != nullptr);
    // Scrolling comes before the rectangle is read, as visualItemRect() is relative to the current
    // viewport.
    tree->scrollToItem(item);
    const QRect rect = tree->visualItemRect(item);
    // Clicks 8 pixels inside the item. If the tree is scrolled sideways the left edge can be
    // negative and is raised to 0: -30 gives x = 8, while 40 gives x = 48.
    QTest::mouseClick(
        tree->viewport(), Qt::LeftButton, Qt::NoModifier, { qMax(rect.left(), 0) + 8, rect.center().y() });
    QCOMPARE(window.pageTabs()->currentIndex(), int(app::MainWindow::TrackDataTab));
}

} // namespace

class JamCheckWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entriesNeedTheGameDirectory_data();
    void entriesNeedTheGameDirectory();
    void fileManagerEntriesCheckTheSelectedTrack_data();
    void fileManagerEntriesCheckTheSelectedTrack();
    void trackDataButtonChecksTheSlotsTrack();
    void noTrackNoDialog();
    void unreadableJamListIsReported();
};

void JamCheckWindowTest::entriesNeedTheGameDirectory_data()
{
    QTest::addColumn<bool>("withGame");
    QTest::newRow("game directory") << true;
    QTest::newRow("none") << false;
}

// Asks the gate for its page condition and its game condition separately, so a refusal by one
// cannot be mistaken for the other.
void JamCheckWindowTest::entriesNeedTheGameDirectory()
{
    QFETCH(bool, withGame);
    AppFixture app;
    prepare(app, withGame);
    app::MainWindow& window = app.start();
    for (QObject* entry : jamCheckEntries(window)) {
        QVERIFY(entry != nullptr);
        // The File Manager page is shown: only the game directory decides.
        QVERIFY2(window.gate().allows(entry, app::CommandGate::Page), qPrintable(entry->objectName()));
        QCOMPARE(window.gate().allows(entry, app::CommandGate::Game), withGame);
    }
    // The pop-up's entry is only for tracks, so only the game decides it.
    QCOMPARE(window.menuEntry(app::MenuEntry::PopupJamCheck)->isEnabled(), withGame);
}

void JamCheckWindowTest::fileManagerEntriesCheckTheSelectedTrack_data()
{
    // The object name is used for the two menu rows only; with `toolbar` set the button is taken
    // from its enum value.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("toolbar");
    QTest::newRow("pop-up") << QStringLiteral("mnuJamCheck") << false;
    QTest::newRow("Tools") << QStringLiteral("mnuJamCheck2") << false;
    QTest::newRow("toolbar") << QStringLiteral("JamCheck") << true;
}

void JamCheckWindowTest::fileManagerEntriesCheckTheSelectedTrack()
{
    QFETCH(QString, entry);
    QFETCH(bool, toolbar);
    AppFixture app;
    const Setup setup = prepare(app);
    app::MainWindow& window = app.start();
    select(window.fileManagerPane(), QStringLiteral("t.dat"));
    QAction* action = toolbar ? window.toolbarButton(app::ToolbarButton::JamCheck) : namedEntry(window, entry);
    QVERIFY(action->isEnabled());
    action->trigger();

    track::ui::JamCheckDialog* dialog = shownDialog(window);
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->isVisible());
    // The dialog is modal for its window, yet trigger() has already returned, so the test can
    // inspect it and press OK.
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Jam Check - t.dat"));
    // A summary line, a blank one, then the missing files ahead of the found ones, although the
    // track lists Pitlane.jam first. Names keep the spelling and the backslashes of the track
    // file.
    QCOMPARE(rows(dialog),
        (QStringList { QStringLiteral("1 of 2 JamFiles was not found in ") + setup.game, QString(),
            QStringLiteral("Not Found!  gamejams\\custom\\wall.jam"),
            QStringLiteral("Found          GAMEJAMS\\Pitlane.jam") }));
    QVERIFY(app.messages.shown.isEmpty());
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
}

void JamCheckWindowTest::trackDataButtonChecksTheSlotsTrack()
{
    AppFixture app;
    const Setup setup = prepare(app);
    app::MainWindow& window = app.start();
    // The double click puts the track into the first free slot.
    select(window.fileManagerPane(), QStringLiteral("t.dat"));
    window.fileManagerPane()->Open();
    // Filling the slot is not enough: the button works on the slot shown on the Track Data page,
    // so its node has to be clicked first.
    clickSlot(window, 1);
    QPushButton* button = window.trackDataPage()->jamCheckButton();
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);

    track::ui::JamCheckDialog* dialog = shownDialog(window);
    QVERIFY(dialog != nullptr);
    // From a slot the title carries the full path, where the file manager entries show the bare
    // file name.
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Jam Check - ") + setup.tracks + QStringLiteral("t.dat"));
    QCOMPARE(dialog->jamList()->item(0)->text(), QStringLiteral("1 of 2 JamFiles was not found in ") + setup.game);
    dialog->close();
}

void JamCheckWindowTest::noTrackNoDialog()
{
    AppFixture app;
    prepare(app);
    app::MainWindow& window = app.start();
    // A folder on the File Manager page.
    select(window.fileManagerPane(), QStringLiteral("x"));
    // Calls the function behind the entries directly, so its own null result is tested whether or
    // not an entry is enabled.
    QCOMPARE(app::openJamCheck(window), nullptr);
    // An empty slot on the Track Data page.
    clickSlot(window, 2);
    QCOMPARE(app::openJamCheck(window), nullptr);
    // A page that is about no track.
    window.pageTabs()->setCurrentIndex(app::MainWindow::MiscSettingsTab);
    QCOMPARE(app::openJamCheck(window), nullptr);
    // The game directory is set, so it is the page that disables the entry here.
    QVERIFY(!window.menuEntry(app::MenuEntry::JamCheck)->isEnabled());
    QCOMPARE(shownDialog(window), nullptr);
    QVERIFY(app.messages.shown.isEmpty());
}

void JamCheckWindowTest::unreadableJamListIsReported()
{
    AppFixture app;
    prepare(app);
    app::MainWindow& window = app.start();
    // The file has an info block and a valid checksum, so it counts as a track and the entry runs;
    // only reading its jam list fails.
    select(window.fileManagerPane(), QStringLiteral("nolist.dat"));
    window.menuEntry(app::MenuEntry::PopupJamCheck)->trigger();
    QCOMPARE(shownDialog(window), nullptr);
    const QStringList boxes = errorBoxes(app.messages);
    QCOMPARE(boxes.size(), 1);
    // Only the end and the start of the box are fixed, the source and the number; the text between
    // them is left open.
    QVERIFY2(boxes.first().endsWith(QLatin1String("Error Source: CheckJam()")), qPrintable(boxes.first()));
    QVERIFY2(boxes.first().startsWith(QLatin1String("Error Nr: 5\n")), qPrintable(boxes.first()));
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::JamCheckWindowTest)
#include "jam_check_window_test.moc"
