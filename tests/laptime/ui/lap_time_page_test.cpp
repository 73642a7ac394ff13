/*
 * Exercises the page that lists the lap-time store, checking the rows it shows, the bytes left in
 * the file and the messages it raises. A test gets its page either from page(), which seeds the
 * store and loads it, or by building m_page itself when the file needs special content or a bad
 * path. Adding, deleting and saving change the file and the list is then read from it again, so
 * tests compare both sides. Positions passed to the page are 1-based, with 0 for no selection,
 * whereas model rows start at 0.
 */
#include "laptime/ui/lap_time_page.h"

#include "harnix/lap_time_store.h"
#include "laptime/lap_record_line.h"
#include "laptime/lap_time_list_model.h"
#include "laptime/ui/add_time_dialog.h"
#include "support/file_fixtures.h"
#include "support/qt_test_group/qt_test_group.h"
#include "support/recording_messages.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <memory>

namespace velmora::test {

class LapTimePageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void listsTheStoreAndCreatesAMissingOne();
    void deleteSelectsTheRowAtItsPlace_data();
    void deleteSelectsTheRowAtItsPlace();
    void deleteWithoutASelectionDoesNothing();
    void savingASlotRecordNeedsATime();
    void aStoreLongerThanTheListIsCutAndSaysSo();
    void theCutIsToldOnceWhileTheStoreStaysTooLong();
    void aStoreThatCannotBeReadShowsTheErrorBox();
    void addTimeListsTheNewTime();
    void thePositionColumnShowsTheHighestPositionWhole();

private:
    // A page on a program directory whose store holds `lines`.
    laptime::ui::LapTimePage& page(const QStringList& lines = {});
    QStringList shownTracks() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingMessages m_messages;
    harnix::LapTimeStore m_laps;
    // Declared last and so destroyed first: the page is built with the messages, the store object
    // and the directory path above it, which therefore outlive it.
    std::unique_ptr<laptime::ui::LapTimePage> m_page;
};

void LapTimePageTest::init()
{
    // The page goes before the directory it works in is replaced and removed.
    m_page.reset();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_messages.shown.clear();
}

laptime::ui::LapTimePage& LapTimePageTest::page(const QStringList& lines)
{
    // The page must exist before the lines are saved, since it supplies the store's path. A
    // previous page is destroyed here, so a reference from an earlier call dangles.
    m_page = std::make_unique<laptime::ui::LapTimePage>(m_messages, m_laps, m_dir->path());
    for (const QString& line : lines)
        m_laps.SaveNew(m_page->storeFile(), line);
    m_page->LoadTimeData();
    return *m_page;
}

QStringList LapTimePageTest::shownTracks() const
{
    QStringList tracks;
    const QAbstractItemModel* model = m_page->timeList()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        tracks << model->index(row, laptime::LapTimeListModel::TrackColumn).data().toString();
    return tracks;
}

// Five rows, T1..T5.
static QStringList fiveLines()
{
    // arg() fills in the repeated %1 in one go, so i = 3 gives 1:23.000;;Race;D3;;T3.
    QStringList lines;
    for (int i = 1; i <= 5; ++i)
        lines << QStringLiteral("1:2%1.000;;Race;D%1;;T%1").arg(i);
    return lines;
}

void LapTimePageTest::listsTheStoreAndCreatesAMissingOne()
{
    laptime::ui::LapTimePage& p = page();
    QCOMPARE(p.timeList()->objectName(), QStringLiteral("lstTime"));
    QCOMPARE(p.timeList()->model()->rowCount(), 0);
    // page() was given no lines to save, so the file is there because the page made it; it starts
    // out empty, without a header or a blank line.
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("Time.lda"))));
    QCOMPARE(readFileBytes(p.storeFile()), QByteArray());
    QCOMPARE(p.timeList()->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(p.timeList()->dragEnabled());
    QCOMPARE(p.findChild<QPushButton*>(QStringLiteral("cmdAdd"))->text(), QStringLiteral("&Add Time"));
    QCOMPARE(p.findChild<QPushButton*>(QStringLiteral("cmdDelete"))->text(), QStringLiteral("&Delete"));

    m_laps.SaveNew(p.storeFile(), QStringLiteral("1:24.145;1999-06-19;Qual;Ann;Works;Monza"));
    // Two fields instead of six: the first still lands in the time column and the absent track
    // shows as blank, without a message.
    m_laps.SaveNew(p.storeFile(), QStringLiteral("short;line"));
    p.LoadTimeData();
    QCOMPARE(shownTracks(), QStringList({ "Monza", "" }));
    QCOMPARE(p.timeList()->model()->index(1, laptime::LapTimeListModel::TimeColumn).data().toString(),
        QStringLiteral("short"));
    QVERIFY(m_messages.shown.isEmpty());
}

void LapTimePageTest::deleteSelectsTheRowAtItsPlace_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("selectedAfter");
    // The selection keeps its position, so deleting 2 selects T3, which moved up; deleting 5
    // leaves no fifth row and falls back to 4.
    QTest::newRow("last of five") << 5 << QStringList({ "T1", "T2", "T3", "T4" }) << 4;
    QTest::newRow("second of five") << 2 << QStringList({ "T1", "T3", "T4", "T5" }) << 2;
    QTest::newRow("first of five") << 1 << QStringList({ "T2", "T3", "T4", "T5" }) << 1;
}

void LapTimePageTest::deleteSelectsTheRowAtItsPlace()
{
    QFETCH(int, selected);
    QFETCH(QStringList, left);
    QFETCH(int, selectedAfter);
    laptime::ui::LapTimePage& p = page(fiveLines());
    p.selectPosition(selected);
    QCOMPARE(p.selectedPosition(), selected);
    QTest::mouseClick(p.findChild<QPushButton*>(QStringLiteral("cmdDelete")), Qt::LeftButton);

    QCOMPARE(shownTracks(), left);
    QCOMPARE(p.selectedPosition(), selectedAfter);
    // The file must have lost the record too, and tempFile() must not be left behind.
    QCOMPARE(m_laps.getAllRecords(p.storeFile()).size(), 4);
    QVERIFY(!QFile::exists(p.tempFile()));
}

void LapTimePageTest::deleteWithoutASelectionDoesNothing()
{
    laptime::ui::LapTimePage& p = page({ QStringLiteral("only;;Race;;;T") });
    const QByteArray before = readFileBytes(p.storeFile());
    // No row is selected after loading, so this call must leave the file byte for byte as it was.
    p.deleteSelectedTime();
    QCOMPARE(readFileBytes(p.storeFile()), before);

    // Deleting the only row leaves nothing to select.
    p.selectPosition(1);
    p.deleteSelectedTime();
    QCOMPARE(p.timeList()->model()->rowCount(), 0);
    QCOMPARE(p.selectedPosition(), 0);
}

void LapTimePageTest::savingASlotRecordNeedsATime()
{
    laptime::ui::LapTimePage& p = page();
    laptime::LapRecordFields record { QString(), QStringLiteral("1999-06-19"), QStringLiteral("Qual"),
        QStringLiteral("Ann"), QStringLiteral("Works"), QStringLiteral("Monza") };
    // The time is the one field that is empty. The page refuses with an information message and
    // writes nothing, so the second call below differs solely in having a time.
    p.saveSlotRecord(record, QStringLiteral("cmdSaveQual_Click()"));
    QCOMPARE(m_messages.texts(), QStringList({ "You must have a time to save a time." }));
    QCOMPARE(m_messages.shown.first().icon, harnix::Messages::Icon::Information);
    QCOMPARE(readFileBytes(p.storeFile()), QByteArray());

    record.time = QStringLiteral("1:24.145");
    p.saveSlotRecord(record, QStringLiteral("cmdSaveQual_Click()"));
    QCOMPARE(readFileBytes(p.storeFile()), QByteArray("1:24.145;1999-06-19;Qual;Ann;Works;Monza\r\n"));
    QCOMPARE(shownTracks(), QStringList({ "Monza" }));
}

void LapTimePageTest::aStoreLongerThanTheListIsCutAndSaysSo()
{
    m_page = std::make_unique<laptime::ui::LapTimePage>(m_messages, m_laps, m_dir->path());
    // One line more than the 32767 the list holds. The bytes are written directly, before the
    // first load, which is why page() is not used.
    writeFileBytes(m_page->storeFile(), QByteArray("1:00.000;;Race;D;T;Track\r\n").repeated(32768));
    m_page->LoadTimeData();
    QCOMPARE(m_page->timeList()->model()->rowCount(), 32767);
    QCOMPARE(m_messages.texts(), QStringList({ laptime::ui::lapTimeListCutText(32768) }));
    QVERIFY(laptime::ui::lapTimeListCutText(32768).contains(QLatin1String("32767")));
}

void LapTimePageTest::theCutIsToldOnceWhileTheStoreStaysTooLong()
{
    m_page = std::make_unique<laptime::ui::LapTimePage>(m_messages, m_laps, m_dir->path());
    writeFileBytes(m_page->storeFile(), QByteArray("1:00.000;;Race;D;T;Track\r\n").repeated(32768));
    const laptime::LapRecordFields record { QStringLiteral("1:24.145"), QStringLiteral("1999-06-19"),
        QStringLiteral("Qual"), QStringLiteral("Ann"), QStringLiteral("Works"), QStringLiteral("Monza") };
    const QStringList once { laptime::ui::lapTimeListCutText(32768) };
    const auto deleteFirst = [this] {
        m_page->selectPosition(1);
        m_page->deleteSelectedTime();
    };

    m_page->LoadTimeData();
    QCOMPARE(m_messages.texts(), once);
    // Every add and delete lists the store again; it is still too long, and that is known.
    m_page->saveSlotRecord(record, QStringLiteral("cmdSaveQual_Click()"));
    // storedCount() counts the lines in the file and not the rows shown: 32768 plus the saved one
    // is 32769, while the list stays at its limit.
    QCOMPARE(m_page->listModel()->storedCount(), 32769);
    deleteFirst();
    m_page->LoadTimeData();
    QCOMPARE(m_page->listModel()->storedCount(), 32768);
    QCOMPARE(m_messages.texts(), once);

    // Once it fits, growing past the limit again is told again.
    deleteFirst();
    // 32768 - 1 = 32767 fits exactly, which ends the too-long state; the next save takes the store
    // back to 32768 and brings the second message.
    QCOMPARE(m_page->listModel()->storedCount(), 32767);
    QCOMPARE(m_page->timeList()->model()->rowCount(), 32767);
    m_page->saveSlotRecord(record, QStringLiteral("cmdSaveQual_Click()"));
    QCOMPARE(m_messages.texts(),
        QStringList({ laptime::ui::lapTimeListCutText(32768), laptime::ui::lapTimeListCutText(32768) }));

    // Another page is told about its own store.
    laptime::ui::LapTimePage other(m_messages, m_laps, m_dir->path());
    other.LoadTimeData();
    QCOMPARE(m_messages.texts().size(), 3);
}

void LapTimePageTest::aStoreThatCannotBeReadShowsTheErrorBox()
{
    m_page = std::make_unique<laptime::ui::LapTimePage>(
        m_messages, m_laps, m_dir->filePath(QStringLiteral("no/such/dir")));
    // The directory does not exist, so the store can be neither read nor created; the failure ends
    // in a recorded message and an empty list rather than an exception.
    m_page->LoadTimeData();
    QCOMPARE(m_page->timeList()->model()->rowCount(), 0);
    QCOMPARE(m_messages.shown.size(), 1);
    QVERIFY(m_messages.shown.first().text.endsWith(QLatin1String("Error Source: LoadTimeData()")));
}

void LapTimePageTest::addTimeListsTheNewTime()
{
    laptime::ui::LapTimePage& p = page({ QStringLiteral("1:00.000;;Race;D;;Old") });
    p.show();
    bool filled = false;
    // The dialog is modal; it is filled in and saved once it is up.
    QTimer::singleShot(0, this, [&filled] {
        auto* dialog = qobject_cast<laptime::ui::AddTimeDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        dialog->findChild<QLineEdit*>(QStringLiteral("txtTrack"))->setText(QStringLiteral("New"));
        dialog->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
        filled = true;
    });
    // Blocks in the dialog's own event loop until it closes, so the timer has to be armed before
    // this call; its callback runs inside that loop, and the click on cmdSave lets the call
    // return.
    p.addTime();
    QVERIFY(filled);
    QCOMPARE(shownTracks(), QStringList({ "Old", "New" }));
}

void LapTimePageTest::thePositionColumnShowsTheHighestPositionWhole()
{
    laptime::ui::LapTimePage& p = page({ QStringLiteral("1:00.000;;Race;D;;Old") });
    p.show();
    const QTreeView* list = p.timeList();
    // The cell draws its text inside a margin on either side and elides what does not fit.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const int room = list->header()->sectionSize(laptime::LapTimeListModel::PosColumn) - 2 * margin;
    const QString highest = QString::number(laptime::LapTimeListModel::kMaxRows);
    QCOMPARE(highest, QStringLiteral("32767"));
    // elidedText() returns its input unchanged when it fits, so equality means that no digit was
    // cut. room is the section width less the margin on both sides.
    QCOMPARE(list->fontMetrics().elidedText(highest, Qt::ElideRight, room), highest);
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::LapTimePageTest)
#include "lap_time_page_test.moc"
