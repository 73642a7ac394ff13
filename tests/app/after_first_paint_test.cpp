// What the start-up leaves for later runs once the window has been painted, not before.
#include "app/after_first_paint.h"

#include "support/qt_test_group/qt_test_group.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <string_view>
#include <vector>

namespace velmora::test {

namespace {

class RecordingWindow final : public QWidget {
public:
    explicit RecordingWindow(std::vector<const char*>& log)
        : m_log(log)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override { m_log.push_back("paint"); }

private:
    std::vector<const char*>& m_log;
};

} // namespace

class AfterFirstPaintTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runsOnceAfterThePaint();
};

void AfterFirstPaintTest::runsOnceAfterThePaint()
{
    std::vector<const char*> log;
    RecordingWindow window(log);
    window.resize(200, 100);
    app::runAfterFirstPaint(window, [&] { log.push_back("work"); });

    // Not shown, never painted: nothing runs however long the loop turns.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QVERIFY(log.empty());

    window.show();
    QTRY_VERIFY(std::find(log.begin(), log.end(), std::string_view("work")) != log.end());
    QCOMPARE(std::string_view(log.front()), std::string_view("paint"));

    // Later paints do not run it again.
    window.repaint();
    QCoreApplication::processEvents();
    QCOMPARE(std::count(log.begin(), log.end(), std::string_view("work")), 1);
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::AfterFirstPaintTest)
#include "after_first_paint_test.moc"
