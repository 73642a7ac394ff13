// A command's report in the main window's status bar: one that fits is shown as it is; a longer
// one, such as the export's, is cut to the bar with "…" and kept whole in the bar's tooltip.
#include "support/app_fixture.h"

#include "support/qt_test_group/qt_test_group.h"
#include "workflow/season_export.h"

#include <QStatusBar>
#include <QTest>

namespace velmora::test {

namespace {

// What the export reports after it wrote everything of a full season into a deep game folder.
QString fullExportReport()
{
    workflow::ExportResult result;
    result.exeWritten = true;
    result.stateWritten = true;
    for (int slot = 1; slot <= 16; ++slot)
        result.copiedTracks << QStringLiteral("f1ct%1.dat").arg(slot, 2, 10, QLatin1Char('0'));
    result.batchLines << QStringLiteral("GP2HIPIC.EXE 1 C:\\P0001.BMP");
    result.restorePointId = QStringLiteral("20270103-104500");
    result.notes << QStringLiteral("a") << QStringLiteral("b");
    return workflow::exportReport(result, QStringLiteral("/home/someone/Games/DOS games/Grand Prix 2/installed copy"));
}

} // namespace

class StatusReportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reportReadableAtTheWindowsWidth_data();
    void reportReadableAtTheWindowsWidth();
};

void StatusReportTest::reportReadableAtTheWindowsWidth_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("cut");
    QTest::newRow("short") << QStringLiteral("Put monza.dat into slot 3.") << false;
    QTest::newRow("the export of a full season") << fullExportReport() << true;
}

void StatusReportTest::reportReadableAtTheWindowsWidth()
{
    QFETCH(QString, report);
    QFETCH(bool, cut);
    AppFixture app;
    app::MainWindow& window = app.start();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStatusBar* bar = window.statusBar();

    window.showReport(report);
    const QString line = bar->currentMessage();
    QCOMPARE(window.lastReport(), report);
    // QStatusBar draws its message from 6 pixels in to 12 pixels before its right edge.
    QVERIFY2(bar->fontMetrics().horizontalAdvance(line) <= bar->width() - 18, qPrintable(line));
    if (!cut) {
        QCOMPARE(line, report);
        QCOMPARE(bar->toolTip(), QString());
        return;
    }
    // The start says what happened; the tooltip has the rest.
    QVERIFY2(line.endsWith(QChar(0x2026)) && report.startsWith(line.chopped(1)), qPrintable(line));
    QVERIFY(line.startsWith(QStringLiteral("Exported to ")));
    QCOMPARE(bar->toolTip(), report);

    // The tooltip goes with the report, whether it times out or another takes its place.
    bar->clearMessage();
    QCOMPARE(bar->toolTip(), QString());
    window.showReport(report);
    window.showReport(QStringLiteral("Saved."));
    QCOMPARE(bar->currentMessage(), QStringLiteral("Saved."));
    QCOMPARE(bar->toolTip(), QString());
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::StatusReportTest)
#include "status_report_test.moc"
