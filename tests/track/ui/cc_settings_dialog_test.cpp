// The CC Car Settings dialog on generated track files.
#include "track/ui/cc_settings_dialog.h"

#include "controls/up_down.h"
#include "support/cc_track_fixture.h"
#include "support/file_fixtures.h"
#include "support/qt_test_group/qt_test_group.h"
#include "support/recording_messages.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace velmora::test {

namespace {

// Expected offsets count from this position: byte kCC + 1 holds the front wing, kCC + 2 the rear
// wing, kCC + 5 the gear of updGear_2, kCC + 9 the tyre and kCC + 27 the two-byte fuel load.
constexpr qint64 kCC = 4327; // the fixture's CC setup record
// Works out at 19276. The laps stand at the start of this record as two bytes, low byte first, and
// the value of updRange22 follows 30 bytes further on.
constexpr qint64 kPit = 20000 - 724; // and its pit-stop record

// Holds one opened dialog with its surroundings. Members are destroyed in reverse order, so the
// dialog goes first, while the message recorder and both temporary folders still exist; keep it
// declared after them. The track path is built from dir and so has to follow it.
struct Opened {
    TestProgramDir programDir;
    QTemporaryDir dir;
    QString track = dir.filePath(QStringLiteral("track.dat"));
    RecordingMessages messages;
    std::unique_ptr<track::ui::CCSettingsDialog> dialog;
    bool loaded = false;

    // The track has to be on disk before load() runs. The result is kept rather than checked here,
    // because several tests expect the load to fail.
    explicit Opened(const QByteArray& bytes)
    {
        writeFileBytes(track, bytes);
        dialog
            = std::make_unique<track::ui::CCSettingsDialog>(messages, programDir.file(QStringLiteral("File")), track);
        loaded = dialog->load();
    }
    // Finds a control by its object name. An unknown name gives null, and the callers use the
    // pointer at once, so a control renamed in the dialog has to be renamed here too.
    controls::UpDown* control(const char* name) const
    {
        return dialog->findChild<controls::UpDown*>(QString::fromLatin1(name));
    }
    // Texts of the critical messages in the order they were shown, which lets a test compare both
    // their number and their sequence.
    QStringList errors() const
    {
        QStringList out;
        for (const RecordingMessages::Shown& shown : messages.shown) {
            if (shown.icon == harnix::Messages::Icon::Critical)
                out << shown.text;
        }
        return out;
    }
    // The same filter for information messages; the wing range notes arrive this way and must not
    // be counted as errors.
    QStringList notes() const
    {
        QStringList out;
        for (const RecordingMessages::Shown& shown : messages.shown) {
            if (shown.icon == harnix::Messages::Icon::Information)
                out << shown.text;
        }
        return out;
    }
};

// Builds a track from the sample CC record with single bytes replaced, given as pairs of record
// offset and value. Values above 127, such as a wing byte of 176, go through the cast and are read
// back as unsigned.
QByteArray trackWithCC(std::initializer_list<std::pair<int, int>> bytes)
{
    QByteArray record = sampleCCRecord();
    for (const auto& [offset, value] : bytes)
        record[offset] = static_cast<char>(value);
    CCTrackPlan plan;
    plan.ccRecord = record;
    return ccTrackBytes(plan);
}

// The offsets outside the two records and the checksum where `after` differs from `before`.
QList<qsizetype> changedOutsideRecords(const QByteArray& before, const QByteArray& after)
{
    QList<qsizetype> changed;
    // Runs to the longer of the two lengths. If `after` is shorter, mid() returns an empty array
    // for a lost byte, which counts as a difference.
    for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i) {
        // Leaves out bytes 4327 to 4356, 19276 to 19327 and everything from the last four bytes of
        // `before` onwards. Bytes appended past the old end fall under that last part, so a caller
        // has to compare the sizes as well.
        const bool inRecord = (i >= kCC && i < kCC + 30) || (i >= kPit && i < kPit + 52) || i >= before.size() - 4;
        if (!inRecord && before.mid(i, 1) != after.mid(i, 1))
            changed << i;
    }
    return changed;
}

} // namespace

// Each slot sets up its own folder and dialog, so the tests do not depend on their order. A slot
// whose name ends in _data supplies the rows for the slot of the same name without that ending.
class CCSettingsDialogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensOnTheSetupTabWithTheRecordsShown()
    {
        Opened o(ccTrackBytes());
        QVERIFY(o.loaded);
        // An ordinary track must open without a word: even an information note about the wings
        // would fail here.
        QVERIFY(o.messages.shown.isEmpty());
        QCOMPARE(o.dialog->windowTitle(), QStringLiteral("CC Car Settings"));
        QTabWidget* tabs = o.dialog->tabs();
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(tabs->tabText(0), QStringLiteral("CC Car Setup"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("CC Car Pitstop Strategy"));
        QCOMPARE(o.dialog->ccSetupPosition(), std::optional<qint64>(kCC));
        QCOMPARE(o.dialog->pitStopPosition(), std::optional<qint64>(kPit));

        // Wing bytes are stored 151 above the value shown: the wing test writes 163 for a front
        // wing of 12 and 165 for a rear wing of 14.
        QCOMPARE(o.control("updFront")->value(), 12);
        QCOMPARE(o.control("updRear")->value(), 14);
        QCOMPARE(o.control("updGear_5")->value(), 60);
        QCOMPARE(o.dialog->tyreBox()->currentText(), QStringLiteral("B"));
        QCOMPARE(o.control("updGrip")->value(), 70);
        QCOMPARE(o.control("updBrack")->value(), 55);
        QCOMPARE(o.control("updAcc")->value(), 65);
        QCOMPARE(o.control("updAir")->value(), 45);
        QCOMPARE(o.control("updFuel")->text(), QStringLiteral("2600"));
        QCOMPARE(o.control("updLaps")->value(), 60);
        QCOMPARE(o.control("upd2Stops")->value(), 30);
        QCOMPARE(o.control("updStart33")->value(), 43);
        QCOMPARE(o.control("updRange33")->value(), 4);

        // The ranges the controls keep.
        const std::pair<const char*, std::pair<int, int>> ranges[]
            = { { "updFront", { 0, 20 } }, { "updGear_0", { 16, 75 } }, { "updGear_5", { 21, 80 } },
                  { "updGrip", { 0, 100 } }, { "updFuel", { 0, 15000 } }, { "updLaps", { 0, 126 } },
                  { "upd3Stops", { 0, 100 } }, { "updRange21", { 0, 126 } } };
        // The limits differ between gears: updGear_0 runs from 16 to 75 and updGear_5 from 21 to
        // 80, so one shared range would fail.
        for (const auto& [name, range] : ranges) {
            QCOMPARE(o.control(name)->minimum(), range.first);
            QCOMPARE(o.control(name)->maximum(), range.second);
        }
        QCOMPARE(o.dialog->tyreBox()->count(), 5);
        QVERIFY(o.dialog->saveButton()->isDefault());
        QVERIFY(o.dialog->saveButton()->isEnabled());

        // Each record sits in its work file while the dialog is open.
        QCOMPARE(readFileBytes(o.dialog->ccSetupWorkFile()), sampleCCRecord());
        QCOMPARE(readFileBytes(o.dialog->pitStopWorkFile()), samplePitStopRecord());
        QCOMPARE(o.dialog->ccSetupWorkFile(), o.programDir.file(QStringLiteral("File/CCSetup.tmp")));
        QCOMPARE(o.dialog->pitStopWorkFile(), o.programDir.file(QStringLiteral("File/PitStop.tmp")));
    }

    // A wing value is the byte less 151. Byte 176 gives 25, above the usual 20, so the maximum
    // grows to 25 and a note asks for a change. Byte 151 gives 0, which is shown as 1 with a note.
    // Rear byte 171 gives exactly 20 and needs no note.
    void wingsOutsideTheirRange_data()
    {
        QTest::addColumn<int>("front");
        QTest::addColumn<int>("rear");
        QTest::addColumn<int>("frontValue");
        QTest::addColumn<int>("frontMax");
        QTest::addColumn<int>("rearValue");
        QTest::addColumn<int>("rearMax");
        QTest::addColumn<QStringList>("notes");
        QTest::newRow("front 176") << 176 << 165 << 25 << 25 << 14 << 20
                                   << QStringList { QStringLiteral(
                                          "The front wing is set to high, it's 25.\nThe program will show the wing "
                                          "settings but please change this to 20 of less.") };
        QTest::newRow("front 151") << 151 << 165 << 1 << 20 << 14 << 20
                                   << QStringList { QStringLiteral("The front wing is set to low, it's 0.\nThe "
                                                                   "program will show the wing as it was set to 1.") };
        QTest::newRow("rear 171") << 163 << 171 << 12 << 20 << 20 << 20 << QStringList {};
        QTest::newRow("rear 180") << 163 << 180 << 12 << 20 << 29 << 29
                                  << QStringList { QStringLiteral(
                                         "The rear wing is set to high, it's 29.\nThe program will show the wing "
                                         "settings but please change this to 20 of less.") };
    }
    void wingsOutsideTheirRange()
    {
        QFETCH(int, front);
        QFETCH(int, rear);
        Opened o(trackWithCC({ { 1, front }, { 2, rear } }));
        QVERIFY(o.loaded);
        QTEST(o.control("updFront")->value(), "frontValue");
        QTEST(o.control("updFront")->maximum(), "frontMax");
        QTEST(o.control("updRear")->value(), "rearValue");
        QTEST(o.control("updRear")->maximum(), "rearMax");
        // Compares the whole list, so an extra note for the other wing fails as surely as a
        // missing one.
        QTEST(o.notes(), "notes");
        for (const RecordingMessages::Shown& shown : o.messages.shown)
            QCOMPARE(shown.title, QStringLiteral("Gp2 Velmora"));
    }

    void savingWritesTheTyreCompound_data()
    {
        QTest::addColumn<QString>("compound");
        QTest::addColumn<int>("byte");
        QTest::newRow("Unk") << QStringLiteral("Unk") << 103;
        QTest::newRow("C") << QStringLiteral("C") << 54;
        QTest::newRow("A") << QStringLiteral("A") << 52;
    }
    // Picks a compound by its text, saves and reads back the tyre byte at offset 9 of the CC
    // record. The byte goes through quint8 to int because QTEST compares it with an int column.
    void savingWritesTheTyreCompound()
    {
        QFETCH(QString, compound);
        Opened o(ccTrackBytes());
        o.dialog->tyreBox()->setCurrentText(compound);
        o.dialog->saveButton()->click();
        QVERIFY(o.errors().isEmpty());
        QTEST(static_cast<int>(static_cast<quint8>(readFileBytes(o.track).at(kCC + 9))), "byte");
    }

    void savingChangesOnlyTheRecordsAndRenewsTheChecksum()
    {
        // The bytes as they were before the dialog opened; both the size and the untouched regions
        // are measured against them.
        const QByteArray before = ccTrackBytes();
        Opened o(before);
        o.control("updFront")->setValue(20);
        o.control("updGear_2")->setValue(77);
        o.control("updFuel")->setValue(15000);
        o.control("updLaps")->setValue(71);
        o.control("updRange22")->setValue(9);
        o.dialog->saveButton()->click();
        QVERIFY(o.errors().isEmpty());
        QVERIFY(QFile::exists(o.dialog->ccSetupWorkFile())); // still open

        const QByteArray after = readFileBytes(o.track);
        QCOMPARE(after.size(), before.size());
        QCOMPARE(changedOutsideRecords(before, after), QList<qsizetype>());
        // Recomputing the checksum must change nothing, which shows that the save renewed it after
        // writing the records.
        QCOMPARE(after, withGp2Checksum(after));
        // Front wing 20 is stored as 20 + 151 = 171, and gear 77 below as 77 + 151 = 228.
        QCOMPARE(static_cast<quint8>(after.at(kCC + 1)), quint8(171));
        QCOMPARE(static_cast<quint8>(after.at(kCC + 5)), quint8(228));
        // Two-byte values are stored low byte first: fuel 15000 is 0x3A98, so 98 comes before 3A.
        // The 71 laps are 0x47 with a zero high byte.
        QCOMPARE(after.mid(kCC + 27, 2), QByteArray("\x98\x3A", 2));
        QCOMPARE(after.mid(kPit, 2), QByteArray("\x47\x00", 2));
        QCOMPARE(after.mid(kPit + 30, 2), QByteArray("\x09\x00", 2));
        // Other data inside the records stays.
        QCOMPARE(after.at(kCC), sampleCCRecord().at(0));
        QCOMPARE(after.mid(kPit + 12, 10), samplePitStopRecord().mid(12, 10));
        QCOMPARE(o.dialog->saveButton()->isEnabled(), true);
    }

    // Saving needs the three stop percentages to add up to 100, but this is judged when one of
    // them changes, not on opening. The record opens with 50 + 30 + 30 = 110 and Save is still
    // enabled.
    void savingIsEnabledByThePercentages()
    {
        CCTrackPlan plan;
        QByteArray pit = samplePitStopRecord();
        pit[38] = 30; // 50 + 30 + 30 on opening
        plan.pitStopRecord = pit;
        Opened o(ccTrackBytes(plan));
        QPushButton* save = o.dialog->saveButton();
        QVERIFY(save->isEnabled()); // as it was at opening, before any change

        controls::UpDown* one = o.control("upd1Stops");
        controls::UpDown* two = o.control("upd2Stops");
        controls::UpDown* three = o.control("upd3Stops");
        // Now 50 + 30 + 20 = 100. Writing to the text box takes the path of typed text and also
        // allows the empty box tested further down.
        three->textBox()->setText(QStringLiteral("20"));
        QVERIFY(save->isEnabled());
        // One too many: 50 + 31 + 20 = 101.
        two->textBox()->setText(QStringLiteral("31"));
        QVERIFY(!save->isEnabled());
        two->textBox()->setText(QStringLiteral("30"));
        QVERIFY(save->isEnabled());
        // An empty box leaves no valid total, so Save is disabled until a number stands there
        // again.
        one->textBox()->clear();
        QVERIFY(!save->isEnabled());
        one->setValue(50);
        QVERIFY(save->isEnabled());
        // Other controls have no say.
        o.control("updLaps")->setValue(5);
        // The total is 99, one short. The change to updStart11 that follows must not enable Save
        // again.
        two->setValue(29);
        QVERIFY(!save->isEnabled());
        o.control("updStart11")->setValue(9);
        QVERIFY(!save->isEnabled());
    }

    // Byte 60 matches no compound in the list. Unlike a record that cannot be found, this fails
    // the whole load, so the work files of both records are removed and the track stays as it was.
    void aTyreByteOutsideTheListIsALoadError()
    {
        const QByteArray bytes = trackWithCC({ { 9, 60 } });
        Opened o(bytes);
        QVERIFY(!o.loaded);
        QCOMPARE(o.errors().size(), 1);
        QVERIFY(o.errors().first().startsWith(QLatin1String("Error Nr: 380\n")));
        QVERIFY(o.errors().first().endsWith(QLatin1String("\nError Source: LoadCCSetup()")));
        QVERIFY(!QFile::exists(o.dialog->ccSetupWorkFile()));
        QVERIFY(!QFile::exists(o.dialog->pitStopWorkFile()));
        QCOMPARE(readFileBytes(o.track), bytes);
    }

    // One missing record still lets the dialog load; with both missing it fails. The sources are
    // listed in the order of the errors, pit stop before CC setup. Pointer 200 leads to the CC
    // record at 4327, so -4128, which is 4328 lower, points to byte -1.
    void aRecordThatCannotBeFoundIsReportedAndLeftAlone_data()
    {
        QTest::addColumn<qint32>("pointer");
        QTest::addColumn<qint64>("pairFromEnd");
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("CC pointer outside")
            << qint32(100000) << qint64(400) << QStringList { QStringLiteral("LoadCCSetup()") } << true;
        QTest::newRow("CC before byte 0")
            << qint32(-4128) << qint64(400) << QStringList { QStringLiteral("LoadCCSetup()") } << true;
        QTest::newRow("no zero pair") << qint32(200) << qint64(0) << QStringList { QStringLiteral("LoadPitStop()") }
                                      << true;
        QTest::newRow("neither") << qint32(100000) << qint64(0)
                                 << QStringList { QStringLiteral("LoadPitStop()"), QStringLiteral("LoadCCSetup()") }
                                 << false;
    }
    void aRecordThatCannotBeFoundIsReportedAndLeftAlone()
    {
        QFETCH(qint32, pointer);
        QFETCH(qint64, pairFromEnd);
        QFETCH(QStringList, sources);
        QFETCH(bool, loaded);
        CCTrackPlan plan;
        plan.pointer = pointer;
        plan.zeroPairFromEnd = pairFromEnd;
        const QByteArray before = ccTrackBytes(plan);
        Opened o(before);
        QCOMPARE(o.loaded, loaded);
        const QStringList errors = o.errors();
        QCOMPARE(errors.size(), sources.size());
        for (qsizetype i = 0; i < errors.size(); ++i) {
            QVERIFY(errors.at(i).contains(QLatin1String("cannot be found")));
            QVERIFY(errors.at(i).endsWith(QStringLiteral("Error Source: ") + sources.at(i)));
        }
        // With neither record found there is no tab to look at and nothing to save, so the row
        // ends here.
        if (!loaded)
            return;

        const bool ccFound = !sources.contains(QStringLiteral("LoadCCSetup()"));
        QCOMPARE(o.dialog->ccSetupPosition().has_value(), ccFound);
        QCOMPARE(o.dialog->pitStopPosition().has_value(), !ccFound);
        // Tab 0 shows the CC setup and tab 1 the pit stops, so the missing record is on the tab
        // opposite the found one.
        QWidget* missingTab = o.dialog->tabs()->widget(ccFound ? 1 : 0);
        QVERIFY(!missingTab->isEnabled());
        for (controls::UpDown* control : missingTab->findChildren<controls::UpDown*>())
            QVERIFY2(control->text().isEmpty(), qPrintable(control->objectName()));
        QVERIFY(o.dialog->tabs()->widget(ccFound ? 0 : 1)->isEnabled());
        QVERIFY(!QFile::exists(ccFound ? o.dialog->pitStopWorkFile() : o.dialog->ccSetupWorkFile()));

        // Saving writes the record that was found and nothing for the other.
        o.control("updFront")->setValue(ccFound ? 19 : 0);
        // Both tabs get a value, also the disabled one. What is set for the missing record must
        // not reach the track.
        o.control("updLaps")->setValue(ccFound ? 60 : 99);
        o.dialog->saveButton()->click();
        // Saving adds no further error for the record that was already reported at loading.
        QCOMPARE(o.errors().size(), errors.size());
        const QByteArray after = readFileBytes(o.track);
        QCOMPARE(after, withGp2Checksum(after));
        // Rebuilds the wanted file from the original with one edit: front wing 19 as byte 170, or
        // 99 laps as 63 00. The edit makes the old checksum stale, so the last comparison renews
        // it first.
        QByteArray expected = before;
        if (ccFound)
            expected[kCC + 1] = static_cast<char>(151 + 19);
        else
            expected.replace(kPit, 2, QByteArray("\x63\x00", 2));
        QCOMPARE(after, withGp2Checksum(expected));
    }

    void aFailedSaveIsReportedAndClosesTheDialog()
    {
        const QByteArray before = ccTrackBytes();
        Opened o(before);
        // Makes the save fail by denying write access while the track can still be read. The test
        // has to run under an account that is bound by file permissions.
        QFile::setPermissions(o.track, QFileDevice::ReadOwner);
        o.control("updFront")->setValue(5);
        o.dialog->saveButton()->click();
        QFile::setPermissions(o.track, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The failed CC setup save is the one error reported; no second one comes from the
        // pit-stop record.
        QCOMPARE(o.errors().size(), 1);
        QVERIFY(o.errors().first().startsWith(QLatin1String("Error Nr: 70\n")));
        QVERIFY(o.errors().first().endsWith(QLatin1String("Error Source: SaveCCSetup()")));
        QCOMPARE(o.dialog->result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(o.dialog->ccSetupWorkFile()));
        QCOMPARE(readFileBytes(o.track), before);
    }

    void everyWayOfClosingDeletesTheWorkFiles_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("&Close") << 0;
        QTest::newRow("close box") << 1;
        QTest::newRow("Escape") << 2;
    }
    // Leaves through the button, the window's close request or the Escape key. The dialog is shown
    // first because the test checks afterwards that it is hidden.
    void everyWayOfClosingDeletesTheWorkFiles()
    {
        QFETCH(int, way);
        Opened o(ccTrackBytes());
        o.dialog->show();
        QVERIFY(QFile::exists(o.dialog->ccSetupWorkFile()));
        QVERIFY(QFile::exists(o.dialog->pitStopWorkFile()));
        if (way == 0)
            o.dialog->closeButton()->click();
        else if (way == 1)
            o.dialog->close();
        else
            QTest::keyClick(o.dialog.get(), Qt::Key_Escape);
        QVERIFY(!o.dialog->isVisible());
        QVERIFY(!QFile::exists(o.dialog->ccSetupWorkFile()));
        QVERIFY(!QFile::exists(o.dialog->pitStopWorkFile()));
    }

    // With an empty path the first read, that of the pit stops, fails and ends the load after one
    // message. A readable track lacking both records gives two.
    void aTrackThatCannotBeReadIsALoadError()
    {
        TestProgramDir programDir;
        RecordingMessages messages;
        track::ui::CCSettingsDialog dialog(messages, programDir.file(QStringLiteral("File")), QString());
        QVERIFY(!dialog.load());
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.shown.first().text.endsWith(QLatin1String("Error Source: LoadPitStop()")));
    }
};

} // namespace velmora::test

// The moc output included below must stay after the class, since a Q_OBJECT class defined in a
// .cpp file needs its generated code in the same translation unit.
VELMORA_QTEST_MAIN(velmora::test::CCSettingsDialogTest)
#include "cc_settings_dialog_test.moc"
