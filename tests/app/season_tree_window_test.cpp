// The season tree in the main window: node texts, node clicks, Delete, drops from the desktop and
// from the file list, moving slots, and the file manager's double click into the first free slot.
#include "support/app_fixture.h"

#include "app/menu_pics_page.h"
#include "season/profile.h"
#include "season/season_file.h"
#include "season/ui/season_tree.h"
#include "season/ui/track_data_page.h"
#include "support/desktop_drop.h"
#include "support/info_block_fixture.h"
#include "support/qt_test_group/qt_test_group.h"
#include "track/file_item_mime.h"
#include "track/ui/file_list_view.h"
#include "track/ui/file_manager_pane.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

#include <memory>

namespace velmora::test {

namespace {

// The tests compare the message as a whole, including the space before the line break.
const QString kDropWarning
    = QStringLiteral("You can only add track files this way, if you want to add a menu pic you \n"
                     "have to use the included file manager.");

// Test data columns need the exact type, and a bare literal would not be a QString. Besides node
// keys it is used for file names, button names and expected texts, all of them Latin-1.
QString key(const char* text)
{
    return QString::fromLatin1(text);
}

// A slot whose every field differs from any other slot made with another tag.
season::SlotData filledSlot(const QString& tag, const QString& bigPic = QString(), const QString& smallPic = QString())
{
    season::SlotData d;
    d.path = QStringLiteral("/tracks/") + tag + QStringLiteral(".dat");
    // Laps, tyre ware, length, times and dates are the same for every tag. Two slots are told
    // apart by the path, name, country, adjective, drivers and teams, which carry the tag: "C"
    // gives "/tracks/C.dat" and "C Ring".
    d.laps = QStringLiteral("44");
    d.ware = QStringLiteral("21000");
    d.length = QStringLiteral("4321");
    d.name = tag + QStringLiteral(" Ring");
    d.country = tag + QStringLiteral("land");
    d.adjective = tag + QStringLiteral("ish");
    d.rTime = QStringLiteral("1:24.145");
    d.qTime = QStringLiteral("1:22.001");
    d.rDate = QStringLiteral("1999-06-19");
    d.qDate = QStringLiteral("1999-06-18");
    d.rDriver = tag + QStringLiteral(" Racer");
    d.qDriver = tag + QStringLiteral(" Qualifier");
    d.rTeam = tag + QStringLiteral(" Team");
    d.qTeam = tag + QStringLiteral(" Works");
    // Both pictures are empty by default, and an empty picture gets no node, so a slot made from a
    // tag alone has just its track node.
    d.bPic = bigPic;
    d.sPic = smallPic;
    return d;
}

// An item inside a collapsed node has no rectangle to click on. Expanding makes each node
// reachable, and the events let the view finish its layout before positions are read.
void expandAll(season::ui::SeasonTree* tree)
{
    tree->expandAll();
    QCoreApplication::processEvents();
}

// The point is in viewport coordinates, as mouse and drop events need it. An unknown key gives (0,
// 0), so a mistyped key in a drop test does not fail here but aims at the viewport's corner.
QPoint nodeCentre(season::ui::SeasonTree* tree, const QString& nodeKey)
{
    QTreeWidgetItem* item = tree->node(nodeKey);
    if (item == nullptr)
        return {};
    // Scrolling comes first because visualItemRect is relative to what the viewport shows at that
    // moment.
    tree->scrollToItem(item);
    // Near the start of the text: a long path reaches past the viewport's right edge.
    const QRect rect = tree->visualItemRect(item);
    // When the tree is scrolled sideways the left edge can be negative; it is taken as 0 then, so
    // the point stays inside the viewport.
    return { qMax(rect.left(), 0) + 8, rect.center().y() };
}

// A real mouse click on a node, as the user selects it.
bool clickNode(season::ui::SeasonTree* tree, const QString& nodeKey)
{
    expandAll(tree);
    if (tree->node(nodeKey) == nullptr)
        return false;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, nodeCentre(tree, nodeKey));
    // The result says whether the node really became the current one. Callers wrap the call in
    // QVERIFY, so a click that misses ends the test there and not in a later comparison.
    return tree->currentItem() == tree->node(nodeKey);
}

// Drag enter, move and drop on the node (or, for "", below the last node).
void dropOn(season::ui::SeasonTree* tree, const QString& nodeKey, const QMimeData* data)
{
    expandAll(tree);
    // The empty key aims three pixels above the viewport's lower edge. That lies below the last
    // node only as long as the expanded tree is shorter than the viewport, so it suits a season
    // with few filled slots.
    const QPoint at = nodeKey.isEmpty() ? QPoint(5, tree->viewport()->height() - 3) : nodeCentre(tree, nodeKey);
    dropAt(tree->viewport(), at, data);
}

// The kind travels with the path: 0 is a track, 1 a small picture, 2 a large one, 3 a folder. The
// unique_ptr takes over the raw pointer; a temporary passed with .get() lives until the dropOn
// call has ended.
std::unique_ptr<QMimeData> fileListItem(const QString& path, int kind)
{
    return std::unique_ptr<QMimeData>(track::makeFileItemMime({ path, kind }));
}

// A missing node gives an empty list, just like a node without children. Where the difference
// matters the test has to look the node up itself.
QStringList childKeys(QTreeWidgetItem* item)
{
    QStringList keys;
    for (int i = 0; item != nullptr && i < item->childCount(); ++i)
        keys << season::ui::SeasonTree::key(item->child(i));
    return keys;
}

} // namespace

// Most tests follow one path: startWith fills slots, a click, key or drop acts on the tree, and
// then the working copy, the node texts and the pages are compared. Qt Test runs a function once
// for each row of the function with the same name and "_data", so a new row needs no new code.
class SeasonTreeWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nodeTexts();
    void nodeClickSelectsPage_data();
    void nodeClickSelectsPage();
    void rootAndEmptySlotClick();
    void deleteTrackEmptiesSlot_data();
    void deleteTrackEmptiesSlot();
    void deletePicture_data();
    void deletePicture();
    void upDownEnabling_data();
    void upDownEnabling();
    void moveSwapsSlots_data();
    void moveSwapsSlots();
    void dropTrackFromDesktop();
    void dropOnlyTracksFromDesktop_data();
    void dropOnlyTracksFromDesktop();
    void dropLapsClamped_data();
    void dropLapsClamped();
    void dropPictureFromFileList_data();
    void dropPictureFromFileList();
    void dropOnlyOnFileManagerPage();
    void valueASeasonCannotHoldIsRefused_data();
    void valueASeasonCannotHoldIsRefused();
    void nameShownOnLeavingNameBox();
    void openedTrackTakesFirstFreeSlot();
    void statusBarTellsWhatWentIntoASlot_data();
    void statusBarTellsWhatWentIntoASlot();

private:
    // A started window whose working copy holds these slots, loaded into the tree.
    app::MainWindow& startWith(AppFixture& app, const QList<std::pair<int, season::SlotData>>& slots);
    QString trackFile(AppFixture& app, const QString& name, const QByteArray& block);
    QString picture(AppFixture& app, const QString& name, QSize size);
};

// The slots can be written only after start(), as the path of the working copy comes from the
// running window. Writing to the file goes past the tree, so LoadSeason has to follow.
app::MainWindow& SeasonTreeWindowTest::startWith(AppFixture& app, const QList<std::pair<int, season::SlotData>>& slots)
{
    app::MainWindow& window = app.start();
    for (const auto& [slot, data] : slots)
        SaveTrackData(slot, data, window.state().document.workingCopy());
    window.LoadSeason();
    return window;
}

// The block becomes the head of a file that passes as a track. The tests that need a file which is
// no track write plain bytes instead.
QString SeasonTreeWindowTest::trackFile(AppFixture& app, const QString& name, const QByteArray& block)
{
    QString path = app.scratch(name);
    writeFileBytes(path, trackWithHead(block));
    return path;
}

// The format is given as "BMP" and does not depend on the file name. The size matters: the tests
// use 640 x 480 for large pictures and 440 x 330 for small ones.
QString SeasonTreeWindowTest::picture(AppFixture& app, const QString& name, QSize size)
{
    QString path = app.scratch(name);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    image.save(path, "BMP");
    return path;
}

void SeasonTreeWindowTest::nodeTexts()
{
    AppFixture app;
    season::SlotData noName = filledSlot(QStringLiteral("C"), QStringLiteral("/pics/big.bmp"));
    // Slot 3 has a path but no name: it counts as occupied and shows a placeholder. An empty slot,
    // in contrast, shows just "Track" and its number.
    noName.name.clear();
    app::MainWindow& window
        = startWith(app, { { 3, noName }, { 12, filledSlot(QStringLiteral("L"), {}, QStringLiteral("/pics/s.bmp")) } });
    season::ui::SeasonTree* tree = window.seasonTree();

    QCOMPARE(tree->root()->text(0), QStringLiteral("Gp2 Track's"));
    QCOMPARE(season::ui::SeasonTree::key(tree->root()), key("r"));
    QCOMPARE(tree->root()->childCount(), 16);
    // A slot's key is "t" and the slot number plus 10: t11 is slot 1, t13 is slot 3, t26 is slot
    // 16. Nodes below it add "-Track", "-BPic" or "-SPic". The root is "r".
    QCOMPARE(tree->node(key("t11"))->text(0), QStringLiteral("Track 1"));
    QCOMPARE(tree->node(key("t26"))->text(0), QStringLiteral("Track 16"));
    QCOMPARE(tree->node(key("t13"))->text(0), QStringLiteral("3. -[No Name]-"));
    // Only what the slot has gets a node: slot 3 has a large picture and no small one, slot 12 the
    // other way round.
    QCOMPARE(childKeys(tree->node(key("t13"))), QStringList({ "t13-Track", "t13-BPic" }));
    QCOMPARE(tree->node(key("t13-Track"))->text(0), noName.path);
    QCOMPARE(tree->node(key("t13-BPic"))->text(0), QStringLiteral("Big Pic: /pics/big.bmp"));
    QCOMPARE(tree->node(key("t22"))->text(0), QStringLiteral("12. L Ring"));
    QCOMPARE(childKeys(tree->node(key("t22"))), QStringList({ "t22-Track", "t22-SPic" }));
    QCOMPARE(tree->node(key("t22-SPic"))->text(0), QStringLiteral("Small Pic: /pics/s.bmp"));
    QVERIFY(childKeys(tree->node(key("t11"))).isEmpty());
    // Keys live in the data role; nodes carry no object names.
    QVERIFY(tree->node(key("t13"))->data(0, Qt::UserRole).toString() == key("t13"));

    // The flags count from 0, so slots 3 and 12 are indexes 2 and 11. Comparing the whole array
    // also shows that no other slot is marked.
    std::array<bool, 16> occupied {};
    occupied[2] = occupied[11] = true;
    QCOMPARE(window.state().document.slotOccupied, occupied);
}

void SeasonTreeWindowTest::nodeClickSelectsPage_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("node");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pictureTab");
    QTest::addColumn<QString>("shown"); // the picture in the box
    const int pics = app::MainWindow::MenuPicsTab;
    const int data = app::MainWindow::TrackDataTab;
    QTest::newRow("big picture") << key("t11") << key("t13-BPic") << pics << 0 << key("big.bmp");
    QTest::newRow("small picture") << key("t11") << key("t13-SPic") << pics << 1 << key("small.bmp");
    // Neither the page nor the picture tab changes: the picture is loaded all the same.
    QTest::newRow("big picture after another") << key("t14-BPic") << key("t13-BPic") << pics << 0 << key("big.bmp");
    QTest::newRow("small picture after another") << key("t14-SPic") << key("t13-SPic") << pics << 1 << key("small.bmp");
    // With -1 the picture tab is not checked, since the track page is in front. The box must hold
    // slot 3's small picture even so, and in the "slot" row this is right after a click on slot
    // 4's large one.
    QTest::newRow("track") << key("t11") << key("t13-Track") << data << -1 << key("small.bmp");
    QTest::newRow("slot") << key("t14-BPic") << key("t13") << data << -1 << key("small.bmp");
}

void SeasonTreeWindowTest::nodeClickSelectsPage()
{
    QFETCH(QString, from);
    QFETCH(QString, node);
    QFETCH(int, page);
    QFETCH(int, pictureTab);
    QFETCH(QString, shown);
    AppFixture app;
    const QString big = picture(app, QStringLiteral("big.bmp"), { 640, 480 });
    const QString small = picture(app, QStringLiteral("small.bmp"), { 440, 330 });
    // Slot 4 has pictures of its own with other file names, so a picture left over from it cannot
    // pass for slot 3's.
    const QString otherBig = picture(app, QStringLiteral("other-big.bmp"), { 640, 480 });
    const QString otherSmall = picture(app, QStringLiteral("other-small.bmp"), { 440, 330 });
    app::MainWindow& window = startWith(app,
        { { 1, filledSlot(QStringLiteral("A")) }, { 3, filledSlot(QStringLiteral("C"), big, small) },
            { 4, filledSlot(QStringLiteral("D"), otherBig, otherSmall) } });
    // The picture tab that was selected before must not decide the picture shown.
    window.menuPicsPage()->pictureTabs()->setCurrentIndex(pictureTab == 0 ? 0 : 1);
    QVERIFY(clickNode(window.seasonTree(), from));

    QVERIFY(clickNode(window.seasonTree(), node));
    QCOMPARE(window.state().document.currentSlot, 3);
    QCOMPARE(window.pageTabs()->currentIndex(), page);
    if (pictureTab >= 0) {
        QCOMPARE(window.menuPicsPage()->pictureTabs()->currentIndex(), pictureTab);
        // The box is half the size of the picture: 640 x 480 is shown at 320 x 240, and 440 x 330
        // at 220 x 165.
        QCOMPARE(window.menuPicsPage()->pictureBox()->size(), pictureTab == 0 ? QSize(320, 240) : QSize(220, 165));
    }
    // The rows name only the file; scratch() turns it into the same path that picture() wrote to.
    QCOMPARE(window.menuPicsPage()->shownPicture(), app.scratch(shown));
    QCOMPARE(trackDataBox(window, "txtName")->text(), QStringLiteral("C Ring"));
    QCOMPARE(window.trackDataPage()->picture(season::ui::TrackDataPage::Picture::Large), big);
    QVERIFY(window.trackDataPage()->isEnabled());
    QVERIFY(window.menuPicsPage()->isEnabled());
}

void SeasonTreeWindowTest::rootAndEmptySlotClick()
{
    AppFixture app;
    app::MainWindow& window = startWith(app, { { 2, filledSlot(QStringLiteral("B")) } });
    season::ui::SeasonTree* tree = window.seasonTree();
    QVERIFY(clickNode(tree, key("t12")));
    trackDataBox(window, "txtName")->setText(QStringLiteral("Edited"));

    // An empty slot: shown but not editable; the slot left is written back.
    QVERIFY(clickNode(tree, key("t14")));
    // The edit reached the working copy through the click on another slot; setText alone writes
    // nothing there.
    QCOMPARE(slotValue(window, 2, "Name"), QStringLiteral("Edited"));
    QCOMPARE(window.state().document.currentSlot, 4);
    QCOMPARE(window.pageTabs()->currentIndex(), int(app::MainWindow::TrackDataTab));
    QVERIFY(!window.trackDataPage()->isEnabled());
    // The two pages differ for an empty slot: the track data is locked, the pictures page stays
    // enabled. With the root selected both are locked.
    QVERIFY(window.menuPicsPage()->isEnabled());

    QVERIFY(clickNode(tree, key("t12")));
    trackDataBox(window, "txtCountry")->setText(QStringLiteral("Elsewhere"));
    QVERIFY(clickNode(tree, key("r")));
    QCOMPARE(slotValue(window, 2, "Country"), QStringLiteral("Elsewhere"));
    // Slot 0 means that no slot is selected. The edit in slot 2 is still written back on the way
    // there.
    QCOMPARE(window.state().document.currentSlot, 0);
    QCOMPARE(window.pageTabs()->currentIndex(), int(app::MainWindow::FileManagerTab));
    QVERIFY(!window.trackDataPage()->isEnabled());
    QVERIFY(!window.menuPicsPage()->isEnabled());
    QCOMPARE(trackDataBox(window, "txtName")->text(), QString());
    QVERIFY(!window.toolbarButton(app::ToolbarButton::Up)->isEnabled());
    QVERIFY(!window.toolbarButton(app::ToolbarButton::Down)->isEnabled());
}

// Delete on the slot node must do the same as on its track node: the whole slot is emptied,
// pictures included.
void SeasonTreeWindowTest::deleteTrackEmptiesSlot_data()
{
    QTest::addColumn<QString>("node");
    QTest::newRow("track node") << key("t13-Track");
    QTest::newRow("slot node") << key("t13");
}

void SeasonTreeWindowTest::deleteTrackEmptiesSlot()
{
    QFETCH(QString, node);
    AppFixture app;
    app::MainWindow& window = startWith(app,
        { { 3, filledSlot(QStringLiteral("C"), QStringLiteral("/p/b.bmp"), QStringLiteral("/p/s.bmp")) },
            { 4, filledSlot(QStringLiteral("D")) } });
    season::ui::SeasonTree* tree = window.seasonTree();
    QVERIFY(clickNode(tree, node));
    QTest::keyClick(tree, Qt::Key_Delete);

    QCOMPARE(tree->node(key("t13"))->text(0), QStringLiteral("Track 3"));
    QCOMPARE(tree->node(key("t13"))->childCount(), 0);
    // The track node is gone after the deletion, so the selection has to end on the slot node in
    // both rows.
    QCOMPARE(tree->currentItem(), tree->node(key("t13")));
    QVERIFY(!window.state().document.slotOccupied[2]);
    for (const char* name : { "TPath", "Ware", "Length", "Name", "Country", "Adjective", "RTime", "QTime", "RDate",
             "QDate", "RDriver", "QDriver", "RTeam", "QTeam", "BPic", "SPic" })
        QVERIFY2(slotValue(window, 3, name).isEmpty(), name);
    // Laps is left out of the list above because an emptied slot keeps a number there: 3, the same
    // value a dropped track gets when its own laps are missing or too low.
    QCOMPARE(slotValue(window, 3, "Laps"), QStringLiteral("3"));
    // No question, and the neighbour is untouched.
    QVERIFY(app.messages.shown.isEmpty());
    // The neighbour is compared field by field with what it was made from, so a deletion that
    // reached the wrong section would be noticed.
    QCOMPARE(season::LoadTrackData(4, window.state().document.workingCopy()), filledSlot(QStringLiteral("D")));
    QVERIFY(!window.trackDataPage()->isEnabled());
}

void SeasonTreeWindowTest::deletePicture_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("gone");
    QTest::addColumn<QString>("kept");
    // "BPic" and "SPic" serve twice, as the key in the slot's section and as the ending of the
    // node key. The test builds "t17-SPic" from them.
    QTest::newRow("big") << key("t17-BPic") << key("BPic") << key("SPic");
    QTest::newRow("small") << key("t17-SPic") << key("SPic") << key("BPic");
}

void SeasonTreeWindowTest::deletePicture()
{
    QFETCH(QString, node);
    QFETCH(QString, gone);
    QFETCH(QString, kept);
    AppFixture app;
    const QString big = picture(app, QStringLiteral("big.bmp"), { 640, 480 });
    const QString small = picture(app, QStringLiteral("small.bmp"), { 440, 330 });
    app::MainWindow& window = startWith(app, { { 7, filledSlot(QStringLiteral("G"), big, small) } });
    season::ui::SeasonTree* tree = window.seasonTree();
    QVERIFY(clickNode(tree, node));
    // Checked before the deletion, since the empty box expected afterwards would otherwise prove
    // nothing.
    QVERIFY(!window.menuPicsPage()->shownPicture().isEmpty());
    QTest::keyClick(tree, Qt::Key_Delete);

    QVERIFY(tree->node(node) == nullptr);
    const QString file = window.state().document.workingCopy();
    QCOMPARE(season::GetIniValue(season::slotSection(7), gone, file), QString());
    QCOMPARE(season::GetIniValue(season::slotSection(7), kept, file), kept == QLatin1String("BPic") ? big : small);
    QCOMPARE(slotValue(window, 7, "TPath"), filledSlot(QStringLiteral("G")).path);
    // The page keeps its own copy of the picture paths. If the deleted one stayed there, the next
    // write-back would bring it back into the season.
    QCOMPARE(window.trackDataPage()->picture(gone == QLatin1String("BPic") ? season::ui::TrackDataPage::Picture::Large
                                                                           : season::ui::TrackDataPage::Picture::Small),
        QString());
    QCOMPARE(window.menuPicsPage()->shownPicture(), QString());
    QVERIFY(tree->node(key("t17-") + kept) != nullptr);
    QCOMPARE(tree->node(key("t17"))->text(0), QStringLiteral("7. G Ring"));
}

void SeasonTreeWindowTest::upDownEnabling_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("down");
    QTest::newRow("slot 1") << key("t11") << false << true;
    // A node below a slot counts as that slot: the picture of slot 1 cannot move up either.
    QTest::newRow("picture of slot 1") << key("t11-BPic") << false << true;
    QTest::newRow("slot 8") << key("t18") << true << true;
    QTest::newRow("slot 16") << key("t26") << true << false;
    QTest::newRow("root") << key("r") << false << false;
}

void SeasonTreeWindowTest::upDownEnabling()
{
    QFETCH(QString, node);
    QFETCH(bool, up);
    QFETCH(bool, down);
    AppFixture app;
    // Only slot 1 is filled. Slots 8 and 16 are empty and still get their buttons, so the position
    // decides and not the content.
    app::MainWindow& window = startWith(app, { { 1, filledSlot(QStringLiteral("A"), QStringLiteral("/p/b.bmp")) } });
    // Slot 8 has both buttons enabled. Starting there means that a button which must be off has to
    // be switched off by the second click.
    QVERIFY(clickNode(window.seasonTree(), key("t18")));
    QVERIFY(clickNode(window.seasonTree(), node));
    QCOMPARE(window.toolbarButton(app::ToolbarButton::Up)->isEnabled(), up);
    QCOMPARE(window.toolbarButton(app::ToolbarButton::Down)->isEnabled(), down);
}

void SeasonTreeWindowTest::moveSwapsSlots_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("to");
    // Each row starts at an end of the list, where just one direction is possible, and both slots
    // are occupied, so the move has to swap them.
    QTest::newRow("slot 1 down") << 1 << key("Down") << 2;
    QTest::newRow("slot 16 up") << 16 << key("Up") << 15;
}

void SeasonTreeWindowTest::moveSwapsSlots()
{
    QFETCH(int, from);
    QFETCH(QString, button);
    QFETCH(int, to);
    AppFixture app;
    const season::SlotData moved
        = filledSlot(QStringLiteral("M"), QStringLiteral("/p/mb.bmp"), QStringLiteral("/p/ms.bmp"));
    // One picture fewer than the moved slot, so the child counts tell the two apart: track and two
    // pictures make 3, track and one picture make 2.
    const season::SlotData other = filledSlot(QStringLiteral("O"), QStringLiteral("/p/ob.bmp"));
    app::MainWindow& window = startWith(app, { { from, moved }, { to, other } });
    season::ui::SeasonTree* tree = window.seasonTree();
    QVERIFY(clickNode(tree, season::ui::SeasonTree::slotKey(from)));
    // An edit not yet written goes with the track.
    trackDataBox(window, "txtRDriver")->setText(QStringLiteral("Fresh Driver"));
    window.toolbarButton(button == QLatin1String("Up") ? app::ToolbarButton::Up : app::ToolbarButton::Down)->trigger();

    // The expected slot is the original with the typed driver. If the swap took the working copy
    // without writing the page back first, the old "M Racer" would turn up.
    season::SlotData expectedMoved = moved;
    expectedMoved.rDriver = QStringLiteral("Fresh Driver");
    const QString file = window.state().document.workingCopy();
    QCOMPARE(season::LoadTrackData(to, file), expectedMoved);
    QCOMPARE(season::LoadTrackData(from, file), other);
    // The selection goes with the track and does not stay at the old position, so pressing the
    // button again would move the same track on.
    QCOMPARE(window.state().document.currentSlot, to);
    QCOMPARE(tree->currentItem(), tree->slotNode(to));
    QCOMPARE(tree->slotNode(to)->text(0), QString::number(to) + QStringLiteral(". M Ring"));
    QCOMPARE(childKeys(tree->slotNode(to)).size(), 3);
    QCOMPARE(tree->slotNode(from)->text(0), QString::number(from) + QStringLiteral(". O Ring"));
    QCOMPARE(childKeys(tree->slotNode(from)).size(), 2);
    QCOMPARE(trackDataBox(window, "txtName")->text(), QStringLiteral("M Ring"));
    // The track ends in slot 2 or 15, so both buttons are enabled afterwards, including the one
    // that was off at the end of the list.
    QCOMPARE(window.toolbarButton(app::ToolbarButton::Up)->isEnabled(), to != 1);
    QCOMPARE(window.toolbarButton(app::ToolbarButton::Down)->isEnabled(), to != 16);
    QVERIFY(errorBoxes(app.messages).isEmpty());
}

void SeasonTreeWindowTest::dropTrackFromDesktop()
{
    AppFixture app;
    app::MainWindow& window = startWith(
        app, { { 5, filledSlot(QStringLiteral("E"), QStringLiteral("/p/b.bmp"), QStringLiteral("/p/s.bmp")) } });
    // The block has no adjective: "Italian" must come from the country. "None Entered" for the
    // qualifying record stands for no time, so qTime is expected empty.
    const QString track = trackFile(app, QStringLiteral("monza.dat"),
        "#GP2INFO|Name|Monza|Country|Italy|Laps|53|Tyre|23000|LengthMeters|5800|LapRecord|1:25.100|"
        "LapRecordQualify|None Entered|");
    const QString second = trackFile(app, QStringLiteral("other.dat"), "#GP2INFO|Name|Other|");
    const auto data = desktopFiles({ track, second });
    // Two tracks are dropped at once, on a picture node. The first one is taken, and it goes to
    // the slot the node belongs to.
    dropOn(window.seasonTree(), key("t15-SPic"), data.get());

    const season::SlotData slot = season::LoadTrackData(5, window.state().document.workingCopy());
    QCOMPARE(slot.path, track);
    QCOMPARE(slot.name, QStringLiteral("Monza"));
    QCOMPARE(slot.country, QStringLiteral("Italy"));
    QCOMPARE(slot.adjective, QStringLiteral("Italian"));
    QCOMPARE(slot.laps, QStringLiteral("53"));
    QCOMPARE(slot.ware, QStringLiteral("23000"));
    QCOMPARE(slot.length, QStringLiteral("5800"));
    QCOMPARE(slot.rTime, QStringLiteral("1:25.100"));
    QCOMPARE(slot.qTime, QString());
    // Pictures, drivers, teams and dates go with the old track.
    for (const QString& value :
        { slot.bPic, slot.sPic, slot.rDriver, slot.qDriver, slot.rTeam, slot.qTeam, slot.rDate, slot.qDate })
        QCOMPARE(value, QString());

    season::ui::SeasonTree* tree = window.seasonTree();
    QCOMPARE(tree->slotNode(5)->text(0), QStringLiteral("5. Monza"));
    // The two picture nodes of the old track have to go as well, including the one the drop was
    // made on.
    QCOMPARE(childKeys(tree->slotNode(5)), QStringList({ "t15-Track" }));
    QCOMPARE(tree->node(key("t15-Track"))->text(0), track);
    QVERIFY(window.state().document.slotOccupied[4]);
    // No slot was selected before, and the drop selects none, so the track page stays empty
    // although slot 5 has been filled.
    QCOMPARE(window.state().document.currentSlot, 0);
    QCOMPARE(tree->dropHighlight(), nullptr);
    QCOMPARE(trackDataBox(window, "txtName")->text(), QString());
    QVERIFY(app.messages.shown.isEmpty());
}

void SeasonTreeWindowTest::dropOnlyTracksFromDesktop_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("warned");
    const QByteArray track = trackWithHead("#GP2INFO|Name|Spa|");
    // The content is a real track, so it is the extension alone that brings the warning.
    QTest::newRow("picture") << key("big.bmp") << track << key("t12") << true;
    // The root takes no track, so nothing is stored here; the missing warning is what shows that
    // ".DAT" passed as a track's extension.
    QTest::newRow("upper-case extension is a track's") << key("SPA.DAT") << track << key("r") << false;
    // The extension fits but the content does not: the file is dropped without a message.
    QTest::newRow("no track inside") << key("empty.dat") << QByteArray(5000, 'x') << key("t12") << false;
    QTest::newRow("on the root") << key("spa.dat") << track << key("r") << false;
    QTest::newRow("below the nodes") << key("spa.dat") << track << QString() << false;
}

void SeasonTreeWindowTest::dropOnlyTracksFromDesktop()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, target);
    QFETCH(bool, warned);
    AppFixture app;
    app::MainWindow& window = startWith(app, { { 2, filledSlot(QStringLiteral("B")) } });
    const QString path = app.scratch(fileName);
    writeFileBytes(path, content);
    const QByteArray before = readFileBytes(window.state().document.workingCopy());
    dropOn(window.seasonTree(), target, desktopFiles({ path }).get());

    // In every row the working copy must stay the same byte for byte, whether the drop is warned
    // about or passed over in silence.
    QCOMPARE(readFileBytes(window.state().document.workingCopy()), before);
    QCOMPARE(window.seasonTree()->dropHighlight(), nullptr);
    QCOMPARE(window.seasonTree()->slotNode(2)->text(0), QStringLiteral("2. B Ring"));
    if (warned) {
        QCOMPARE(app.messages.shown.size(), 1);
        QCOMPARE(app.messages.shown.first().text, kDropWarning);
        QCOMPARE(app.messages.shown.first().title, QStringLiteral("Gp2 Velmora"));
        QCOMPARE(app.messages.shown.first().icon, harnix::Messages::Icon::Warning);
    } else {
        QVERIFY(app.messages.shown.isEmpty());
    }
}

// Laps are kept within 3 and 126. 127 and 200 become 126, 2 becomes 3, and 3 and 126 stay. A
// missing or unreadable number counts as the lowest value, and 45.9 loses its fraction and gives
// 45.
void SeasonTreeWindowTest::dropLapsClamped_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QString>("laps");
    QTest::newRow("200") << QByteArray("#GP2INFO|Name|N|Laps|200|") << key("126");
    QTest::newRow("127") << QByteArray("#GP2INFO|Name|N|Laps|127|") << key("126");
    QTest::newRow("126") << QByteArray("#GP2INFO|Name|N|Laps|126|") << key("126");
    QTest::newRow("none") << QByteArray("#GP2INFO|Name|N|") << key("3");
    QTest::newRow("not a number") << QByteArray("#GP2INFO|Name|N|Laps|lots|") << key("3");
    QTest::newRow("2") << QByteArray("#GP2INFO|Name|N|Laps|2|") << key("3");
    QTest::newRow("3") << QByteArray("#GP2INFO|Name|N|Laps|3|") << key("3");
    QTest::newRow("45.9") << QByteArray("#GP2INFO|Name|N|Laps|45.9|") << key("45");
}

void SeasonTreeWindowTest::dropLapsClamped()
{
    QFETCH(QByteArray, block);
    QFETCH(QString, laps);
    AppFixture app;
    app::MainWindow& window = startWith(app, {});
    const QString track = trackFile(app, QStringLiteral("t.dat"), block);
    dropOn(window.seasonTree(), key("t19"), desktopFiles({ track }).get());
    // The path shows that the track arrived in slot 9 at all, so a wrong lap count below is not
    // just an untouched slot.
    QCOMPARE(slotValue(window, 9, "TPath"), track);
    QCOMPARE(slotValue(window, 9, "Laps"), laps);
}

void SeasonTreeWindowTest::dropPictureFromFileList_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("node"); // "" = nothing added
    QTest::newRow("large on occupied slot") << 2 << key("t16-Track") << key("t16-BPic");
    // Slot 6 already has a small picture, so this row checks replacing, while the large one in the
    // row above is added.
    QTest::newRow("small on occupied slot replaces") << 1 << key("t16") << key("t16-SPic");
    // A picture needs a track to belong to; on the empty slot 7 it is not stored, and no message
    // appears.
    QTest::newRow("large on empty slot") << 2 << key("t17") << QString();
    QTest::newRow("folder") << 3 << key("t16") << QString();
}

void SeasonTreeWindowTest::dropPictureFromFileList()
{
    QFETCH(int, kind);
    QFETCH(QString, target);
    QFETCH(QString, node);
    AppFixture app;
    const season::SlotData six = filledSlot(QStringLiteral("F"), QString(), QStringLiteral("/p/old-small.bmp"));
    app::MainWindow& window = startWith(app, { { 6, six } });
    // The folder row gets a picture file too, dragged as kind 3. So the kind in the drag data
    // decides what is done, not what the file contains.
    const QString pic = picture(app, QStringLiteral("new.bmp"), kind == 2 ? QSize(640, 480) : QSize(440, 330));
    const QByteArray before = readFileBytes(window.state().document.workingCopy());
    dropOn(window.seasonTree(), target, fileListItem(pic, kind).get());

    season::ui::SeasonTree* tree = window.seasonTree();
    QVERIFY(app.messages.shown.isEmpty());
    QCOMPARE(tree->dropHighlight(), nullptr);
    QCOMPARE(window.state().document.currentSlot, 0);
    if (node.isEmpty()) {
        QCOMPARE(readFileBytes(window.state().document.workingCopy()), before);
        QVERIFY(tree->slotNode(7)->childCount() == 0);
        QCOMPARE(childKeys(tree->slotNode(6)), QStringList({ "t16-Track", "t16-SPic" }));
        return;
    }
    const bool big = kind == 2;
    QCOMPARE(slotValue(window, 6, big ? "BPic" : "SPic"), pic);
    QCOMPARE(tree->node(node)->text(0), (big ? QStringLiteral("Big Pic: ") : QStringLiteral("Small Pic: ")) + pic);
    // Exactly one node of that key: a replaced picture must not leave its old node beside the new
    // one.
    QCOMPARE(childKeys(tree->slotNode(6)).count(node), 1);
    // The rest of the slot stays as it was.
    season::SlotData expected = six;
    (big ? expected.bPic : expected.sPic) = pic;
    // Slot 6 is compared as a whole against its old data with just the one picture changed.
    QCOMPARE(season::LoadTrackData(6, window.state().document.workingCopy()), expected);
}

void SeasonTreeWindowTest::dropOnlyOnFileManagerPage()
{
    AppFixture app;
    app::MainWindow& window = startWith(app, {});
    // The file is a valid track and the target a valid slot, as in the drops that succeed, so the
    // page in front is the one thing that can stop it.
    window.pageTabs()->setCurrentIndex(app::MainWindow::MiscSettingsTab);
    const QString track = trackFile(app, QStringLiteral("t.dat"), "#GP2INFO|Name|N|");
    dropOn(window.seasonTree(), key("t11"), desktopFiles({ track }).get());
    QCOMPARE(slotValue(window, 1, "TPath"), QString());
    QCOMPARE(window.seasonTree()->dropHighlight(), nullptr);
}

// A path or a field the season cannot hold (stored, it would come back as "?" or cut and name no
// file) is refused with the error box, the slot as it was.
void SeasonTreeWindowTest::valueASeasonCannotHoldIsRefused_data()
{
    QTest::addColumn<QString>("fileName"); // in the scratch folder
    QTest::addColumn<QByteArray>("block"); // "" for a picture
    QTest::addColumn<int>("how"); // -1 desktop, 0 track / 1 small / 2 large picture from the file list, 9 double click
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("named"); // what the message names, before the cause
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("source");
    const QByteArray spa = "#GP2INFO|Name|Spa|";
    // The cause lists each character that cannot be stored, in quotes; here both come from the
    // folder name and not from the file.
    const QString characters = QStringLiteral("a season cannot store \"日\", \"本\"");
    QTest::newRow("track from the desktop, empty slot")
        << QStringLiteral("Spiele 日本/spa.dat") << spa << -1 << key("t13") << QString() << characters
        << QStringLiteral("DropTrack()");
    QTest::newRow("track from the file list, occupied slot")
        << QStringLiteral("Spiele 日本/spa.dat") << spa << 0 << key("t12-Track") << QString() << characters
        << QStringLiteral("DropTrack()");
    QTest::newRow("large picture") << QStringLiteral("Bilder 日本/big.bmp") << QByteArray() << 2 << key("t12")
                                   << QString() << characters << QStringLiteral("DropTrack()");
    // A field can be refused as well as a path. Here the path could be stored, but the name read
    // from the track has 300 characters where 254 is the most, so the message begins with "Name of
    // " before the path.
    QTest::newRow("track name too long") << QStringLiteral("long.dat") << "#GP2INFO|Name|" + QByteArray(300, 'n') + "|"
                                         << -1 << key("t12") << QStringLiteral("Name of ")
                                         << QStringLiteral("it is 300 characters long; a season reads back at most 254")
                                         << QStringLiteral("DropTrack()");
    // This row has no target, since the slot is picked by the program, and the message names
    // another source than a drop does.
    QTest::newRow("track opened into the first free slot")
        << QStringLiteral("Spiele 日本/spa.dat") << spa << 9 << QString() << QString() << characters
        << QStringLiteral("lstFile_DblClick()");
}

void SeasonTreeWindowTest::valueASeasonCannotHoldIsRefused()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, block);
    QFETCH(int, how);
    QFETCH(QString, target);
    QFETCH(QString, named);
    QFETCH(QString, cause);
    QFETCH(QString, source);
    AppFixture app;
    app::MainWindow& window = startWith(app, { { 2, filledSlot(QStringLiteral("B")) } });
    // An empty block marks the picture row. It has no track data to write, so a large picture is
    // made instead.
    const QString path = block.isEmpty() ? picture(app, fileName, QSize(640, 480)) : trackFile(app, fileName, block);
    const QByteArray before = readFileBytes(window.state().document.workingCopy());

    season::ui::SeasonTree* tree = window.seasonTree();
    // 9 reports an opened track through the pane's signal, -1 drops from the desktop, and the
    // other values are passed on as the kind of a file list item.
    if (how == 9)
        Q_EMIT window.fileManagerPane()->trackOpened(path);
    else if (how < 0)
        dropOn(tree, target, desktopFiles({ path }).get());
    else
        dropOn(tree, target, fileListItem(path, how).get());

    const QStringList errors = errorBoxes(app.messages);
    QCOMPARE(errors.size(), 1);
    // errorBoxes picks out the error boxes; the second count makes sure that no other message came
    // with it.
    QCOMPARE(app.messages.shown.size(), 1);
    QVERIFY2(errors.first().startsWith(QStringLiteral("Error Nr: 380\n")), qPrintable(errors.first()));
    // The text is put together as value, colon, cause, for instance "Name of ", the path, ": it is
    // 300 characters long" and so on. For a refused path the first part is empty.
    QVERIFY2(errors.first().contains(
                 QStringLiteral("Invalid property value: ") + named + path + QStringLiteral(": ") + cause),
        qPrintable(errors.first()));
    QVERIFY(errors.first().endsWith(QStringLiteral("Error Source: ") + source));
    QCOMPARE(readFileBytes(window.state().document.workingCopy()), before);
    QCOMPARE(tree->dropHighlight(), nullptr);
    QCOMPARE(tree->slotNode(2)->text(0), QStringLiteral("2. B Ring"));
    QCOMPARE(childKeys(tree->slotNode(2)), QStringList({ "t12-Track" }));
    // Slots 1, 2 and 3 are the ones the rows aim at: 1 is the first free one, 2 the occupied one
    // and 3 the empty drop target. None of them may have changed.
    QCOMPARE(tree->slotNode(1)->childCount(), 0);
    QCOMPARE(tree->slotNode(3)->childCount(), 0);
    QVERIFY(!window.state().document.slotOccupied[0]);
    QVERIFY(!window.state().document.slotOccupied[2]);
}

void SeasonTreeWindowTest::nameShownOnLeavingNameBox()
{
    AppFixture app;
    app::MainWindow& window = startWith(app, { { 4, filledSlot(QStringLiteral("D")) } });
    window.activateWindow();
    // Keyboard focus is given only in an active window. Without waiting for it the name box might
    // not get the focus, and then there would be no leaving it either.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    season::ui::SeasonTree* tree = window.seasonTree();
    QVERIFY(clickNode(tree, key("t14-Track")));
    QLineEdit* name = trackDataBox(window, "txtName");
    name->setFocus();
    QVERIFY(name->hasFocus());
    name->setText(QStringLiteral("Hockenheim"));
    // Moving the focus away is the trigger under test; the text of the node changes without a
    // click and without a change of slot.
    tree->setFocus();
    QCOMPARE(tree->slotNode(4)->text(0), QStringLiteral("4. Hockenheim"));
    QCOMPARE(window.state().document.currentSlot, 4);
    // The working copy gets it with the next write-back.
    QCOMPARE(slotValue(window, 4, "Name"), QStringLiteral("D Ring"));
    QVERIFY(clickNode(tree, key("r")));
    QCOMPARE(slotValue(window, 4, "Name"), QStringLiteral("Hockenheim"));
}

void SeasonTreeWindowTest::openedTrackTakesFirstFreeSlot()
{
    AppFixture app;
    QList<std::pair<int, season::SlotData>> full;
    // All 16 slots are filled, so there is no free one for the first attempt.
    for (int slot = 1; slot <= 16; ++slot)
        full << std::pair { slot, filledSlot(QStringLiteral("S") + QString::number(slot)) };
    app::MainWindow& window = startWith(app, full);
    const QString track = trackFile(app, QStringLiteral("new.dat"), "#GP2INFO|Name|Newcomer|Laps|200|");

    // What the file list's double click on a track reports.
    track::ui::FileManagerPane* pane = window.fileManagerPane();
    QVERIFY(pane != nullptr);
    // The signal is emitted directly, which leaves out the list and its selection. The Enter row
    // of the status bar test goes through the list itself.
    const auto openInFileManager = [pane](const QString& path) { Q_EMIT pane->trackOpened(path); };

    // Every slot taken: nothing happens.
    openInFileManager(track);
    QCOMPARE(slotValue(window, 16, "Name"), QStringLiteral("S16 Ring"));

    // A season with fewer tracks: slots 1, 2 and 4 hold tracks, 3 is free now.
    const QString season = app.scratch(QStringLiteral("small.vls"));
    // A path alone makes a slot count as taken. The gap at 3 tells the first free slot apart from
    // the one after the last track.
    writeFileBytes(season, "[Track 1]\r\nTPath=/a.dat\r\n[Track 2]\r\nTPath=/b.dat\r\n[Track 4]\r\nTPath=/d.dat\r\n");
    window.ShowFiles(season);
    QVERIFY(errorBoxes(app.messages).isEmpty());
    // A .dat that is no track takes no slot.
    const QString notATrack = app.scratch(QStringLiteral("readme.dat"));
    writeFileBytes(notATrack, QByteArray(6000, 'x'));
    openInFileManager(notATrack);
    // The refused file must leave slot 3 free, or the real track opened next would go to slot 5.
    QCOMPARE(slotValue(window, 3, "TPath"), QString());
    openInFileManager(track);

    QCOMPARE(slotValue(window, 3, "TPath"), track);
    QCOMPARE(slotValue(window, 3, "Name"), QStringLiteral("Newcomer"));
    // The track's 200 laps are cut to 126, the same limit as for a dropped track.
    QCOMPARE(slotValue(window, 3, "Laps"), QStringLiteral("126"));
    QVERIFY(window.state().document.slotOccupied[2]);
    QCOMPARE(window.seasonTree()->slotNode(3)->text(0), QStringLiteral("3. Newcomer"));
    QCOMPARE(trackDataBox(window, "txtName")->text(), QString());
    // Slot 5 is the next free slot; still empty, it shows that the track was stored once.
    QCOMPARE(slotValue(window, 5, "TPath"), QString());
}

// A drop into a slot, or a track opened into the first free one, is told in the status bar by
// the slot and the file; what went nowhere is not.
void SeasonTreeWindowTest::statusBarTellsWhatWentIntoASlot_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("how"); // -1 desktop, 0 track / 1 small / 2 large picture from the file list, 9 Enter
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("report"); // "" for none
    QTest::newRow("track from the desktop")
        << key("monza.dat") << -1 << key("t13") << key("Put monza.dat into slot 3.");
    QTest::newRow("track from the file list on a track node")
        << key("spa.dat") << 0 << key("t12-Track") << key("Put spa.dat into slot 2.");
    QTest::newRow("large picture") << key("big.bmp") << 2 << key("t12")
                                   << key("Put big.bmp into slot 2 as its large menu picture.");
    QTest::newRow("small picture") << key("small.bmp") << 1 << key("t12-Track")
                                   << key("Put small.bmp into slot 2 as its small menu picture.");
    // The two rows without a report are drops that store nothing: a picture without a track to go
    // with, and a track on the root.
    QTest::newRow("picture on an empty slot") << key("big.bmp") << 2 << key("t14") << QString();
    QTest::newRow("track on the root") << key("monza.dat") << -1 << key("r") << QString();
    QTest::newRow("Enter on a track in the file list")
        << key("imola.dat") << 9 << QString() << key("Put imola.dat into slot 1.");
}

void SeasonTreeWindowTest::statusBarTellsWhatWentIntoASlot()
{
    QFETCH(QString, fileName);
    QFETCH(int, how);
    QFETCH(QString, target);
    QFETCH(QString, report);
    AppFixture app;
    app::MainWindow& window = startWith(app, { { 2, filledSlot(QStringLiteral("B")) } });
    window.show();
    // The file goes into a folder of its own, so that the listing in the Enter row has this one
    // file in row 0.
    const QString path = how == 1 || how == 2
        ? picture(app, QStringLiteral("files/") + fileName, how == 2 ? QSize(640, 480) : QSize(440, 330))
        : trackFile(app, QStringLiteral("files/") + fileName, "#GP2INFO|Name|Put|");

    if (how == 9) {
        track::ui::FileManagerPane* pane = window.fileManagerPane();
        // The folder has to be set before ListFiles reads it, and the row selected before the key
        // is sent. Unlike the emitted signal elsewhere, this takes the whole way from the key
        // press to the slot.
        window.state().currentDir = QFileInfo(path).absolutePath();
        pane->ListFiles(track::ListingMode::Everything);
        pane->fileList()->selectRow(0);
        pane->showSelectedItem();
        QTest::keyClick(pane->fileList(), Qt::Key_Return);
        // Only slot 2 is filled, so the first free slot is 1, as the expected report says.
        QCOMPARE(slotValue(window, 1, "TPath"), path);
    } else if (how < 0) {
        dropOn(window.seasonTree(), target, desktopFiles({ path }).get());
    } else {
        dropOn(window.seasonTree(), target, fileListItem(path, how).get());
    }

    QVERIFY(app.messages.shown.isEmpty());
    QCOMPARE(window.lastReport(), report);
    // The window's own record and the text in the status bar are both compared. In the rows
    // without a report both must be empty.
    QCOMPARE(window.statusBar()->currentMessage(), report);
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::SeasonTreeWindowTest)
#include "season_tree_window_test.moc"
