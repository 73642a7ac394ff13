// Edit > Undo and Redo: every kind of change of the season is one step, named for the user, and the
// unsaved-changes marker follows the steps back to the saved season.
#include "support/app_fixture.h"
#include "support/window_title.h"

#include "app/season_history.h"
#include "game/ui/misc_settings_page.h"
#include "season/profile.h"
#include "season/season_file.h"
#include "season/ui/season_tree.h"
#include "season/ui/track_data_page.h"
#include "support/desktop_drop.h"
#include "support/info_block_fixture.h"
#include "support/qt_test_group/qt_test_group.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMimeData>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>

#include <functional>

namespace velmora::test {

namespace {

// Slots 1 and 2 hold tracks and no other slot is listed. The tests lean on this: Delete on slot 2
// has a track to remove, while a drop on slot 5 fills an empty slot, so its step reads "Put" and
// not "Replace".
const QByteArray kTwoSlots = "[Track 1]\r\nTPath=/t/monza.dat\r\nLaps=40\r\nName=Monza\r\n"
                             "[Track 2]\r\nTPath=/t/spa.dat\r\nLaps=30\r\nName=Spa\r\n[Misc]\r\nYear=2001\r\n";

// The season as Save would write it: what the pages show written back first.
QByteArray savedForm(app::MainWindow& window)
{
    // Calling this is not a pure read: it pushes the page contents into the working copy first.
    // After an undo, a page still showing the undone value would therefore write it back and make
    // the comparison fail.
    window.writeBack();
    const std::optional<QByteArray> image = window.state().document.workingImage();
    // Without a working image the result is an empty array, so two missing images compare equal.
    return image ? season::SeasonDocument::shownForm(*image, {}) : QByteArray();
}

QUndoStack& undoStackOf(app::MainWindow& window)
{
    return window.history().stack();
}

// A desktop drop on a slot's node, as the user drags a file from the desktop onto it.
void dropTrackOnSlot(app::MainWindow& window, int slot, const QMimeData* data)
{
    season::ui::SeasonTree* tree = window.seasonTree();
    QTreeWidgetItem* item = tree->slotNode(slot);
    // Scrolling has to come first, because visualItemRect gives viewport coordinates and the
    // centre of a node out of view would lie outside the viewport.
    tree->scrollToItem(item);
    dropAt(tree->viewport(), tree->visualItemRect(item).center(), data);
}

void clickSlotNode(app::MainWindow& window, int slot)
{
    // The click makes the slot the target of what follows, such as the Delete key or the Down
    // button.
    season::ui::SeasonTree* tree = window.seasonTree();
    QTreeWidgetItem* item = tree->slotNode(slot);
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot of the same name
// ending in _data. Because the class is declared in a .cpp, its moc output must be included at the
// end of this file.
class SeasonUndoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyKindOfChangeIsUndoneAndRedone_data();
    void everyKindOfChangeIsUndoneAndRedone();
    void theMarkerFollowsTheStepsBackToTheSavedSeason();
    void undoOfARandomSeasonGivesBackTheNamedSeason();
    void stepsAreNamedByWhatChanged_data();
    void stepsAreNamedByWhatChanged();
};

using SeasonChange = std::function<void(AppFixture&, app::MainWindow&)>;

void SeasonUndoTest::everyKindOfChangeIsUndoneAndRedone_data()
{
    // Each row wraps its lambda in SeasonChange explicitly, since a bare lambda has its own
    // closure type and would not match the type of this column.
    QTest::addColumn<SeasonChange>("change");
    QTest::addColumn<QString>("undoText");

    QTest::newRow("typing into a field is one step") << SeasonChange([](AppFixture&, app::MainWindow& window) {
        showSlot(window, 1);
        QLineEdit* name = window.trackDataPage()->nameBox();
        name->setFocus();
        // Moves the cursor to the end without selecting, so the letters are appended and do not
        // replace a selection. The three keystrokes must still end up as a single step.
        name->end(false);
        QTest::keyClicks(name, QStringLiteral("xyz"));
    }) << QStringLiteral("&Undo Change to Slot 1");
    QTest::newRow("Delete on a slot") << SeasonChange([](AppFixture&, app::MainWindow& window) {
        clickSlotNode(window, 2);
        QTest::keyClick(window.seasonTree(), Qt::Key_Delete);
    }) << QStringLiteral("&Undo Remove Track from Slot 2");
    // The expected text is the move's own name. Judged by content alone, an exchange of two slots
    // is called "Swap Slots 1, 2", as the data of stepsAreNamedByWhatChanged shows.
    QTest::newRow("a move down") << SeasonChange([](AppFixture&, app::MainWindow& window) {
        clickSlotNode(window, 1);
        window.toolbarButton(app::ToolbarButton::Down)->trigger();
    }) << QStringLiteral("&Undo Move track down one level");
    QTest::newRow("a track dropped on a slot") << SeasonChange([](AppFixture& app, app::MainWindow& window) {
        const QString track = app.scratch(QStringLiteral("imola.dat"));
        writeFileBytes(track, trackWithHead("#GP2INFO|Name|Imola|Country|Italy|Laps|62|"));
        // The temporary that owns the mime data lives until the end of this statement, so the
        // pointer is valid only while the drop is being carried out.
        dropTrackOnSlot(window, 5, desktopFiles({ track }).get());
    }) << QStringLiteral("&Undo Put Track into Slot 5");
    QTest::newRow("a click on the Misc page") << SeasonChange([](AppFixture&, app::MainWindow& window) {
        // The page is brought to the front first, so that the checkbox is visible when the mouse
        // click is sent to it.
        window.pageTabs()->setCurrentIndex(app::MainWindow::MiscSettingsTab);
        auto* alwaysSave = window.miscSettingsPage()->findChild<QCheckBox*>(QStringLiteral("chkSave"));
        QTest::mouseClick(alwaysSave, Qt::LeftButton);
    }) << QStringLiteral("&Undo Change to Misc Settings");
}

// Takes the saved form before and after one change, then expects undo to give the first and redo
// the second, with the marker, the menu texts and the step count agreeing at each stage.
void SeasonUndoTest::everyKindOfChangeIsUndoneAndRedone()
{
    QFETCH(SeasonChange, change);
    QFETCH(QString, undoText);
    AppFixture app;
    const QString file = app.scratch(QStringLiteral("s.vls"));
    writeFileBytes(file, kTwoSlots);
    app::MainWindow& window = app.start(file);
    QAction* undo = window.menuEntry(app::MenuEntry::Undo);
    QAction* redo = window.menuEntry(app::MenuEntry::Redo);
    QCoreApplication::processEvents();
    QVERIFY(!undo->isEnabled());
    // The baseline is the written-back form and not the bytes of kTwoSlots, so any rewriting done
    // by the write-back itself does not count as a change.
    const QByteArray before = savedForm(window);

    change(app, window);
    // Polls with the event loop running, as the marker and the menu text may follow the change
    // only after events are handled.
    QTRY_VERIFY(window.isWindowModified());
    QTRY_COMPARE(undo->text(), undoText);
    QCOMPARE(undoStackOf(window).count(), 1);
    QVERIFY(app.messages.shown.isEmpty());
    const QByteArray after = savedForm(window);
    // Without a real difference here, the undo and redo comparisons below would pass even if
    // neither did anything.
    QVERIFY(after != before);

    undo->trigger();
    QCOMPARE(savedForm(window), before);
    QTRY_VERIFY(!window.isWindowModified());
    QVERIFY(redo->isEnabled());
    // The change was the only step, so one undo must reach the bottom of the stack.
    QVERIFY(!undo->isEnabled());
    // What the tree shows agrees with the working copy.
    QCOMPARE(window.seasonTree()->slotNode(2)->childCount() > 0, !slotValue(window, 2, "TPath").isEmpty());

    redo->trigger();
    QCOMPARE(savedForm(window), after);
    QTRY_VERIFY(window.isWindowModified());
    QCOMPARE(undo->text(), undoText);
    QCOMPARE(undoStackOf(window).count(), 1); // showing a step is no new step
    QVERIFY(app.messages.shown.isEmpty());
}

void SeasonUndoTest::theMarkerFollowsTheStepsBackToTheSavedSeason()
{
    AppFixture app;
    const QString file = app.scratch(QStringLiteral("s.vls"));
    writeFileBytes(file, kTwoSlots);
    app::MainWindow& window = app.start(file);
    clickSlotNode(window, 2);
    QTest::keyClick(window.seasonTree(), Qt::Key_Delete);
    QTRY_VERIFY(window.isWindowModified());

    window.menuEntry(app::MenuEntry::Save)->trigger();
    QVERIFY(!window.isWindowModified());
    // Saving marks the current position as clean and keeps the steps, which is why the undo below
    // still works.
    QVERIFY(undoStackOf(window).isClean());
    QCOMPARE(season::GetIniValue(QStringLiteral("Track 2"), QStringLiteral("TPath"), file), QString());

    // Back before the save: changed against the file on disk, which keeps what was saved.
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    // The stack now stands at position 0 while the clean position is 1, so the season counts as
    // modified although it equals the one first loaded.
    QTRY_VERIFY(window.isWindowModified());
    QCOMPARE(slotValue(window, 2, "TPath"), QStringLiteral("/t/spa.dat"));
    QCOMPARE(season::GetIniValue(QStringLiteral("Track 2"), QStringLiteral("TPath"), file), QString());
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(!window.isWindowModified());
    // Redo returns to position 1, the one that was saved, so the marker goes out without another
    // save.
    QVERIFY(undoStackOf(window).isClean());

    // Another season on screen: nothing to undo.
    window.menuEntry(app::MenuEntry::New)->trigger();
    QCoreApplication::processEvents();
    QVERIFY(!window.menuEntry(app::MenuEntry::Undo)->isEnabled());
    QCOMPARE(undoStackOf(window).count(), 0);
}

void SeasonUndoTest::undoOfARandomSeasonGivesBackTheNamedSeason()
{
    AppFixture app;
    // Chopping the seven characters of "t01.dat" leaves the folder path with its trailing slash,
    // ready for file names to be appended.
    const QString tracks = app.scratch(QStringLiteral("tracks/t01.dat")).chopped(7);
    // The number is padded to two digits, so n = 3 writes t03.dat with the name "Track 3" in its
    // head.
    for (int n = 1; n <= 17; ++n)
        writeFileBytes(tracks + QStringLiteral("t%1.dat").arg(n, 2, 10, QLatin1Char('0')),
            trackWithHead("#GP2INFO|Name|Track " + QByteArray::number(n) + "|Country|Italy|Laps|50|"));
    // Stored before the window starts. The random season must draw from this folder, which the
    // check on slot 1's path confirms.
    app.storeSetting(QStringLiteral("TrackPath"), tracks);
    const QString file = app.scratch(QStringLiteral("s.vls"));
    writeFileBytes(file, kTwoSlots);
    app::MainWindow& window = app.start(file);
    const QString title = shownTitle(window);
    const QByteArray before = savedForm(window);

    window.menuEntry(app::MenuEntry::RandomSeason)->trigger();
    QTRY_COMPARE(window.menuEntry(app::MenuEntry::Undo)->text(), QStringLiteral("&Undo Random Season"));
    // The random season has no file of its own, so the step has to carry the document's path as
    // well as its content: undo brings the path back, redo drops it again.
    QVERIFY(window.state().document.isUntitled());
    QVERIFY(slotValue(window, 1, "TPath").startsWith(tracks));

    window.menuEntry(app::MenuEntry::Undo)->trigger();
    QCOMPARE(savedForm(window), before);
    QCOMPARE(window.state().document.documentPath(), file);
    QTRY_COMPARE(shownTitle(window), title); // named and unchanged again
    QCOMPARE(window.seasonTree()->slotNode(1)->text(0), QStringLiteral("1. Monza"));

    window.menuEntry(app::MenuEntry::Redo)->trigger();
    QVERIFY(window.state().document.isUntitled());
    QTRY_VERIFY(window.isWindowModified());
    QVERIFY(app.messages.shown.isEmpty());
}

void SeasonUndoTest::stepsAreNamedByWhatChanged_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("name");
    // Slot 3 is present with an empty path so that a row can fill it. Every other image is this
    // one with a small edit, and each replaced text occurs just once in it.
    const QByteArray one = "[Track 1]\nTPath=/a.dat\nName=A\n[Track 2]\nTPath=/b.dat\nName=B\n[Track 3]\nTPath=\n"
                           "[Misc]\nYear=1\n";
    QByteArray renamed = one;
    renamed.replace("Name=A", "Name=X");
    QByteArray emptied = one;
    // The path decides the wording: set to empty is "Remove", empty to set is "Put", one path to
    // another is "Replace", and an unchanged path with another field edited is "Change to Slot".
    emptied.replace("TPath=/b.dat\nName=B", "TPath=\nName=");
    QByteArray filled = one;
    filled.replace("[Track 3]\nTPath=", "[Track 3]\nTPath=/c.dat");
    QByteArray replaced = one;
    replaced.replace("/a.dat", "/z.dat");
    // Both slots differ here, yet the name must be "Swap Slots 1, 2" and not "Change to Slots 1,
    // 2", because each holds exactly what the other held.
    const QByteArray swapped = "[Track 1]\nTPath=/b.dat\nName=B\n[Track 2]\nTPath=/a.dat\nName=A\n[Track 3]\nTPath=\n"
                               "[Misc]\nYear=1\n";
    QByteArray misc = one;
    misc.replace("Year=1", "Year=2");
    // Starts from the renamed image, so slot 1 and Misc differ together and only the general name
    // "Change to Season" fits.
    QByteArray both = renamed;
    both.replace("Year=1", "Year=2");
    QByteArray two = renamed;
    two.replace("Name=B", "Name=Y");
    QTest::newRow("a field") << one << renamed << QStringLiteral("Change to Slot 1");
    QTest::newRow("emptied") << one << emptied << QStringLiteral("Remove Track from Slot 2");
    QTest::newRow("filled") << one << filled << QStringLiteral("Put Track into Slot 3");
    QTest::newRow("replaced") << one << replaced << QStringLiteral("Replace Track in Slot 1");
    QTest::newRow("swapped") << one << swapped << QStringLiteral("Swap Slots 1, 2");
    QTest::newRow("two slots") << one << two << QStringLiteral("Change to Slots 1, 2");
    QTest::newRow("misc") << one << misc << QStringLiteral("Change to Misc Settings");
    QTest::newRow("slot and misc") << one << both << QStringLiteral("Change to Season");
}

void SeasonUndoTest::stepsAreNamedByWhatChanged()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QString, name);
    // Compares two plain images with no window involved. The expected names lack the "&Undo " that
    // the menu entry puts in front.
    QCOMPARE(app::SeasonHistory::describeChange(before, after), name);
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::SeasonUndoTest)
#include "season_undo_test.moc"
