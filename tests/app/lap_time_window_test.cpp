// The lap time database in the main window: its page listed at start-up, the Track Data page's
// save buttons and masks, stored times dropped on the season tree, and .rec export and import.
#include "support/app_fixture.h"
#include "support/file_fixtures.h"
#include "support/qt_test_group/qt_test_group.h"

#include "app/after_first_paint.h"
#include "app/startup.h"
#include "controls/entry_masks.h"
#include "harnix/lap_time_store.h"
#include "laptime/lap_time_list_model.h"
#include "laptime/rec_file.h"
#include "laptime/ui/lap_time_page.h"
#include "season/profile.h"
#include "season/season_file.h"
#include "season/ui/season_tree.h"
#include "season/ui/track_data_page.h"

#include <QAction>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <memory>

namespace velmora::test {

namespace {

// Both texts are compared in full with what the message boxes show, so a change of wording in the
// program has to be made here as well.
const QString kNoTrack = QStringLiteral("You have to add a track to this node before you can add a time.");
const QString kNotHere = QStringLiteral("You can't drop this here");

// The tag goes into the path, the track name, the drivers and the teams, so a value that ends up
// in the wrong slot shows at once: "C" gives "/tracks/C.dat", "C Ring" and "C Qualifier". Times
// and dates are the same for all tags and can't tell two slots apart. kSlotA and kSlotC repeat
// these values by hand and have to change with them.
season::SlotData slotWith(const QString& tag)
{
    season::SlotData d;
    d.path = QStringLiteral("/tracks/") + tag + QStringLiteral(".dat");
    d.laps = QStringLiteral("44");
    d.name = tag + QStringLiteral(" Ring");
    d.qTime = QStringLiteral("1:22.001");
    d.qDate = QStringLiteral("1999-06-18");
    d.qDriver = tag + QStringLiteral(" Qualifier");
    d.qTeam = tag + QStringLiteral(" Works");
    d.rTime = QStringLiteral("1:24.145");
    d.rDate = QStringLiteral("1999-06-19");
    d.rDriver = tag + QStringLiteral(" Racer");
    d.rTeam = tag + QStringLiteral(" Team");
    return d;
}

// A started window with a game directory, slots 1 and 3 occupied, slot 5 empty, and a store.
app::MainWindow& startWithSeason(AppFixture& app, const QStringList& store = {})
{
    const QString gp2 = app.scratch(QStringLiteral("gp2"));
    writeFileBytes(gp2 + QStringLiteral("/gp2.exe"), "exe");
    app.storeSetting(QStringLiteral("Gp2Path"), gp2);
    // The store is filled before the window starts, because the lap time page lists it during the
    // start-up and not again for lines added behind its back here.
    const harnix::LapTimeStore laps;
    for (const QString& line : store)
        laps.SaveNew(app.programDir().file(QStringLiteral("Time.lda")), line);
    app::MainWindow& window = app.start();
    // The slots are written straight into the working copy, past the window. Without the
    // LoadSeason() below, the tree and the pages would not know of them.
    SaveTrackData(1, slotWith(QStringLiteral("A")), window.state().document.workingCopy());
    SaveTrackData(3, slotWith(QStringLiteral("C")), window.state().document.workingCopy());
    window.LoadSeason();
    // Drops whatever the start-up said, so that a test can compare the whole message list with
    // what its own actions caused.
    app.messages.shown.clear();
    return window;
}

laptime::ui::LapTimePage* page(app::MainWindow& window)
{
    return window.lapTimePage();
}

// Selects a node and then emits nodeClicked by hand, since no mouse event is sent that would do
// it. An empty key stands for the root, and then no slot is shown.
void selectNode(app::MainWindow& window, const QString& nodeKey)
{
    season::ui::SeasonTree* tree = window.seasonTree();
    QTreeWidgetItem* item = nodeKey.isEmpty() ? tree->root() : tree->node(nodeKey);
    tree->selectNode(item);
    Q_EMIT tree->nodeClicked(item);
}

// Drag enter, move and drop of row `position` of the lap time list on a node ("" below the nodes).
void dropRow(app::MainWindow& window, int position, const QString& nodeKey)
{
    season::ui::SeasonTree* tree = window.seasonTree();
    tree->expandAll();
    QPoint at(5, tree->viewport()->height() - 3);
    if (!nodeKey.isEmpty()) {
        QTreeWidgetItem* item = tree->node(nodeKey);
        // Scrolled into view first, because visualItemRect() answers in viewport coordinates and
        // would give a point outside the viewport for a node further down.
        tree->scrollToItem(item);
        const QRect rect = tree->visualItemRect(item);
        // The left edge is held at 0 or more before the 8 pixels are added, so the point stays
        // inside a tree scrolled sideways: a left edge of -20 gives x = 8, one of 40 gives x = 48.
        at = QPoint(qMax(rect.left(), 0) + 8, rect.center().y());
    }
    laptime::LapTimeListModel* model = page(window)->listModel();
    // Positions count from 1 and model rows from 0, so position 3 is index 2. mimeData() hands
    // over a new object that the caller owns, while the three events hold a bare pointer to it; it
    // therefore has to live until the drop has been handled.
    const std::unique_ptr<QMimeData> data(model->mimeData({ model->index(position - 1, 0) }));
    const Qt::DropActions actions = Qt::CopyAction;
    // The events go to the viewport, where an item view receives its drag events. sendEvent()
    // handles each one before it returns, so the caller can check the outcome right away. Whether
    // the enter or the move was accepted is not looked at: the drop is sent in either case, which
    // a real drag would not do.
    QDragEnterEvent enter(at, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree->viewport(), &enter);
    QDragMoveEvent move(at, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree->viewport(), &move);
    QDropEvent drop(QPointF(at), actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree->viewport(), &drop);
}

// A drop on the tree takes effect with this page in front, so the drop tests call this after
// selectNode(), which brings up the Track Data page.
void showLapTimes(app::MainWindow& window)
{
    window.pageTabs()->setCurrentIndex(app::MainWindow::LapTimeTab);
}

// The order of the keys is relied on elsewhere: places 0 to 3 are the qualifying time, date,
// driver and team, places 4 to 7 the same for the race. kSlotA, kSlotC and the start index given
// to replaced() all count on it.
QStringList recordKeys(app::MainWindow& window, int slot)
{
    QStringList values;
    for (const char* key : { "QTime", "QDate", "QDriver", "QTeam", "RTime", "RDate", "RDriver", "RTeam" })
        values << slotValue(window, slot, key);
    return values;
}

// The fields are time, date, session, driver, team and track. The first line is a race record
// whose driver's name contains "Qual"; the drop tests expect it among the qualifying values. The
// other two are a plain race and a plain qualifying record.
const QStringList kStore = {
    QStringLiteral("1:30.000;2000-01-02;Race;Jacques Qualmann;Dropteam;X"),
    QStringLiteral("1:31.500;2001-02-03;Race;Plain Racer;Racing;Y"),
    QStringLiteral("1:29.999;2002-03-04;Qual;Fast Guy;Quick;Z"),
};

} // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first to get the rows
// for its namesake. Every test builds its own AppFixture, so no settings, messages or dialog
// answers carry over from one to the next.
class LapTimeWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pageListedAtStartUp();
    void pageMadeOnceWhenFirstNeeded_data();
    void pageMadeOnceWhenFirstNeeded();
    void aStoreTooLongIsToldWithTheStartUp();
    void dropCopiesTheTimeIntoTheSlot_data();
    void dropCopiesTheTimeIntoTheSlot();
    void dropOnASlotWithoutTrack();
    void dropOutsideAnyNode_data();
    void dropOutsideAnyNode();
    void dropOnAnotherPageDoesNothing();
    void dropOfAVanishedRecordShowsTheErrorBox();
    void saveButtons_data();
    void saveButtons();
    void recExportThenImport();
    void recCommandsCancelled();
};

void LapTimeWindowTest::pageListedAtStartUp()
{
    AppFixture app;
    app::MainWindow& window = startWithSeason(app, kStore);
    laptime::ui::LapTimePage* p = page(window);
    QVERIFY(p);
    QVERIFY(window.lapTimeFrame()->isAncestorOf(p));
    QCOMPARE(p->timeList()->model()->rowCount(), 3);
    // Index 2 is the last line of kStore, so the list keeps the order of the file and does not
    // sort by time.
    QCOMPARE(p->timeList()->model()->index(2, laptime::LapTimeListModel::DriverColumn).data().toString(),
        QStringLiteral("Fast Guy"));
    for (const char* name : { "txtQTime", "txtRTime", "txtQDate", "txtRDate" })
        QVERIFY2(controls::hasEntryMask(trackDataBox(window, name)), name);
    for (app::MenuEntry entry : { app::MenuEntry::ExportLapTimes, app::MenuEntry::ImportLapTimes })
        QVERIFY2(window.menuEntry(entry)->isEnabled(), qPrintable(window.menuEntry(entry)->objectName()));
    // Enabled in themselves; the page is disabled while no slot is shown.
    QVERIFY(window.trackDataPage()->saveQualButton()->isEnabledTo(window.trackDataPage()));
    QVERIFY(window.trackDataPage()->saveRaceButton()->isEnabledTo(window.trackDataPage()));
}

namespace {

// What the window holds of the lap times as it is first painted, for a start-up with `store`.
struct AtFirstPaint {
    // Stays false until the paint callback has run. The other two members hold real observations
    // only once this is true.
    bool painted = false;
    bool pageMade = false;
    QStringList told;
};

// Uses build() and runs the load sequence itself, so that the callback is in place before anything
// can be painted. The callback holds `app` and `seen` by reference and may run after this function
// has returned, so both must live on in the caller.
app::MainWindow& startWatchingTheFirstPaint(AppFixture& app, const QByteArray& store, AtFirstPaint& seen)
{
    const QString gp2 = app.scratch(QStringLiteral("gp2"));
    writeFileBytes(gp2 + QStringLiteral("/gp2.exe"), "exe");
    app.storeSetting(QStringLiteral("Gp2Path"), gp2);
    writeFileBytes(app.programDir().file(QStringLiteral("Time.lda")), store);
    app::MainWindow& window = app.build();
    // The paint may come while the start-up still runs (profile reads let events run).
    app::onFirstPaint(window, [&app, &window, &seen] {
        seen = { true, window.lapTimePageMade(), app.messages.texts() };
    });
    app::runLoadSequence(window, QString());
    return window;
}

} // namespace

void LapTimeWindowTest::pageMadeOnceWhenFirstNeeded_data()
{
    QTest::addColumn<bool>("shownFirst");
    QTest::newRow("after the first paint") << false;
    QTest::newRow("its page shown at once") << true;
}

void LapTimeWindowTest::pageMadeOnceWhenFirstNeeded()
{
    QFETCH(bool, shownFirst);
    AppFixture app;
    AtFirstPaint seen;
    app::MainWindow& window
        = startWatchingTheFirstPaint(app, kStore.join(QStringLiteral("\r\n")).toUtf8() + "\r\n", seen);
    // With the page brought to the front before the window is exposed, it has to exist at once and
    // can't wait for the first paint. That is why the check on `pageMade` further down lets this
    // row through.
    if (shownFirst) {
        showLapTimes(window);
        QVERIFY(window.lapTimePageMade());
        QVERIFY(page(window)->isVisible());
    }
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(seen.painted);
    // The first paint needs no lap times.
    QVERIFY(!seen.pageMade || shownFirst);
    // Polled, since in the other row nothing asks for the page and it is made some time after the
    // paint, from the event loop.
    QTRY_VERIFY(window.lapTimePageMade());
    laptime::ui::LapTimePage* made = page(window);
    showLapTimes(window);
    QCoreApplication::processEvents();
    // The same pointer after the switch, and a single page in the frame, show that bringing the
    // tab to the front did not make a second page beside the one already there.
    QCOMPARE(page(window), made);
    QCOMPARE(window.lapTimeFrame()->findChildren<laptime::ui::LapTimePage*>().size(), 1);
    QCOMPARE(made->timeList()->model()->rowCount(), 3);
    QVERIFY(made->isVisible());
}

void LapTimeWindowTest::aStoreTooLongIsToldWithTheStartUp()
{
    // Not only once the user opens the page: the start-up lists the store right after its paint.
    AppFixture app;
    AtFirstPaint seen;
    app::MainWindow& window
        = startWatchingTheFirstPaint(app, QByteArray("1:00.000;;Race;D;T;Track\r\n").repeated(32768), seen);
    const QString cut = laptime::ui::lapTimeListCutText(32768);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Waits for exactly one message, so a second listing that told the same again would fail here.
    QTRY_COMPARE(app.messages.texts().count(cut), 1);
    QVERIFY(seen.painted);
    // `told` is the copy taken at the first paint. The message missing there and present now means
    // that the listing did not hold up the paint.
    QVERIFY(!seen.told.contains(cut));
    // Still the page shown at start-up, so opening the lap time page can't have been what brought
    // the message.
    QCOMPARE(window.pageTabs()->currentIndex(), int(app::MainWindow::FileManagerTab));
    QCOMPARE(page(window)->timeList()->model()->rowCount(), 32767);
}

namespace {

const QStringList kSlotA
    = { "1:22.001", "1999-06-18", "A Qualifier", "A Works", "1:24.145", "1999-06-19", "A Racer", "A Team" };
const QStringList kSlotC
    = { "1:22.001", "1999-06-18", "C Qualifier", "C Works", "1:24.145", "1999-06-19", "C Racer", "C Team" };

// Takes the list by value, so the constants passed in stay as they are. replaced(kSlotC, 4, racer)
// overwrites places 4 to 7, the race half, and leaves 0 to 3 alone. `from` plus the size of `with`
// must not go beyond the list.
QStringList replaced(QStringList values, int from, const QStringList& with)
{
    for (int i = 0; i < with.size(); ++i)
        values[from + i] = with.at(i);
    return values;
}

} // namespace

void LapTimeWindowTest::dropCopiesTheTimeIntoTheSlot_data()
{
    QTest::addColumn<QString>("shown"); // the node selected before the drop, "" for the root
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("slot3");
    const QStringList qualmann = { "1:30.000", "2000-01-02", "Jacques Qualmann", "Dropteam" };
    const QStringList racer = { "1:31.500", "2001-02-03", "Plain Racer", "Racing" };
    const QStringList fast = { "1:29.999", "2002-03-04", "Fast Guy", "Quick" };
    QTest::newRow("qual in a race driver's name") << "t11"
                                                  << "t13" << 1 << replaced(kSlotC, 0, qualmann);
    // A node below the slot's own counts as the slot: "t13-Track" leads to slot 3 just as "t13"
    // does.
    QTest::newRow("race record on the track node") << "t11"
                                                   << "t13-Track" << 2 << replaced(kSlotC, 4, racer);
    QTest::newRow("on the slot shown") << "t13"
                                       << "t13" << 3 << replaced(kSlotC, 0, fast);
    QTest::newRow("with no slot shown") << ""
                                        << "t13" << 2 << replaced(kSlotC, 4, racer);
}

void LapTimeWindowTest::dropCopiesTheTimeIntoTheSlot()
{
    QFETCH(QString, shown);
    QFETCH(QString, target);
    QFETCH(int, row);
    QFETCH(QStringList, slot3);
    AppFixture app;
    app::MainWindow& window = startWithSeason(app, kStore);
    selectNode(window, shown);
    // The number of the slot on screen, 1 for "t11" and 3 for "t13". It picks the checks at the
    // end and has to be unchanged after the drop.
    const int before = season::ui::SeasonTree::slotOfKey(shown);
    if (before == 1)
        trackDataBox(window, "txtQTeam")->setText(QStringLiteral("Edited")); // not written back yet
    showLapTimes(window);

    dropRow(window, row, target);

    // The drop fills one half of slot 3: the other four values have to be the ones it had before.
    QCOMPARE(recordKeys(window, 3), slot3);
    QCOMPARE(window.state().document.currentSlot, before);
    QCOMPARE(window.seasonTree()->dropHighlight(), nullptr);
    QVERIFY(app.messages.shown.isEmpty());
    if (before == 1) {
        // Place 3 is QTeam. The text typed before the drop has to reach slot 1, where it belongs,
        // and must be neither lost nor written to the slot dropped on.
        QCOMPARE(recordKeys(window, 1), replaced(kSlotA, 3, { "Edited" }));
        QCOMPARE(trackDataBox(window, "txtPath")->text(), QStringLiteral("/tracks/A.dat"));
        QCOMPARE(trackDataBox(window, "txtQTeam")->text(), QStringLiteral("Edited"));
    } else if (before == 3) {
        // The slot on screen was the target, so its boxes have to be refreshed; for row 3 of the
        // list the driver's box reads "Fast Guy".
        QCOMPARE(trackDataBox(window, "txtQDriver")->text(), slot3.at(2));
    } else {
        QCOMPARE(trackDataBox(window, "txtPath")->text(), QString());
        QCOMPARE(trackDataBox(window, "txtRDriver")->text(), QString());
    }
}

void LapTimeWindowTest::dropOnASlotWithoutTrack()
{
    AppFixture app;
    app::MainWindow& window = startWithSeason(app, kStore);
    selectNode(window, QStringLiteral("t11"));
    showLapTimes(window);
    dropRow(window, 1, QStringLiteral("t15"));

    QCOMPARE(app.messages.texts(), QStringList({ kNoTrack }));
    QCOMPARE(app.messages.shown.first().icon, harnix::Messages::Icon::Information);
    // Eight empty values: a refused drop leaves no part of the record behind.
    QCOMPARE(recordKeys(window, 5), QStringList(8, QString()));
    QCOMPARE(window.state().document.currentSlot, 1);
    QCOMPARE(trackDataBox(window, "txtPath")->text(), QStringLiteral("/tracks/A.dat"));
    QCOMPARE(trackDataBox(window, "txtQDriver")->text(), QStringLiteral("A Qualifier"));
}

void LapTimeWindowTest::dropOutsideAnyNode_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("below the nodes") << "";
    // The root is no slot.
    QTest::newRow("root") << "r";
}

void LapTimeWindowTest::dropOutsideAnyNode()
{
    QFETCH(QString, target);
    AppFixture app;
    app::MainWindow& window = startWithSeason(app, kStore);
    selectNode(window, QStringLiteral("t11"));
    showLapTimes(window);
    if (target.isEmpty())
        window.seasonTree()->collapseAll(); // room below the root
    dropRow(window, 1, target);

    QCOMPARE(app.messages.texts(), QStringList({ kNotHere }));
    // Unlike the box for a slot without a track, this one carries no icon, and its title is
    // checked too.
    QCOMPARE(app.messages.shown.first().icon, harnix::Messages::Icon::None);
    QCOMPARE(app.messages.shown.first().title, QStringLiteral("Gp2 Velmora"));
    QCOMPARE(recordKeys(window, 3), kSlotC);
    QCOMPARE(window.state().document.currentSlot, 1);
}

void LapTimeWindowTest::dropOnAnotherPageDoesNothing()
{
    AppFixture app;
    app::MainWindow& window = startWithSeason(app, kStore);
    selectNode(window, QStringLiteral("t11"));
    // Makes sure that selecting the node has brought up a page other than the lap times. Otherwise
    // the drop below would be an ordinary one and the test would prove nothing.
    QCOMPARE(window.pageTabs()->currentIndex(), int(app::MainWindow::TrackDataTab));
    dropRow(window, 1, QStringLiteral("t13"));
    QVERIFY(app.messages.shown.isEmpty());
    QCOMPARE(recordKeys(window, 3), kSlotC);
    QCOMPARE(window.seasonTree()->dropHighlight(), nullptr);
}

void LapTimeWindowTest::dropOfAVanishedRecordShowsTheErrorBox()
{
    AppFixture app;
    app::MainWindow& window = startWithSeason(app, kStore);
    selectNode(window, QStringLiteral("t11"));
    showLapTimes(window);
    // The store lost lines since it was listed.
    writeFileBytes(page(window)->storeFile(), "1:00.000;;Race;;;\r\n");
    // The list still shows three rows while the file now has one line, so row 3 passes the tree's
    // checks and fails when its record is read.
    dropRow(window, 3, QStringLiteral("t13"));

    const QStringList errors = errorBoxes(app.messages);
    QCOMPARE(errors.size(), 1);
    // Just the start and the end of the box are compared; the description in between is left open.
    QVERIFY(errors.first().startsWith(QLatin1String("Error Nr: 62")));
    QVERIFY(errors.first().endsWith(QLatin1String("Error Source: DropTime()")));
    QCOMPARE(recordKeys(window, 3), kSlotC);
    QCOMPARE(window.state().document.currentSlot, 1);
    QCOMPARE(trackDataBox(window, "txtPath")->text(), QStringLiteral("/tracks/A.dat"));
}

void LapTimeWindowTest::saveButtons_data()
{
    QTest::addColumn<bool>("qual");
    QTest::addColumn<QString>("line");
    // The last field is the track name of the slot, the others come from the half of the page that
    // the button belongs to.
    QTest::newRow("qual") << true << "1:22.001;1999-06-18;Qual;C Qualifier;C Works;C Ring";
    QTest::newRow("race") << false << "1:24.145;1999-06-19;Race;C Racer;C Team;C Ring";
}

void LapTimeWindowTest::saveButtons()
{
    QFETCH(bool, qual);
    QFETCH(QString, line);
    AppFixture app;
    app::MainWindow& window = startWithSeason(app);
    selectNode(window, QStringLiteral("t13"));
    QPushButton* button = qual ? window.trackDataPage()->saveQualButton() : window.trackDataPage()->saveRaceButton();
    QTest::mouseClick(button, Qt::LeftButton);
    const harnix::LapTimeStore laps;
    // Read back from the file, while the row count below shows that the list took up the new
    // record without a restart.
    QCOMPARE(laps.getAllRecords(page(window)->storeFile()), QStringList({ line }));
    QCOMPARE(page(window)->timeList()->model()->rowCount(), 1);
    QVERIFY(app.messages.shown.isEmpty());

    // An empty time is refused before anything is written, so the store keeps its one record from
    // the first click.
    trackDataBox(window, qual ? "txtQTime" : "txtRTime")->clear();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(app.messages.texts(), QStringList({ "You must have a time to save a time." }));
    QCOMPARE(laps.getAllRecords(page(window)->storeFile()).size(), 1);
}

void LapTimeWindowTest::recExportThenImport()
{
    AppFixture app;
    app::MainWindow& window = startWithSeason(app);
    const QString filter = QStringLiteral("Lap Time Data File (*.rec)|*.rec|All files (*.*)|*.*|");
    const QString rec = app.scratch(QStringLiteral("laps.rec"));
    selectNode(window, QStringLiteral("t13"));
    trackDataBox(window, "txtQDriver")->setText(QStringLiteral("Edited Driver")); // written back by the export

    app.dialogs.saveAnswers << rec;
    window.menuEntry(app::MenuEntry::ExportLapTimes)->trigger();
    QCOMPARE(app.dialogs.requests.size(), 1);
    QCOMPARE(app.dialogs.requests.first().title, QStringLiteral("Save Record File"));
    QCOMPARE(app.dialogs.requests.first().filters, harnix::FileTools::filterToQtFilters(filter));
    QCOMPARE(app.dialogs.requests.first().defaultSuffix, QStringLiteral("rec"));
    QCOMPARE(app.messages.texts(), QStringList({ laptime::recExportWithoutStateFileText() }));
    QCOMPARE(readFileBytes(rec).size(), laptime::kRecImageSize);

    // Changes after the export: one in the season, one only on screen.
    season::SaveIniValue(QStringLiteral("Track 1"), QStringLiteral("QTeam"), QStringLiteral("Changed"),
        window.state().document.workingCopy());
    // Neither this text nor the team changed in slot 1 may survive the import: the file holds the
    // values from before.
    trackDataBox(window, "txtRDriver")->setText(QStringLiteral("Old Shown"));

    app.dialogs.openAnswers << rec;
    window.menuEntry(app::MenuEntry::ImportLapTimes)->trigger();
    QCOMPARE(app.dialogs.requests.size(), 2);
    QCOMPARE(app.dialogs.requests.at(1).title, QStringLiteral("Select a Record File"));
    QCOMPARE(app.dialogs.requests.at(1).filters, harnix::FileTools::filterToQtFilters(filter));
    // "A Works" has to be back in place of "Changed".
    QCOMPARE(recordKeys(window, 1), kSlotA);
    QCOMPARE(recordKeys(window, 3), replaced(kSlotC, 2, { "Edited Driver" }));
    // The slot on screen shows what was imported and does not write its old boxes back.
    QCOMPARE(trackDataBox(window, "txtRDriver")->text(), QStringLiteral("C Racer"));
    // Leaving a slot writes its boxes back to the season. Had the import left "Old Shown" in the
    // box, this step would carry it into slot 3, over the imported driver.
    selectNode(window, QStringLiteral("t11"));
    QCOMPARE(slotValue(window, 3, "RDriver"), QStringLiteral("C Racer"));
    // Still the one message of the export: the import succeeded without a box.
    QCOMPARE(app.messages.shown.size(), 1);
}

void LapTimeWindowTest::recCommandsCancelled()
{
    AppFixture app;
    app::MainWindow& window = startWithSeason(app);
    const QByteArray before = readFileBytes(window.state().document.workingCopy());
    // No answers are queued for the dialogs, so both come back cancelled. The two requests show
    // that each command did ask, and the byte comparison that neither touched the working copy.
    window.menuEntry(app::MenuEntry::ExportLapTimes)->trigger();
    window.menuEntry(app::MenuEntry::ImportLapTimes)->trigger();
    QCOMPARE(app.dialogs.requests.size(), 2);
    QVERIFY(app.messages.shown.isEmpty());
    QCOMPARE(readFileBytes(window.state().document.workingCopy()), before);
}

} // namespace velmora::test

// The class is declared in this .cpp file, so its meta-object code comes from the .moc included
// below; without that include the program would not link.
VELMORA_QTEST_MAIN(velmora::test::LapTimeWindowTest)
#include "lap_time_window_test.moc"
