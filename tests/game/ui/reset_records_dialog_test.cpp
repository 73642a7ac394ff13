/*
 * Checks a dialog that writes one driver, team, lap time and date into the records of all 16 track
 * sections of a season file. Each of the four goes under two keys, one starting with Q and one
 * with R. The tests find the boxes and buttons by object name, start the write through the OK
 * button or by calling resetRecords, and read the file back with value(). The constructor can be
 * given the date to start with, which keeps the expected texts independent of the day the tests
 * run.
 */
#include "game/ui/reset_records_dialog.h"

#include "controls/digits_only.h"
#include "controls/entry_masks.h"
#include "season/profile.h"
#include "support/file_fixtures.h"
#include "support/qt_test_group/qt_test_group.h"
#include "support/recording_messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace velmora::test {

class ResetRecordsDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void boxesStartWithTheDefaults_data();
    void boxesStartWithTheDefaults();
    void todayIsTheDatesDefault();
    void okWritesEverySlotOccupiedOrNot();
    void typedTimeAndDateGetTheirSeparators();
    void closeChangesNothing();

private:
    QString season() const { return m_dir->filePath(QStringLiteral("velm1.lda")); }
    QString value(int slot, const char* key) const
    {
        // A key or section that is not in the file reads as an empty string, which the check of
        // slot 3's TPath relies on.
        return season::GetIniValue(QStringLiteral("Track %1").arg(slot), QLatin1String(key), season());
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingMessages m_messages;
};

void ResetRecordsDialogTest::init()
{
    // Every test and data row gets its own directory; the assignment deletes the one before it, so
    // records written by one test cannot reach the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Slot 1 occupied with records of its own, slot 2 occupied without, the rest empty.
    writeFileBytes(season(),
        "[Track 1]\r\nTPath=/t/a.dat\r\nQTime=1:00.000\r\nRDriver=Old\r\n[Track "
        "2]\r\nTPath=/t/b.dat\r\n[Misc]\r\nYear=1994\r\n");
    m_messages.shown.clear();
}

void ResetRecordsDialogTest::boxesStartWithTheDefaults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLength");
    // One flag stands for two properties that go together here: a masked box has an entry mask and
    // also takes digits only, and the other boxes have neither.
    QTest::addColumn<bool>("masked");
    QTest::newRow("driver") << "txtDriver"
                            << "Driver:"
                            << "Tarvoss" << 22 << false;
    QTest::newRow("team") << "txtTeam"
                          << "Team:"
                          << "Microprose" << 12 << false;
    // The length limit counts the separators too: 3:00.000 is eight characters though only six are
    // digits. The date's limit of 10 likewise includes its two hyphens.
    QTest::newRow("time") << "txtTime"
                          << "Lap Time:"
                          << "3:00.000" << 8 << true;
    // Must agree with the QDate that the test passes to the dialog.
    QTest::newRow("date") << "txtDate"
                          << "Date:"
                          << "1999-06-19" << 10 << true;
}

void ResetRecordsDialogTest::boxesStartWithTheDefaults()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(int, maxLength);
    QFETCH(bool, masked);
    game::ui::ResetRecordsDialog dialog(m_messages, season(), QDate(1999, 6, 19));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Reset Records"));
    QVERIFY(dialog.isModal());
    auto* box = dialog.findChild<QLineEdit*>(name);
    QVERIFY(box);
    QCOMPARE(box->text(), text);
    QCOMPARE(box->maxLength(), maxLength);
    QCOMPARE(controls::hasEntryMask(box), masked);
    QCOMPARE(controls::isDigitsOnly(box), masked);
    // The same label must have both the right buddy and the right caption. Checking the two
    // separately would accept a caption that stands beside the wrong box.
    bool labelled = false;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labelled = labelled || (label->buddy() == box && label->text() == caption);
    QVERIFY(labelled);

    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    QCOMPARE(ok->text(), QStringLiteral("&OK"));
    QVERIFY(ok->isDefault());
    // The object name says cancel while the caption says Close; the button leaves the dialog
    // without writing, as closeChangesNothing shows.
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->text(), QStringLiteral("&Close"));
}

void ResetRecordsDialogTest::todayIsTheDatesDefault()
{
    // Read before the dialog is made, so the dialog's date can be this day or a later one but not
    // an earlier one. That is why only the next day is accepted as well.
    const QDate today = QDate::currentDate();
    game::ui::ResetRecordsDialog dialog(m_messages, season());
    const QString shown = dialog.findChild<QLineEdit*>(QStringLiteral("txtDate"))->text();
    // Around midnight the dialog may have been made on the next day.
    QVERIFY2(shown == today.toString(QStringLiteral("yyyy-MM-dd"))
            || shown == today.addDays(1).toString(QStringLiteral("yyyy-MM-dd")),
        qPrintable(shown));
}

void ResetRecordsDialogTest::okWritesEverySlotOccupiedOrNot()
{
    // A leap day, which must come through unchanged as 2024-02-29.
    game::ui::ResetRecordsDialog dialog(m_messages, season(), QDate(2024, 2, 29));
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Covers the three starting states set up by init: slot 1 has old records to overwrite, slot 2
    // has only a path, and slots 3 to 16 have no section yet, so it must be created.
    for (int slot = 1; slot <= 16; ++slot) {
        for (const char* key : { "QTime", "RTime" })
            QCOMPARE(value(slot, key), QStringLiteral("3:00.000"));
        for (const char* key : { "QDriver", "RDriver" })
            QCOMPARE(value(slot, key), QStringLiteral("Tarvoss"));
        for (const char* key : { "QTeam", "RTeam" })
            QCOMPARE(value(slot, key), QStringLiteral("Microprose"));
        for (const char* key : { "QDate", "RDate" })
            QCOMPARE(value(slot, key), QStringLiteral("2024-02-29"));
    }
    // Keys outside the records stay as they were, in the track sections and in Misc alike.
    QCOMPARE(value(1, "TPath"), QStringLiteral("/t/a.dat"));
    // An empty slot receives records but no path, so the reset does not make it look occupied.
    QCOMPARE(value(3, "TPath"), QString());
    QCOMPARE(season::GetIniValue(QStringLiteral("Misc"), QStringLiteral("Year"), season()), QStringLiteral("1994"));
}

void ResetRecordsDialogTest::typedTimeAndDateGetTheirSeparators()
{
    game::ui::ResetRecordsDialog dialog(m_messages, season(), QDate(2024, 1, 1));
    dialog.show();
    auto* driver = dialog.findChild<QLineEdit*>(QStringLiteral("txtDriver"));
    auto* time = dialog.findChild<QLineEdit*>(QStringLiteral("txtTime"));
    auto* date = dialog.findChild<QLineEdit*>(QStringLiteral("txtDate"));
    driver->setText(QStringLiteral("Ann"));
    // The default text already fills the box to its limit of eight characters and has to go before
    // anything can be typed.
    time->clear();
    // Only digits are typed, and the box adds the separators as they arrive: 124145 becomes
    // 1:24.145. Text set with setText would not go through the keys.
    QTest::keyClicks(time, QStringLiteral("124145"));
    date->clear();
    // Eight digits split as four, two and two: 19990619 becomes 1999-06-19.
    QTest::keyClicks(date, QStringLiteral("19990619"));
    QCOMPARE(time->text(), QStringLiteral("1:24.145"));
    QCOMPARE(date->text(), QStringLiteral("1999-06-19"));
    // Calls the write directly, without the OK button, so the result depends only on the texts in
    // the boxes.
    dialog.resetRecords();
    // Samples from different slots and from both key groups are enough here, since
    // okWritesEverySlotOccupiedOrNot goes through all of them.
    QCOMPARE(value(7, "RTime"), QStringLiteral("1:24.145"));
    QCOMPARE(value(7, "QDate"), QStringLiteral("1999-06-19"));
    QCOMPARE(value(16, "QDriver"), QStringLiteral("Ann"));
}

void ResetRecordsDialogTest::closeChangesNothing()
{
    // The whole file is compared byte by byte, so even a rewrite with the same values in another
    // layout would be noticed. The default texts differ from the file, so a write would show.
    const QByteArray before = readFileBytes(season());
    game::ui::ResetRecordsDialog dialog(m_messages, season());
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(readFileBytes(season()), before);
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::ResetRecordsDialogTest)
#include "reset_records_dialog_test.moc"
