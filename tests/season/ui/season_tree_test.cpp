// The tree on its own: keys, the hint below the empty slots, sideways scrolling and the drop
// highlight that follows a drag.
#include "season/ui/season_tree.h"
#include "track/file_item_mime.h"

#include "support/qt_test_group/qt_test_group.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidgetItem>
#include <QUrl>

#include <memory>

namespace velmora::test {

// Qt Test runs each private slot as a test. One with a _data partner runs once for each row added
// there, and every run builds its own tree.
class SeasonTreeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void slotOfKey_data();
    void slotOfKey();
    void initialTree();
    void emptyHintBelowTheSlots_data();
    void emptyHintBelowTheSlots();
    void longPathsScrollSideways();
    void aSlotWhoseTrackIsMissingShowsIt();
    void highlightFollowsDrag();
    void dropsTakenAsCopies_data();
    void dropsTakenAsCopies();
};

void SeasonTreeTest::slotOfKey_data()
{
    // The number in a key is the slot plus 10, so t11 is slot 1 and t26 is slot 16, and a slot key
    // has three characters. Child rows add a suffix such as -Track and still belong to their slot.
    // 0 means that the key names no slot.
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("slot");
    QTest::newRow("first slot") << "t11" << 1;
    QTest::newRow("last slot") << "t26" << 16;
    QTest::newRow("track child") << "t13-Track" << 3;
    QTest::newRow("picture child") << "t26-SPic" << 16;
    QTest::newRow("root") << "r" << 0;
    QTest::newRow("below the slots") << "t10" << 0;
    QTest::newRow("above the slots") << "t27" << 0;
    QTest::newRow("not a node") << "x13" << 0;
}

void SeasonTreeTest::slotOfKey()
{
    QFETCH(QString, key);
    QFETCH(int, slot);
    QCOMPARE(season::ui::SeasonTree::slotOfKey(key), slot);
    if (slot != 0)
        QCOMPARE(season::ui::SeasonTree::slotKey(slot), key.left(3));
}

void SeasonTreeTest::aSlotWhoseTrackIsMissingShowsIt()
{
    // Only the existence of the file matters, so an empty one is enough for the slot that is
    // present.
    QTemporaryDir dir;
    const QString present = dir.filePath(QStringLiteral("present.dat"));
    QFile file(present);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString gone = dir.filePath(QStringLiteral("gone.dat"));
    season::ui::SeasonTree tree;
    tree.InitTree();
    QTreeWidgetItem* kept = tree.addSlot(1, present, QStringLiteral("Here"), {}, {});
    QTreeWidgetItem* lost = tree.addSlot(2, gone, QStringLiteral("Gone"), {}, {});
    QVERIFY(!kept->child(0)->font(0).italic());
    QVERIFY(kept->toolTip(0).isEmpty());
    QVERIFY(lost->child(0)->font(0).italic());
    QVERIFY2(lost->toolTip(0).contains(gone), qPrintable(lost->toolTip(0)));
    QCOMPARE(lost->child(0)->toolTip(0), lost->toolTip(0));
    // Found again once it is back.
    QVERIFY(file.rename(gone));
    // Setting the same path again makes the tree look at the disk once more, and it must take back
    // both the italic font and the tooltips.
    tree.setSlotChild(lost, QStringLiteral("Track"), gone);
    QVERIFY(!lost->child(0)->font(0).italic());
    QVERIFY(lost->toolTip(0).isEmpty());
}

void SeasonTreeTest::initialTree()
{
    season::ui::SeasonTree tree;
    tree.InitTree();
    // The root and its 16 slots.
    QCOMPARE(tree.nodeCount(), 17);
    for (int slot = 1; slot <= 16; ++slot) {
        QTreeWidgetItem* item = tree.slotNode(slot);
        QVERIFY(item != nullptr);
        QCOMPARE(item->parent(), tree.root());
        QCOMPARE(item->text(0), QStringLiteral("Track ") + QString::number(slot));
    }
    // A second build starts over instead of adding to what is there.
    tree.InitTree();
    QCOMPARE(tree.nodeCount(), 17);
}

void SeasonTreeTest::emptyHintBelowTheSlots_data()
{
    // The hint is placed by the rectangle of the last slot, so both orders are tried: building the
    // tree before the window is laid out, and after.
    QTest::addColumn<bool>("builtShown");
    QTest::newRow("built before it is shown") << false;
    QTest::newRow("built on screen") << true;
}

void SeasonTreeTest::emptyHintBelowTheSlots()
{
    QFETCH(bool, builtShown);
    season::ui::SeasonTree tree;
    tree.resize(220, 420);
    if (builtShown) {
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
    }
    tree.InitTree();
    if (!builtShown) {
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
    }
    const QLabel* hint = tree.emptySeasonLabel();
    // Retried while events run, because the hint may reach its place only after the layout has
    // settled. The checks further down are not retried: hiding and showing must be done when the
    // call returns.
    QTRY_VERIFY(hint->isVisible() && hint->y() > tree.visualItemRect(tree.slotNode(16)).bottom());
    QVERIFY(hint->height() > 0);
    QVERIFY(hint->geometry().right() < tree.viewport()->width());

    // A slot taken hides it; emptied again, it comes back below the slots.
    tree.setSlotChild(tree.slotNode(3), QStringLiteral("Track"), QStringLiteral("/tracks/a.dat"));
    QVERIFY(!hint->isVisible());
    tree.removeNode(QStringLiteral("t13-Track"));
    QVERIFY(hint->isVisible());
    QVERIFY(hint->y() > tree.visualItemRect(tree.slotNode(16)).bottom());
}

void SeasonTreeTest::longPathsScrollSideways()
{
    // The column takes the width of its widest row; the hidden header has no say in it.
    season::ui::SeasonTree tree;
    // Narrow on purpose: the slot names fit without scrolling, and a path of more than 120
    // characters does not.
    tree.resize(220, 420);
    tree.InitTree();
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    QTRY_COMPARE(tree.horizontalScrollBar()->maximum(), 0);
    const QString path = QStringLiteral("/tracks/") + QString(120, QLatin1Char('x')) + QStringLiteral(".dat");
    QTreeWidgetItem* slot = tree.addSlot(3, path, QStringLiteral("Long"), {}, {});
    // The path stands in a child row, which is laid out only while its slot is open.
    tree.expandItem(slot);
    QTRY_VERIFY(tree.horizontalScrollBar()->maximum() > 0);
    // Scrolled to the end, the whole path is there to read.
    tree.horizontalScrollBar()->setValue(tree.horizontalScrollBar()->maximum());
    const QRect row = tree.visualItemRect(slot->child(0));
    QVERIFY(row.width() > tree.viewport()->width());
    // QRect::right() is left plus width minus 1, so the section may be one pixel narrower than the
    // row.
    QVERIFY(tree.header()->sectionSize(0) >= row.right() - row.left());
}

void SeasonTreeTest::highlightFollowsDrag()
{
    season::ui::SeasonTree tree;
    tree.resize(220, 420);
    tree.InitTree();
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(QStringLiteral("/tracks/a.dat")) });
    // visualItemRect gives viewport coordinates. The drag events below are therefore sent to the
    // viewport and not to the tree itself.
    const QPoint over3 = tree.visualItemRect(tree.slotNode(3)).center();
    const QPoint over5 = tree.visualItemRect(tree.slotNode(5)).center();

    QDragEnterEvent enter(over3, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree.viewport(), &enter);
    QVERIFY(enter.isAccepted());
    // The highlight is there from the enter event on, before any move arrives. It is the item's
    // own background, so a valid BackgroundRole marks it and an invalid one shows that it was
    // taken away.
    QCOMPARE(tree.dropHighlight(), tree.slotNode(3));
    QVERIFY(tree.slotNode(3)->data(0, Qt::BackgroundRole).isValid());

    QDragMoveEvent move(over5, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree.viewport(), &move);
    QCOMPARE(tree.dropHighlight(), tree.slotNode(5));
    // A move must clear the old slot as well as mark the new one, or two slots would look like the
    // target.
    QVERIFY(!tree.slotNode(3)->data(0, Qt::BackgroundRole).isValid());

    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(tree.viewport(), &leave);
    QCOMPARE(tree.dropHighlight(), nullptr);
    QVERIFY(!tree.slotNode(5)->data(0, Qt::BackgroundRole).isValid());

    // Plain text is nothing the tree takes.
    QMimeData text;
    text.setText(QStringLiteral("Monza"));
    QDragEnterEvent textEnter(over3, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree.viewport(), &textEnter);
    QVERIFY(!textEnter.isAccepted());
    QCOMPARE(tree.dropHighlight(), nullptr);
}

void SeasonTreeTest::dropsTakenAsCopies_data()
{
    // The tree takes two kinds of data: file URLs, as a desktop sends them, and the program's own
    // file item format.
    QTest::addColumn<bool>("internal");
    QTest::newRow("desktop file") << false;
    QTest::newRow("file list item") << true;
}

void SeasonTreeTest::dropsTakenAsCopies()
{
    QFETCH(bool, internal);
    season::ui::SeasonTree tree;
    tree.resize(220, 420);
    tree.InitTree();
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    // The events keep only a pointer to the data and do not own it, so it has to outlive both of
    // them.
    std::unique_ptr<QMimeData> data(
        internal ? track::makeFileItemMime({ QStringLiteral("/tracks/a.dat"), 0 }) : new QMimeData);
    if (!internal)
        data->setUrls({ QUrl::fromLocalFile(QStringLiteral("/tracks/a.dat")) });
    QSignalSpy dropped(&tree, &season::ui::SeasonTree::dropped);
    const QPoint at = tree.visualItemRect(tree.slotNode(7)).center();

    // The source offers a move; the tree only reads the file, so the original must stay.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // Proposes the move explicitly, so the copy found afterwards can only come from the tree's
    // handler. The drop event repeats this, since it carries its own action.
    enter.setDropAction(Qt::MoveAction);
    QCoreApplication::sendEvent(tree.viewport(), &enter);
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::MoveAction);
    QCoreApplication::sendEvent(tree.viewport(), &drop);
    QCOMPARE(dropped.count(), 1);
    QVERIFY(drop.isAccepted());
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
    // A drop leaves the highlight on its slot, unlike a drag that leaves the tree, which clears
    // it.
    QCOMPARE(tree.dropHighlight(), tree.slotNode(7));
}

} // namespace velmora::test

// The moc include below is needed because the Q_OBJECT class is declared in this source file and
// not in a header.
VELMORA_QTEST_MAIN(velmora::test::SeasonTreeTest)
#include "season_tree_test.moc"
