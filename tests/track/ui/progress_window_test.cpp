// The progress window of the backup and the uninstall.
#include "track/ui/progress_window.h"

#include "support/qt_test_group/qt_test_group.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <limits>

namespace velmora::test {

class ProgressWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void holdsTwoLabelsAboveTheBar()
    {
        // Declared first so that it outlives the progress window, which is its child and must not
        // be deleted by it.
        QWidget owner;
        track::ui::ProgressWindow progress(&owner);
        QCOMPARE(progress.objectName(), QStringLiteral("frmProgress"));
        QCOMPARE(progress.textLabel()->objectName(), QStringLiteral("lblText"));
        QCOMPARE(progress.fileNameLabel()->objectName(), QStringLiteral("lblFileName"));
        QCOMPARE(progress.progressBar()->objectName(), QStringLiteral("prbBackup"));
        QCOMPARE(progress.progressBar()->minimum(), 0);
        QCOMPARE(progress.progressBar()->maximum(), 100);
        QVERIFY(progress.windowFlags().testFlag(Qt::Tool));
        QVERIFY(!progress.isModal());
        QCOMPARE(progress.minimumSize(), progress.maximumSize());

        progress.setWindowTitle(QStringLiteral("Uninstall track.dat"));
        progress.setText(QStringLiteral("Working directory /games/gp2"));
        progress.setFileName(QStringLiteral("Checking: gamejams\\a.jam"));
        // Geometry is compared only after showing, because Qt applies pending layouts when a
        // window is shown.
        progress.show();
        QCOMPARE(progress.textLabel()->text(), QStringLiteral("Working directory /games/gp2"));
        QCOMPARE(progress.fileNameLabel()->text(), QStringLiteral("Checking: gamejams\\a.jam"));
        // The bottom is the last row of pixels inside the label, so a strict comparison rules out
        // any overlap but still allows touching: a bottom of 19 and a top of 20 pass.
        QVERIFY(progress.textLabel()->geometry().bottom() < progress.fileNameLabel()->geometry().top());
        QVERIFY(progress.fileNameLabel()->geometry().bottom() < progress.progressBar()->geometry().top());
    }

    void theBarStartsAtZeroEachTimeItIsShown()
    {
        track::ui::ProgressWindow progress;
        progress.show();
        progress.setProgress(60);
        QCOMPARE(progress.progress(), 60);
        // The same window is reused, so the reset has to come from showing it again, not from
        // construction.
        progress.hide();
        progress.show();
        QCOMPARE(progress.progress(), 0);
    }

    void theBarStaysWithinZeroToAHundred_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("expected");
        QTest::newRow("a step") << 0 << 33 << 33;
        QTest::newRow("to exactly 100") << 66 << 34 << 100;
        QTest::newRow("past 100") << 99 << 33 << 100;
        // The sum of 50 and the largest int does not fit in an int, so the limit of 100 cannot be
        // applied after a plain int addition.
        QTest::newRow("a huge step") << 50 << std::numeric_limits<int>::max() << 100;
        QTest::newRow("no step") << 40 << 0 << 40;
    }
    void theBarStaysWithinZeroToAHundred()
    {
        QFETCH(int, start);
        QFETCH(int, step);
        track::ui::ProgressWindow progress;
        progress.setProgress(start);
        progress.advance(step);
        QTEST(progress.progress(), "expected");
        // Setting a value directly is limited at both ends too: 250 becomes 100 and -5 becomes 0.
        progress.setProgress(250);
        QCOMPARE(progress.progress(), 100);
        progress.setProgress(-5);
        QCOMPARE(progress.progress(), 0);
    }

    void isCentredOnItsOwner()
    {
        QWidget owner;
        owner.setGeometry(100, 80, 600, 400);
        // The owner is shown first because its frame geometry includes the window frame, which is
        // not known before then.
        owner.show();
        track::ui::ProgressWindow progress(&owner);
        progress.show();
        const QPoint offset = progress.frameGeometry().center() - owner.frameGeometry().center();
        // The length is the sum of both absolute offsets, which leaves room for rounding: (2, -2)
        // gives 4 and passes, (3, 2) gives 5 and fails. The message prints both offsets.
        QVERIFY2(offset.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    }

    void repaintingLetsPendingEventsRun()
    {
        track::ui::ProgressWindow progress;
        progress.show();
        bool ran = false;
        // A zero timer does not fire here but waits until events are processed. The test itself
        // never enters an event loop, so only repaintNow can make the flag true.
        QTimer::singleShot(0, &progress, [&ran] { ran = true; });
        progress.repaintNow();
        QVERIFY(ran);
    }
};

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::ProgressWindowTest)
#include "progress_window_test.moc"
