// The file manager pane inside the main window: the start-up listing and view, Home, the default
// track path, the View menu and Toolbar2, and the track commands its selection opens and closes.
#include "support/app_fixture.h"

#include "support/caught_popup.h"
#include "support/directory_listings.h"
#include "support/file_list_helpers.h"

#include "harnix/file_tools.h"
#include "laptime/ui/lap_time_page.h"
#include "support/qt_test_group/qt_test_group.h"
#include "support/track_file_fixture.h"
#include "track/ui/file_list_view.h"
#include "track/ui/file_manager_pane.h"
#include "track/ui/track_info_panel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <memory>

namespace velmora::test {

namespace {

// Overlays the head of the fixture's track bytes with an info block. The name goes in unescaped
// before the closing bar, so a caller can add fields by writing "Monza|Country|Italy|Laps|53" as
// the name.
QByteArray infoTrack(const QByteArray& name)
{
    QByteArray bytes = trackFileBytes();
    const QByteArray block = "#GP2INFO|Name|" + name + "|";
    // Exactly as many bytes are replaced as are written, so the track keeps its length and
    // everything behind the block stays at its offset. This holds while the block is shorter than
    // the fixture's track.
    bytes.replace(0, block.size(), block);
    return bytes;
}

// A folder of `tracks` tracks and one subfolder, beside the program directory.
QString trackFolder(AppFixture& app, const QString& name, int tracks)
{
    // "/sub/x" is six characters, so chopping six leaves the folder itself. Asking for a path
    // inside "sub" is what brings the subfolder into being, and the expected listings count on
    // that row.
    const QString dir = app.scratch(name + QStringLiteral("/sub/x")).chopped(6);
    // The number is padded to two digits, t01.dat up to t16.dat, so that order by name is also
    // order by number.
    for (int i = 1; i <= tracks; ++i)
        writeFileBytes(dir + QStringLiteral("/t%1.dat").arg(i, 2, 10, QLatin1Char('0')), infoTrack("T"));
    // The closing slash matters: the tests compare this string directly with the stored TrackPath
    // and with currentDir, and both carry it.
    return dir + QLatin1Char('/');
}

// A season slot that holds a track, for the window to start with.
season::SlotData heldSlot(const QString& name)
{
    season::SlotData slot;
    // An empty name still gives the path "/tracks/.dat". Such a slot has a track without a name,
    // which the slot menu must show as "-[No Name]-" and not as "Empty".
    slot.path = QStringLiteral("/tracks/") + name + QStringLiteral(".dat");
    slot.name = name;
    slot.laps = QStringLiteral("40");
    // The picture and the driver are there to be lost: putting another track into a held slot must
    // clear both, and the drop test looks at exactly these two fields.
    slot.bPic = QStringLiteral("/pics/big.bmp");
    slot.rDriver = QStringLiteral("Somebody");
    return slot;
}

} // namespace

// Qt Test runs each private slot as a test and finds its rows through the slot of the same name
// with _data added. Rename the two together, or QFETCH finds no data.
class FileManagerWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startListsTheTrackPath();
    void startReadsTheTrackPathOnce();
    void storedViewAndViewButtons();
    void home();
    void defaultTrackPath();
    void trackCommandsFollowTheSelection();
    void randomSeasonNeedsSixteenTracks_data();
    void randomSeasonNeedsSixteenTracks();
    void popupCommands();
    void popupFromTheKeyboard_data();
    void popupFromTheKeyboard();
    void everyPopupFromTheKeyboard_data();
    void everyPopupFromTheKeyboard();
    void putIntoSlotNamesTheSlots();
    void putIntoSlotIsADropOnTheSlot_data();
    void putIntoSlotIsADropOnTheSlot();
};

void FileManagerWindowTest::startListsTheTrackPath()
{
    AppFixture app;
    const QString tracks = trackFolder(app, QStringLiteral("tracks"), 2);
    // The setting has to be stored before start(), because the window lists the track path while
    // it starts.
    app.storeSetting(QStringLiteral("TrackPath"), tracks);
    app::MainWindow& window = app.start();
    track::ui::FileManagerPane* pane = window.fileManagerPane();
    QCOMPARE(pane->parentWidget(), window.fileManagerFrame());
    QCOMPARE(window.state().currentDir, tracks);
    QCOMPARE(rows(pane), (QStringList { "sub", "t01.dat", "t02.dat" }));
    QCOMPARE(pane->pathLabel()->text(), tracks);
    // The drive box is compared by its item data, not its text: the data of the current drive must
    // be a prefix of the listed path.
    QVERIFY(tracks.startsWith(pane->driveBox()->currentData().toString()));
    QVERIFY(!pane->trackInfoPanel()->isEnabled());
    QVERIFY(app.messages.shown.isEmpty());
}

void FileManagerWindowTest::startReadsTheTrackPathOnce()
{
    AppFixture app;
    const QString tracks = trackFolder(app, QStringLiteral("tracks"), 3);
    app.storeSetting(QStringLiteral("TrackPath"), tracks);
    // The counter must exist before the window starts, or the listing made during start-up would
    // go uncounted. One read of the folder is allowed; a second would mean that two parts of the
    // start-up each list it.
    const test::DirectoryListings listings;
    app::MainWindow& window = app.start();
    QCOMPARE(window.state().currentDir, tracks);
    QCOMPARE(rows(window.fileManagerPane()).size(), 4);
    QCOMPARE(listings.of(tracks), 1);
}

void FileManagerWindowTest::storedViewAndViewButtons()
{
    AppFixture app;
    // The stored number picks the view: 4 comes up as Details here, and choosing Large further
    // down stores 5.
    app.storeSetting(QStringLiteral("ToolBar"), 4);
    app::MainWindow& window = app.start();
    track::ui::FileManagerPane* pane = window.fileManagerPane();
    QCOMPARE(pane->fileList()->view(), track::FileView::Details);
    QVERIFY(pane->toolbarButton(QStringLiteral("Details"))->isChecked());

    pane->toolbarButton(QStringLiteral("Large"))->trigger();
    QCOMPARE(pane->fileList()->view(), track::FileView::LargeIcons);
    QVERIFY(window.menuEntry(app::MenuEntry::LargeIconsView)->isChecked());
    QVERIFY(!window.menuEntry(app::MenuEntry::DetailsView)->isChecked());
    QCOMPARE(app.setting(QStringLiteral("ToolBar")).toInt(), 5);

    // The change now comes from the menu instead of the toolbar. Both are tried because each has
    // to move the other's check mark, and the old mark has to go as well.
    window.menuEntry(app::MenuEntry::ListView)->trigger();
    QCOMPARE(pane->fileList()->view(), track::FileView::List);
    QVERIFY(pane->toolbarButton(QStringLiteral("List"))->isChecked());
    QVERIFY(!pane->toolbarButton(QStringLiteral("Large"))->isChecked());
}

void FileManagerWindowTest::home()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    track::ui::FileManagerPane* pane = window.fileManagerPane();
    const QString tracks = trackFolder(app, QStringLiteral("home"), 1);
    // Stored after the window has started, so Home only passes if it reads the setting when it is
    // triggered and does not reuse the path from start-up.
    app.storeSetting(QStringLiteral("TrackPath"), tracks);
    // The root has no parent, so going up from here leaves the Up button disabled. Home then leads
    // to a folder below the root, and the button has to come back.
    window.state().currentDir = QStringLiteral("/");
    pane->UpOneLevel();
    QVERIFY(!pane->toolbarButton(QStringLiteral("Up"))->isEnabled());

    window.toolbarButton(app::ToolbarButton::Home)->trigger();
    QCOMPARE(window.state().currentDir, tracks);
    QCOMPARE(rows(pane), (QStringList { "sub", "t01.dat" }));
    QVERIFY(pane->toolbarButton(QStringLiteral("Up"))->isEnabled());
}

void FileManagerWindowTest::defaultTrackPath()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    const QString tracks = trackFolder(app, QStringLiteral("chosen"), 1);
    // The folder dialog's answer is queued without the closing slash. The setting and the current
    // directory are expected with it, so the command has to add it.
    app.dialogs.folderAnswers << tracks.chopped(1);
    window.menuEntry(app::MenuEntry::TrackPath)->trigger();
    QCOMPARE(app.setting(QStringLiteral("TrackPath")), tracks);
    QCOMPARE(window.state().currentDir, tracks);
    QCOMPARE(rows(window.fileManagerPane()), (QStringList { "sub", "t01.dat" }));
    // The flag must be down again once the command has finished, since it is window state that
    // outlives the command.
    QVERIFY(!window.state().suppressDriveListing);
}

void FileManagerWindowTest::trackCommandsFollowTheSelection()
{
    AppFixture app;
    const QString tracks = trackFolder(app, QStringLiteral("tracks"), 1);
    // The extension is right but the content is not a track. This shows that the commands depend
    // on what the file holds and not on its name.
    writeFileBytes(tracks + QStringLiteral("broken.dat"), "no track");
    app.storeSetting(QStringLiteral("TrackPath"), tracks);
    app::MainWindow& window = app.start();
    track::ui::FileManagerPane* pane = window.fileManagerPane();
    const app::CommandGate& gate = window.gate();
    // The order matters: the Track Data check below reaches the first four by index, with
    // JamCheck, CCSettings and Backup at 0 to 2 and Uninstall at 3. Add new entries at the end.
    const QList<QObject*> entries { window.menuEntry(app::MenuEntry::JamCheck),
        window.menuEntry(app::MenuEntry::CCSettings), window.menuEntry(app::MenuEntry::Backup),
        window.menuEntry(app::MenuEntry::Uninstall), window.findChild<QMenu*>(QStringLiteral("mnuPCS"))->menuAction(),
        window.findChild<QMenu*>(QStringLiteral("mnuSetup"))->menuAction(),
        window.toolbarButton(app::ToolbarButton::JamCheck), window.toolbarButton(app::ToolbarButton::Setup),
        window.toolbarButton(app::ToolbarButton::Backup), window.menuEntry(app::MenuEntry::PutIntoSlot) };
    // True only if the gate gives the expected answer for all the entries. So allowed(false) means
    // that every one is closed, which is stronger than !allowed(true), where a single closed entry
    // would be enough.
    const auto allowed = [&](bool expected) {
        for (QObject* entry : entries) {
            if (gate.allows(entry, app::CommandGate::Selection) != expected)
                return false;
        }
        return true;
    };
    QVERIFY(allowed(false)); // nothing selected yet

    select(pane, QStringLiteral("t01.dat"));
    QVERIFY(allowed(true));
    select(pane, QStringLiteral("sub"));
    QVERIFY(allowed(false));
    // The folder before this left the commands closed. Selecting a good track first opens them
    // again, so that the broken file is what closes them.
    select(pane, QStringLiteral("t01.dat"));
    select(pane, QStringLiteral("broken.dat"));
    QVERIFY(allowed(false));

    // The Track Data page works on its slot; the file list's selection does not close its tools there.
    window.pageTabs()->setCurrentIndex(app::MainWindow::TrackDataTab);
    for (int i = 0; i < 3; ++i)
        QVERIFY(gate.allows(entries.at(i), app::CommandGate::Selection));
    // Uninstall differs from the three before it: even on the Track Data page it goes by the file
    // list, where broken.dat is still selected.
    QVERIFY(!gate.allows(entries.at(3), app::CommandGate::Selection));
    // Nothing is selected anew here. Changing the page alone has to bring the file list's rule
    // back.
    window.pageTabs()->setCurrentIndex(app::MainWindow::FileManagerTab);
    QVERIFY(allowed(false));
}

void FileManagerWindowTest::randomSeasonNeedsSixteenTracks_data()
{
    QTest::addColumn<int>("tracks");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("16") << 16 << true;
    // The folder also holds a subfolder, so 15 tracks make 16 rows. The command must stay closed,
    // which shows that tracks are counted and not rows.
    QTest::newRow("15") << 15 << false;
}

void FileManagerWindowTest::randomSeasonNeedsSixteenTracks()
{
    QFETCH(int, tracks);
    QFETCH(bool, allowed);
    AppFixture app;
    app.storeSetting(QStringLiteral("TrackPath"), trackFolder(app, QStringLiteral("many"), tracks));
    app::MainWindow& window = app.start();
    QAction* random = window.menuEntry(app::MenuEntry::RandomSeason);
    QCOMPARE(window.gate().allows(random, app::CommandGate::Selection), allowed);
    // The gate's answer and the action's own state are checked separately, because the menu entry
    // must already be greyed or not after start-up, without anyone opening the menu.
    QCOMPARE(random->isEnabled(), allowed);
}

void FileManagerWindowTest::popupCommands()
{
    AppFixture app;
    const QString tracks = trackFolder(app, QStringLiteral("tracks"), 2);
    app.storeSetting(QStringLiteral("TrackPath"), tracks);
    app::MainWindow& window = app.start();
    track::ui::FileManagerPane* pane = window.fileManagerPane();
    // Nothing has been selected yet, and still both commands must open: they are not among the
    // commands that wait for a track.
    for (app::MenuEntry entry : { app::MenuEntry::Rename, app::MenuEntry::DeleteFile })
        QVERIFY(window.gate().open(window.menuEntry(entry)));
    QVERIFY(window.menuEntry(app::MenuEntry::Rename)->isEnabled());

    select(pane, QStringLiteral("t02.dat"));
    window.menuEntry(app::MenuEntry::DeleteFile)->trigger();
    // The fixture records the question and answers it without a click. The missing file below
    // shows that the answer counted as consent.
    QCOMPARE(app.messages.texts(), QStringList { "Are you sure you want to delete this file?" });
    QVERIFY(!QFile::exists(tracks + QStringLiteral("t02.dat")));
    QCOMPARE(rows(pane), (QStringList { "sub", "t01.dat" }));
    // t02.dat was the last row, so after the delete the selection moves to the row before it
    // instead of vanishing.
    QCOMPARE(pane->selectedText(), QStringLiteral("t01.dat"));
}

void FileManagerWindowTest::popupFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("shown");
    const int none = static_cast<int>(Qt::NoModifier);
    const int shift = static_cast<int>(Qt::ShiftModifier);
    QTest::newRow("Menu key") << static_cast<int>(Qt::Key_Menu) << none << QStringLiteral("t02.dat") << true;
    QTest::newRow("Shift+F10") << static_cast<int>(Qt::Key_F10) << shift << QStringLiteral("t02.dat") << true;
    // The menu's commands are for tracks; a folder gets none, as with the right button.
    QTest::newRow("Menu key on a folder") << static_cast<int>(Qt::Key_Menu) << none << QStringLiteral("sub") << false;
    QTest::newRow("F10 alone") << static_cast<int>(Qt::Key_F10) << none << QStringLiteral("t02.dat") << false;
}

void FileManagerWindowTest::popupFromTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, selected);
    QFETCH(bool, shown);
    AppFixture app;
    const QString tracks = trackFolder(app, QStringLiteral("tracks"), 2);
    app.storeSetting(QStringLiteral("TrackPath"), tracks);
    app::MainWindow& window = app.start();
    window.show();
    window.activateWindow();
    // Keyboard focus exists only in the active window, so without this wait the outcome would
    // depend on how quickly the window system reacts.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    track::ui::FileManagerPane* pane = window.fileManagerPane();
    select(pane, selected);
    track::ui::FileListView* list = pane->fileList();
    list->setFocus();

    // Looked for once the key has been handled, inside the menu's own loop should it run one.
    QWidget* popup = nullptr;
    QPoint at;
    QTimer::singleShot(0, &window, [&] {
        popup = QApplication::activePopupWidget();
        // The position is read before closing. Closing is also what ends a menu's own event loop
        // and lets keyClick below return; a menu left open would hold the test there.
        if (popup != nullptr) {
            at = popup->pos();
            popup->close();
        }
    });
    QTest::keyClick(list, static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
    // If no menu ran a loop, the timer may still be pending. It has to fire now, while popup and
    // at exist, because the lambda holds both by reference.
    QCoreApplication::processEvents();
    if (!shown) {
        QCOMPARE(popup, nullptr);
        return;
    }
    QCOMPARE(popup, window.popupMenu());
    // At the selected item, not wherever the pointer happens to be.
    const QRect item = list->visualRect(list->model()->index(list->selectedRow(), 0));
    // visualRect gives viewport coordinates, so the mapping goes through the viewport and not the
    // list, whose frame would shift the point.
    QCOMPARE(at, list->viewport()->mapToGlobal(item.bottomLeft()));
    QVERIFY(!window.popupMenu()->isVisible());
}

// The window's pop-up menus from the keyboard: the file list's own, the text boxes' edit menus.
// Each opens where the keyboard is, its item or its box, not under the pointer; where there is no
// menu none opens.
void FileManagerWindowTest::everyPopupFromTheKeyboard_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("shown");
    const struct {
        const char* widget;
        bool shown;
    } widgets[] = {
        { "lstFile", true }, // on the File Manager page, a track selected
        { "txtName", true }, // on the Track Data page, slot 2 shown
        { "txtLength", true }, // digits only
        { "txtQTime", true }, // a lap time's entry mask
        { "TreeView1", false }, // no menu of its own
        { "lstTime", false }, // on the Lap Time Database page, no menu either
    };
    // Each widget gives two rows, one for each way of asking for a menu, so the six widgets make
    // twelve cases.
    for (const auto& [widget, shown] : widgets) {
        const QByteArray name(widget);
        QTest::newRow(name + ", Menu key")
            << QString::fromLatin1(widget) << int(Qt::Key_Menu) << int(Qt::NoModifier) << shown;
        QTest::newRow(name + ", Shift+F10")
            << QString::fromLatin1(widget) << int(Qt::Key_F10) << int(Qt::ShiftModifier) << shown;
    }
}

void FileManagerWindowTest::everyPopupFromTheKeyboard()
{
    QFETCH(QString, widget);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, shown);
    AppFixture app;
    app.storeSetting(QStringLiteral("TrackPath"), trackFolder(app, QStringLiteral("tracks"), 2));
    app::MainWindow& window = app.start();
    // The slot is written to the working copy on disk, so LoadSeason has to follow before the tree
    // and the Track Data page know of it.
    SaveTrackData(2, heldSlot(QStringLiteral("Monza")), window.state().document.workingCopy());
    window.LoadSeason();
    window.move(0, 0);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The pointer is parked 40 pixels beyond the window's bottom right corner. A menu that opened
    // under the pointer would then lie outside any widget's place and fail the check at the end.
    QCursor::setPos(window.geometry().bottomRight() + QPoint(40, 40));

    QWidget* target = nullptr;
    QRect place; // in global coordinates
    if (widget == QLatin1String("lstFile")) {
        select(window.fileManagerPane(), QStringLiteral("t02.dat"));
        track::ui::FileListView* list = window.fileManagerPane()->fileList();
        const QRect item = list->visualRect(list->model()->index(list->selectedRow(), 0));
        target = list;
        // One pixel larger than the item each way, so that a menu just below it still counts. An
        // item 20 high at y 100 covers 100 to 119, and the place reaches to 120.
        place = QRect(list->viewport()->mapToGlobal(item.topLeft()), item.size() + QSize(1, 1));
    } else if (widget == QLatin1String("TreeView1")) {
        // No place is set for the tree or the lap time list. Their rows expect no menu, and the
        // test returns before place is used.
        target = window.seasonTree();
    } else if (widget == QLatin1String("lstTime")) {
        // The page has to be in front first, since a widget on a hidden page cannot take the focus
        // that is checked below.
        window.pageTabs()->setCurrentIndex(app::MainWindow::LapTimeTab);
        target = window.lapTimePage()->timeList();
    } else {
        showSlot(window, 2);
        target = trackDataBox(window, qPrintable(widget));
        QVERIFY(target != nullptr);
        QCoreApplication::processEvents(); // the page just made is laid out
        place = QRect(target->mapToGlobal(QPoint(0, 0)), target->size());
    }
    target->setFocus();
    QVERIFY(target->hasFocus());

    const CaughtPopup caught
        = pressForPopup(target, static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
    if (!shown) {
        QCOMPARE(caught.popup, nullptr);
        return;
    }
    QVERIFY(caught.isMenu);
    // Only the file list opens the window's own pop-up. The text boxes bring edit menus of their
    // own, so for them it is enough that the popup is a menu in the right place.
    if (widget == QLatin1String("lstFile"))
        QCOMPARE(caught.popup, window.popupMenu());
    QVERIFY2(place.contains(caught.at), qPrintable(QStringLiteral("at %1,%2").arg(caught.at.x()).arg(caught.at.y())));
}

// "Put into Slot" of the file list's pop-up names the 16 slots as the season holds them.
void FileManagerWindowTest::putIntoSlotNamesTheSlots()
{
    AppFixture app;
    app.storeSetting(QStringLiteral("TrackPath"), trackFolder(app, QStringLiteral("tracks"), 1));
    app::MainWindow& window = app.start();
    const QString season = window.state().document.workingCopy();
    // The four held slots cover the ways a name can come out: a plain name, an empty one, one with
    // an ampersand, and the last slot.
    SaveTrackData(2, heldSlot(QStringLiteral("Monza")), season);
    SaveTrackData(3, heldSlot(QString()), season);
    SaveTrackData(10, heldSlot(QStringLiteral("Rock & Roll")), season);
    SaveTrackData(16, heldSlot(QStringLiteral("Suzuka")), season);
    window.LoadSeason();
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    track::ui::FileManagerPane* pane = window.fileManagerPane();
    select(pane, QStringLiteral("t01.dat"));
    pane->fileList()->setFocus();

    QAction* putIntoSlot = window.menuEntry(app::MenuEntry::PutIntoSlot);
    QVERIFY(window.popupMenu()->actions().contains(putIntoSlot));
    QCOMPARE(putIntoSlot->text(), QStringLiteral("&Put into Slot"));

    QCOMPARE(pressForPopup(pane->fileList(), Qt::Key_Menu, Qt::NoModifier).popup, window.popupMenu());
    QVERIFY(putIntoSlot->isEnabled());
    QStringList texts;
    for (const QAction* entry : putIntoSlot->menu()->actions())
        texts << entry->text();
    // The ampersand marks the access key: digits 1 to 9 for the first nine slots and 0 for slot
    // 10, hence "1&0". Slots 11 to 16 have none, as the digits are used up. An ampersand in a name
    // is doubled so that it shows as a character, as in "Rock && Roll".
    QCOMPARE(texts,
        QStringList({ "&1 - Empty", "&2 - Monza", "&3 - -[No Name]-", "&4 - Empty", "&5 - Empty", "&6 - Empty",
            "&7 - Empty", "&8 - Empty", "&9 - Empty", "1&0 - Rock && Roll", "11 - Empty", "12 - Empty", "13 - Empty",
            "14 - Empty", "15 - Empty", "16 - Suzuka" }));

    // A slot emptied since is named so the next time.
    window.treeCommands()->deleteNode(window.seasonTree()->slotNode(2));
    window.selectRoot();
    select(pane, QStringLiteral("t01.dat"));
    // The menu is opened again before its text is read, because the names have to be right at the
    // moment it opens. Slot 2 is the action at index 1.
    QCOMPARE(pressForPopup(pane->fileList(), Qt::Key_Menu, Qt::NoModifier).popup, window.popupMenu());
    QCOMPARE(putIntoSlot->menu()->actions().at(1)->text(), QStringLiteral("&2 - Empty"));
}

// Choosing slot n does what dropping the selected item on slot n's node does: the same season
// file, tree, messages and status bar, whether the track goes in or is refused.
void FileManagerWindowTest::putIntoSlotIsADropOnTheSlot_data()
{
    QTest::addColumn<QString>("folder"); // the track's
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("refused");
    QTest::newRow("an empty slot") << QStringLiteral("tracks") << 3 << false;
    QTest::newRow("an occupied slot, its pictures and drivers go") << QStringLiteral("tracks") << 2 << false;
    QTest::newRow("slot 16") << QStringLiteral("tracks") << 16 << false;
    QTest::newRow("a path the season cannot hold") << QStringLiteral("Spiele 日本") << 5 << true;
}

void FileManagerWindowTest::putIntoSlotIsADropOnTheSlot()
{
    QFETCH(QString, folder);
    QFETCH(int, slot);
    QFETCH(bool, refused);
    // One track for both windows, so their season files can be held against each other.
    QTemporaryDir files;
    const QString tracks = files.filePath(folder) + QLatin1Char('/');
    writeFileBytes(tracks + QStringLiteral("monza.dat"),
        infoTrack("Monza|Country|Italy|Laps|53|Tyre|23000|LengthMeters|5800|LapRecord|1:25.100"));
    const QString track = tracks + QStringLiteral("monza.dat");

    struct Outcome {
        QByteArray season;
        QStringList nodes;
        QStringList messages;
        QString report;
        season::SlotData filled;
    };
    // Performs one of the two ways in a fixture of its own, so the second run does not start from
    // the first one's season. What is returned are copies, since the window is gone when the
    // lambda ends.
    const auto run = [&](bool put) {
        AppFixture app;
        app::MainWindow& window = app.start();
        SaveTrackData(2, heldSlot(QStringLiteral("Imola")), window.state().document.workingCopy());
        window.LoadSeason();
        window.show();
        track::ui::FileManagerPane* pane = window.fileManagerPane();
        window.state().currentDir = tracks;
        pane->ListFiles(track::ListingMode::Everything);
        select(pane, QStringLiteral("monza.dat"));
        if (put) {
            // The actions count from 0 and the slots from 1. The action is triggered without
            // opening the pop-up, so it must work on the current selection by itself.
            window.menuEntry(app::MenuEntry::PutIntoSlot)->menu()->actions().at(slot - 1)->trigger();
        } else {
            // The drag's data, dropped on the slot's node.
            season::ui::SeasonTree* tree = window.seasonTree();
            // The drop point has to lie inside the viewport. A low node such as slot 16 may be
            // scrolled out of sight, and its rectangle would then be no place to drop on.
            tree->scrollToItem(tree->slotNode(slot));
            // mimeData() hands its result to the caller, hence the unique_ptr. The two events only
            // point to the data, so it has to outlive both.
            const std::unique_ptr<QMimeData> data(pane->fileList()->model()->mimeData(
                { pane->fileList()->model()->index(pane->fileList()->selectedRow(), 0) }));
            const QRect node = tree->visualItemRect(tree->slotNode(slot));
            const QPoint at = node.center();
            // A drop is preceded by an enter event, in which the target accepts or refuses the
            // drag. Both go to the viewport, as that is where Qt delivers drag events for a
            // scrolling view.
            QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(tree->viewport(), &enter);
            QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(tree->viewport(), &drop);
        }
        const QString seasonFile = window.state().document.workingCopy();
        Outcome outcome { readFileBytes(seasonFile), {}, app.messages.texts(), window.lastReport(),
            season::LoadTrackData(slot, seasonFile) };
        // All 16 nodes are collected, not just the chosen one, so a change to some other slot
        // would show up in the comparison.
        for (int n = 1; n <= 16; ++n)
            outcome.nodes << window.seasonTree()->slotNode(n)->text(0);
        return outcome;
    };
    const Outcome put = run(true);
    const Outcome dropped = run(false);

    QCOMPARE(put.season, dropped.season);
    QCOMPARE(put.nodes, dropped.nodes);
    QCOMPARE(put.messages, dropped.messages);
    QCOMPARE(put.report, dropped.report);
    if (refused) {
        // A refusal gives exactly one message, leaves the status report empty and keeps the node's
        // plain text, here "Track 5". The error source names DropTrack() for the menu's way too,
        // since both ways must read the same.
        QCOMPARE(put.messages.size(), 1);
        QVERIFY2(put.messages.first().startsWith(QStringLiteral("Error Nr: 380\n")), qPrintable(put.messages.first()));
        QVERIFY(put.messages.first().endsWith(QStringLiteral("Error Source: DropTrack()")));
        QCOMPARE(put.report, QString());
        QCOMPARE(put.nodes.at(slot - 1), QStringLiteral("Track %1").arg(slot));
    } else {
        // Something went in, so that the two ways agreeing says something.
        QCOMPARE(put.messages, QStringList());
        QCOMPARE(put.report, QStringLiteral("Put monza.dat into slot %1.").arg(slot));
        QCOMPARE(put.nodes.at(slot - 1), QStringLiteral("%1. Monza").arg(slot));
        QCOMPARE(put.filled.path, track);
        QCOMPARE(put.filled.laps, QStringLiteral("53"));
        QCOMPARE(put.filled.bPic, QString());
        QCOMPARE(put.filled.rDriver, QString());
    }
}

} // namespace velmora::test

// The class with Q_OBJECT is defined in this .cpp, so its moc code is included at the end, where
// the full class is known.
VELMORA_QTEST_MAIN(velmora::test::FileManagerWindowTest)
#include "file_manager_window_test.moc"
