/*
 * Drives the dialog for adding a lap time through its widgets, found by object name, and then
 * compares the raw bytes of the store file. init() runs before each test function and gives it a
 * fresh temporary directory, so store() names a file that does not exist yet. Messages go to a
 * recorder instead of the screen, which lets a test check both their text and their absence.
 */
#include "laptime/ui/add_time_dialog.h"

#include "controls/digits_only.h"
#include "controls/entry_masks.h"
#include "harnix/lap_time_store.h"
#include "support/file_fixtures.h"
#include "support/qt_test_group/qt_test_group.h"
#include "support/recording_messages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace velmora::test {

class AddTimeDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void controlsAndLimits_data();
    void controlsAndLimits();
    void saveAppendsTheTypedLineAndCloses();
    void emptyFieldsAreStoredEmpty();
    void closeSavesNothing();
    void aFailedSaveKeepsTheDialogOpen();

private:
    QString store() const { return m_dir->filePath(QStringLiteral("Time.lda")); }

    // Replacing the pointer in init() destroys the previous directory together with the files a
    // test left in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingMessages m_messages;
    harnix::LapTimeStore m_laps;
};

// Every test starts with no store and no messages.
void AddTimeDialogTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The recorder belongs to the one fixture object that serves the whole run, so messages of an
    // earlier test would otherwise still be counted.
    m_messages.shown.clear();
}

void AddTimeDialogTest::controlsAndLimits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<bool>("masked");
    QTest::newRow("track") << "txtTrack" << 30 << false;
    // The limits count the separators the mask puts in: 1:24.145 has 8 characters and 1999-06-19
    // has 10.
    QTest::newRow("time") << "txtTime" << 8 << true;
    QTest::newRow("driver") << "txtDriver" << 23 << false;
    QTest::newRow("team") << "txtTeam" << 12 << false;
    QTest::newRow("date") << "txtDate" << 10 << true;
}

void AddTimeDialogTest::controlsAndLimits()
{
    QFETCH(QString, name);
    QFETCH(int, maxLength);
    QFETCH(bool, masked);
    laptime::ui::AddTimeDialog dialog(m_messages, m_laps, store());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add New Time"));
    auto* box = dialog.findChild<QLineEdit*>(name);
    QVERIFY(box);
    QCOMPARE(box->maxLength(), maxLength);
    QCOMPARE(controls::hasEntryMask(box), masked);
    QCOMPARE(controls::isDigitsOnly(box), masked);

    auto* type = dialog.findChild<QComboBox*>(QStringLiteral("cboType"));
    QVERIFY(type);
    QCOMPARE(type->count(), 2);
    QCOMPARE(type->itemText(0), QStringLiteral("Qual"));
    QCOMPARE(type->itemText(1), QStringLiteral("Race"));
    QCOMPARE(type->currentText(), QStringLiteral("Qual"));
    QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("cmdSave"))->isDefault());
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("cmdClose"))->text(), QStringLiteral("&Close"));
}

void AddTimeDialogTest::saveAppendsTheTypedLineAndCloses()
{
    // A line already in the store shows that saving appends after it and leaves it as it was.
    m_laps.SaveNew(store(), QStringLiteral("first;;Qual;;;"));
    laptime::ui::AddTimeDialog dialog(m_messages, m_laps, store());
    dialog.show();
    // Digits alone are typed and the box adds the punctuation: 124145 is stored as 1:24.145 and,
    // below, 19990619 as 1999-06-19. The boxes are filled in a different order from the stored
    // line, which is time, date, type, driver, team, track.
    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("txtTime")), QStringLiteral("124145"));
    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("txtDate")), QStringLiteral("19990619"));
    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("txtDriver")), QStringLiteral("Ann Driver"));
    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("txtTeam")), QStringLiteral("Works"));
    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("txtTrack")), QStringLiteral("Monza"));
    dialog.findChild<QComboBox*>(QStringLiteral("cboType"))->setCurrentIndex(1);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(
        readFileBytes(store()), QByteArray("first;;Qual;;;\r\n1:24.145;1999-06-19;Race;Ann Driver;Works;Monza\r\n"));
    QVERIFY(m_messages.shown.isEmpty());
}

void AddTimeDialogTest::emptyFieldsAreStoredEmpty()
{
    laptime::ui::AddTimeDialog dialog(m_messages, m_laps, store());
    // Five separators stay even when nothing is typed, so the stored line still has six fields;
    // the type is filled because the combo box starts on Qual.
    dialog.saveTime();
    QCOMPARE(readFileBytes(store()), QByteArray(";;Qual;;;\r\n"));
}

void AddTimeDialogTest::closeSavesNothing()
{
    laptime::ui::AddTimeDialog dialog(m_messages, m_laps, store());
    dialog.show();
    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("txtTime")), QStringLiteral("1"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // The store did not exist beforehand, so its absence shows that neither opening nor closing
    // the dialog creates the file.
    QVERIFY(!QFile::exists(store()));
}

void AddTimeDialogTest::aFailedSaveKeepsTheDialogOpen()
{
    laptime::ui::AddTimeDialog dialog(m_messages, m_laps, m_dir->filePath(QStringLiteral("no/such/dir/Time.lda")));
    // isVisible() below would be false for a dialog that was not shown, whatever the save did.
    dialog.show();
    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("txtDriver")), QStringLiteral("Kept"));
    dialog.saveTime();
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("txtDriver"))->text(), QStringLiteral("Kept"));
    QCOMPARE(m_messages.shown.size(), 1);
    QVERIFY(m_messages.shown.first().text.startsWith(QLatin1String("Error Nr: ")));
    QVERIFY(m_messages.shown.first().text.endsWith(QLatin1String("Error Source: cmdSave_Click()")));
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::AddTimeDialogTest)
#include "add_time_dialog_test.moc"
