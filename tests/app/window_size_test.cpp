// The main window's size: 605 x 452 by default and at the least, larger at the user's wish with the
// lists, the tree and the info panel taking the room, laid out cleanly on every page, and kept
// for the next start.
#include "support/app_fixture.h"
#include "support/qt_test_group/qt_test_group.h"

#include "laptime/ui/lap_time_page.h"
#include "season/ui/season_tree.h"
#include "track/ui/file_list_view.h"
#include "track/ui/file_manager_pane.h"
#include "track/ui/track_info_panel.h"

#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

namespace velmora::test {

namespace {

// Lets the window take a new size and its layouts follow it.
void resizeAndSettle(QWidget& window, const QSize& size)
{
    window.resize(size);
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

QString describe(const QWidget* w)
{
    const QRect g = w->geometry();
    return QStringLiteral("%1 \"%2\" (%3,%4 %5x%6)")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height());
}

// Every visible widget inside `parent`: each child lies within its parent, and no two visible
// children of one parent overlap. A frame and the controls in it are parent and children, so they
// are never compared with each other.
void collectLayoutFaults(const QWidget* parent, QStringList& faults)
{
    QList<const QWidget*> shown;
    for (const QObject* object : parent->children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        if (child == nullptr || child->isWindow() || !child->isVisible())
            continue;
        // A splitter's handle reaches over its neighbours' edges on purpose: a wider grip.
        if (qobject_cast<const QSplitterHandle*>(child) != nullptr)
            continue;
        shown << child;
        if (!parent->rect().contains(child->geometry()))
            faults << describe(child) + QStringLiteral(" is clipped by ") + describe(parent);
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                faults << describe(shown[i]) + QStringLiteral(" overlaps ") + describe(shown[j])
                        + QStringLiteral(" in ") + describe(parent);
        }
    }
    for (const QWidget* child : shown)
        collectLayoutFaults(child, faults);
}

int treeHeight(const app::MainWindow& window)
{
    return window.seasonTree()->height();
}

} // namespace

class WindowSizeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void firstWindowTakesTwoThirdsOfTheScreen();
    void movedBorderIsKept();
    void enlargedWindowGivesTheListsRoom();
    void sizeAndPlaceAreRemembered();
    void unreadableStoredSizeKeepsTheDefault();
    void pagesLayOutCleanly_data();
    void pagesLayOutCleanly();
};

void WindowSizeTest::initTestCase()
{
    // The program's own font size (main.cpp): the default size is laid out for it.
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);
}

// Two thirds of the screen's free area, never below the smallest size.
QSize firstSize(const QWidget& window)
{
    const QSize area = window.screen()->availableGeometry().size();
    return QSize(area.width() * 2 / 3, area.height() * 2 / 3).expandedTo(QSize(605, 452));
}

void WindowSizeTest::firstWindowTakesTwoThirdsOfTheScreen()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    QCOMPARE(window.size(), firstSize(window));
    QVERIFY(window.height() > 452); // the test screen is 800 high
    QCOMPARE(window.minimumSize(), QSize(605, 452));
    QVERIFY(window.maximumWidth() > 605 && window.maximumHeight() > 452);
    resizeAndSettle(window, QSize(605, 452));
    QCOMPARE(window.seasonTree()->width(), 209);
    // Smaller than the smallest is refused.
    resizeAndSettle(window, QSize(400, 300));
    QCOMPARE(window.size(), QSize(605, 452));
}

void WindowSizeTest::movedBorderIsKept()
{
    AppFixture app;
    app::MainWindow& first = app.start();
    resizeAndSettle(first, QSize(700, 500));
    QSplitter* split = first.treeSplitter();
    const int total = split->sizes().value(0) + split->sizes().value(1);
    // The user drags the border: the tree is 300 wide, and stays so when the window grows.
    QSplitterHandle* handle = split->handle(1);
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(handle, grip + QPoint(300 - first.seasonTree()->width(), 0));
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, grip + QPoint(300 - first.seasonTree()->width(), 0));
    QTRY_VERIFY(qAbs(first.seasonTree()->width() - 300) <= 2); // the grip is a few pixels wide
    const int chosen = first.seasonTree()->width();
    QCOMPARE(first.chosenTreeWidth(), chosen);
    QCOMPARE(split->sizes().value(0) + split->sizes().value(1), total);
    resizeAndSettle(first, QSize(760, 520));
    QCOMPARE(first.seasonTree()->width(), chosen);
    QVERIFY(first.close());
    QCOMPARE(app.setting(QStringLiteral("TreeWidth")).toInt(), chosen);

    // The next start keeps it.
    app.window.reset();
    app::MainWindow& second = app.start();
    QCoreApplication::processEvents();
    QCOMPARE(second.seasonTree()->width(), chosen);
}

void WindowSizeTest::enlargedWindowGivesTheListsRoom()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    track::ui::FileManagerPane* pane = window.fileManagerPane();
    QTabWidget* tabs = window.pageTabs();

    const auto measure = [&] {
        struct Sizes {
            QSize fileList, tree, infoPanel, lapList;
        } sizes;
        tabs->setCurrentIndex(app::MainWindow::FileManagerTab);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        sizes.fileList = pane->fileList()->size();
        sizes.infoPanel = pane->trackInfoPanel()->size();
        sizes.tree = window.seasonTree()->size();
        tabs->setCurrentIndex(app::MainWindow::LapTimeTab);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        sizes.lapList = window.lapTimePage()->timeList()->size();
        return sizes;
    };
    resizeAndSettle(window, QSize(605, 452));
    const auto small = measure();
    resizeAndSettle(window, QSize(1200, 800));
    const auto large = measure();

    // Each of them grows in both directions: more rows, and wider columns.
    const std::pair<const char*, std::pair<QSize, QSize>> grown[] = {
        { "file list", { small.fileList, large.fileList } },
        { "season tree", { small.tree, large.tree } },
        { "track info panel", { small.infoPanel, large.infoPanel } },
        { "lap time list", { small.lapList, large.lapList } },
    };
    for (const auto& [what, sizes] : grown) {
        QVERIFY2(sizes.second.width() > sizes.first.width() && sizes.second.height() > sizes.first.height(),
            qPrintable(QStringLiteral("%1: %2x%3 at the default size, %4x%5 enlarged")
                           .arg(QLatin1String(what))
                           .arg(sizes.first.width())
                           .arg(sizes.first.height())
                           .arg(sizes.second.width())
                           .arg(sizes.second.height())));
    }
    // The list gets the larger part of the extra height.
    QVERIFY(large.fileList.height() - small.fileList.height() > large.infoPanel.height() - small.infoPanel.height());
    QVERIFY(treeHeight(window) > small.tree.height());
}

void WindowSizeTest::sizeAndPlaceAreRemembered()
{
    AppFixture app;
    app::MainWindow& first = app.start();
    // Within the test screen (800 x 600), which a restored window is kept on.
    resizeAndSettle(first, QSize(700, 500));
    first.move(40, 30);
    QCoreApplication::processEvents();
    const QRect left = first.geometry();
    QVERIFY(first.close());
    QVERIFY(!app.setting(QStringLiteral("WindowGeometry")).isEmpty());

    // The start-up centres the window; the remembered place wins.
    app.window.reset();
    app::MainWindow& second = app.start();
    QCoreApplication::processEvents();
    QCOMPARE(second.size(), QSize(700, 500));
    QCOMPARE(second.geometry(), left);
    QCOMPARE(second.seasonTree()->width(), 209 + (700 - 605) / 4);
}

void WindowSizeTest::unreadableStoredSizeKeepsTheDefault()
{
    AppFixture app;
    app.storeSetting(QStringLiteral("WindowGeometry"), QStringLiteral("not a geometry"));
    app::MainWindow& window = app.start();
    QCOMPARE(window.size(), firstSize(window));
}

void WindowSizeTest::pagesLayOutCleanly_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("page");
    const QStringList pages { "File Manager", "Track Data", "Menu Pics", "Misc Settings", "Lap Time Database" };
    for (const QSize& size : { QSize(1200, 800), QSize(605, 452) }) {
        for (int page = 0; page < pages.size(); ++page)
            QTest::addRow("%s at %dx%d", qPrintable(pages[page]), size.width(), size.height()) << size << page;
    }
}

void WindowSizeTest::pagesLayOutCleanly()
{
    QFETCH(QSize, size);
    QFETCH(int, page);
    AppFixture app;
    app::MainWindow& window = app.start();
    window.pageTabs()->setCurrentIndex(page);
    resizeAndSettle(window, size);
    QCOMPARE(window.size(), size);

    QStringList faults;
    collectLayoutFaults(&window, faults);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::WindowSizeTest)
#include "window_size_test.moc"
