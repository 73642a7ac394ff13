/*
 * Drives the track data page as its callers and a user would: a SlotData goes in through
 * setSlotData, boxes are found by object name and edited with simulated keys, pastes and input
 * method events, and slotData is read back. Two sets of rules meet here. Typing and pasting are
 * limited by length and character, while a stored value is shown and returned whole and only
 * marked when it is out of range. The other tests cover the layout at several sizes, the hint of
 * an empty page and the adjective list read from an ini file.
 */
#include "controls/entry_masks.h"
#include "controls/up_down.h"
#include "laptime/lap_record_line.h"
#include "season/slot_data.h"
#include "season/ui/track_data_page.h"
#include "support/file_fixtures.h"
#include "support/qt_test_group/qt_test_group.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace velmora::test {

// Every test function, and every row of one with a _data partner, builds its own page, so no text
// or mark carries over to the next.
class TrackDataPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void captions_data();
    void captions();
    void boxLimits_data();
    void boxLimits();
    void typedLaps_data();
    void typedLaps();
    void slotLaps_data();
    void slotLaps();
    void slotDataRoundTrip();
    void longStoredValuesStayWhole();
    void longValuesShowTheirStart();
    void pictures_data();
    void pictures();
    void lapRecords_data();
    void lapRecords();
    void pastedRecords();
    void freeTextTakesOnlyWhatASeasonStores();
    void clearText();
    void rangeMarks_data();
    void rangeMarks();
    void marksFollowTheValue();
    void emptyPageHint();
    void fieldsUseTheHeight();
    void nameEditedOnlyWhenTyped();
    void laterStepsButtonsPlacedDisabled();
    void adjectives();
    void missingAdjectivFile();
    void shippedAdjectivesCoverGrandPrixCountries();
};

// clang-format off
void TrackDataPageTest::captions_data()
{
    // The texts contain the & of the shortcut letter, because QLabel::text() returns it unchanged.
    // The search compares whole strings, so a moved shortcut or a changed dot counts as a
    // different caption.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("field");
    QTest::newRow("path") << "Track Path" << "txtPath";
    QTest::newRow("name") << "Trac&k Name:" << "txtName";
    QTest::newRow("country") << "&Country:" << "txtCountry";
    QTest::newRow("adjective") << "&Adjective:" << "txtAdjectiv";
    QTest::newRow("laps") << "&Laps (3-126)" << "updLaps";
    QTest::newRow("length") << "Track Le&ngth (0-9999 m)" << "txtLength";
    QTest::newRow("tyre") << "Tyre &Ware (14000-40000)" << "txtTire";
    QTest::newRow("qual time") << "Time (e.g. 1:24.145)" << "txtQTime";
    QTest::newRow("qual date") << "Date (e.g 1999-06-19)" << "txtQDate";
    QTest::newRow("race date") << "Date (e.g. 1999-06-19)" << "txtRDate";
}
// clang-format on

void TrackDataPageTest::captions()
{
    QFETCH(QString, caption);
    QFETCH(QString, field);
    season::ui::TrackDataPage page;
    QCOMPARE(page.objectName(), QStringLiteral("TrackDataPage"));
    const QList<QLabel*> labels = page.findChildren<QLabel*>();
    const auto it = std::find_if(labels.begin(), labels.end(), [&](QLabel* l) { return l->text() == caption; });
    QVERIFY2(it != labels.end(), qPrintable(caption));
    // The buddy is the widget that gets the focus when the caption's shortcut is pressed. For the
    // laps it is the whole up-down control, not the text box inside it.
    QVERIFY((*it)->buddy());
    QCOMPARE((*it)->buddy()->objectName(), field);
}

// clang-format off
void TrackDataPageTest::boxLimits_data()
{
    // One typed string serves all rows. Its digits run 1234567890 and so on, so a box of four
    // digits ends at 1234. A masked time puts its own separators between six digits, 1:23.456, and
    // a date between eight, 1234-56-78. After a single 7 the time already shows its colon, while
    // the date waits for four digits.
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<bool>("digitsOnly");
    // The lap record times and dates complete their separators as they are typed.
    QTest::addColumn<QString>("masked"); // what the long typing gives, "" for a box without a mask
    QTest::addColumn<QString>("maskedShort"); // what "7x" gives
    // A season reads a value back at most 254 characters long.
    QTest::newRow("txtName") << "txtName" << 254 << false << "" << "";
    QTest::newRow("txtCountry") << "txtCountry" << 254 << false << "" << "";
    QTest::newRow("txtLength") << "txtLength" << 4 << true << "" << "";
    QTest::newRow("txtTire") << "txtTire" << 5 << true << "" << "";
    for (const char* kind : { "Q", "R" }) {
        const QString k = QLatin1String(kind);
        QTest::addRow("txt%sDriver", kind) << "txt" + k + "Driver" << 23 << false << "" << "";
        QTest::addRow("txt%sTeam", kind) << "txt" + k + "Team" << 12 << false << "" << "";
        QTest::addRow("txt%sTime", kind) << "txt" + k + "Time" << 8 << true << "1:23.456" << "7:";
        QTest::addRow("txt%sDate", kind) << "txt" + k + "Date" << 10 << true << "1234-56-78" << "7";
    }
}
// clang-format on

void TrackDataPageTest::boxLimits()
{
    QFETCH(QString, box);
    QFETCH(int, maxLength);
    QFETCH(bool, digitsOnly);
    QFETCH(QString, masked);
    QFETCH(QString, maskedShort);
    season::ui::TrackDataPage page;
    auto* edit = page.findChild<QLineEdit*>(box);
    QVERIFY(edit);
    QCOMPARE(controls::hasEntryMask(edit), !masked.isEmpty());
    // These 50 characters overrun the short boxes but not the ones that hold 254;
    // freeTextTakesOnlyWhatASeasonStores types enough to reach that limit.
    const QString typed = QStringLiteral("1a-2b:3c.4d 5e6f7g8h9i0j1k2l3m4n5o6p7q8r9s0t1u2v3w");
    QTest::keyClicks(edit, typed);
    QString expected = typed;
    if (digitsOnly)
        expected.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    QCOMPARE(edit->text(), masked.isEmpty() ? expected.left(maxLength) : masked);
    // The page has set up its boxes already. The typing after this second call shows that filters
    // and masks do not pile up when it runs again.
    page.SetTextProp(); // again: nothing changes
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("7x"));
    if (!maskedShort.isEmpty())
        QCOMPARE(edit->text(), maskedShort);
    else
        QCOMPARE(edit->text(), digitsOnly ? QStringLiteral("7") : QStringLiteral("7x"));
}

// clang-format off
void TrackDataPageTest::typedLaps_data()
{
    // Text and value can part. A 2 may be the start of 20, so it stays in the box while the value
    // keeps its old 50. 127 can no longer become valid and is cut to 126 at once.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("below 3 stays typed") << "2" << "2" << 50;
    QTest::newRow("3") << "3" << "3" << 3;
    QTest::newRow("126") << "126" << "126" << 126;
    QTest::newRow("127 gives 126") << "127" << "126" << 126;
}
// clang-format on

void TrackDataPageTest::typedLaps()
{
    QFETCH(QString, typed);
    season::ui::TrackDataPage page;
    controls::UpDown* laps = page.findChild<controls::UpDown*>(QStringLiteral("updLaps"));
    QCOMPARE(laps, page.laps());
    QCOMPARE(laps->minimum(), 3);
    QCOMPARE(laps->maximum(), 126);
    // Set away from the minimum, so a value that did not change cannot be mistaken for one raised
    // to 3.
    laps->setValue(50);
    // Selected, so that the typed digits replace the 50 instead of being added to it.
    laps->textBox()->selectAll();
    QTest::keyClicks(laps->textBox(), typed);
    QTEST(laps->text(), "text");
    QTEST(laps->value(), "value");
    // The page hands on the text and not the value, so a lone 2 leaves it as "2".
    QTEST(page.slotData().laps, "text");
}

// clang-format off
void TrackDataPageTest::slotLaps_data()
{
    // A stored number is treated differently from a typed one: the whole part counts, and anything
    // outside 3 to 126 becomes 3. So 127 gives 3 here, but 126 when typed.
    QTest::addColumn<QString>("laps");
    QTest::addColumn<int>("value");
    QTest::newRow("45") << "45" << 45;
    QTest::newRow("45.9 whole part") << "45.9" << 45;
    QTest::newRow("2") << "2" << 3;
    QTest::newRow("127") << "127" << 3;
    QTest::newRow("abc") << "abc" << 3;
    QTest::newRow("empty") << "" << 3;
}
// clang-format on

void TrackDataPageTest::slotLaps()
{
    QFETCH(QString, laps);
    season::ui::TrackDataPage page;
    season::SlotData data;
    data.laps = laps;
    page.setSlotData(data);
    QTEST(page.laps()->value(), "value");
}

static season::SlotData sampleSlot()
{
    // Laps, ware and length all lie inside the ranges of their captions, so a page filled with
    // this shows no mark. The race and qualifying values differ, which exposes a mix-up of the two
    // frames.
    return { QStringLiteral("/tracks/monza.dat"), QStringLiteral("53"), QStringLiteral("21500"), QStringLiteral("5770"),
        QStringLiteral("Monza"), QStringLiteral("Italy"), QStringLiteral("Italian"), QStringLiteral("1:24.145"),
        QStringLiteral("1:23.001"), QStringLiteral("1999-06-19"), QStringLiteral("1998-09-13"),
        QStringLiteral("Race Driver"), QStringLiteral("Qual Driver"), QStringLiteral("Race Team"),
        QStringLiteral("Qual Team"), QStringLiteral("/pics/big.bmp"), QStringLiteral("/pics/small.bmp") };
}

void TrackDataPageTest::slotDataRoundTrip()
{
    season::ui::TrackDataPage page;
    const season::SlotData data = sampleSlot();
    page.setSlotData(data);
    QCOMPARE(page.slotData(), data);
    // The round trip alone would not notice two boxes swapped in both directions; this ties one
    // value to the box it must appear in.
    QCOMPARE(page.findChild<QLineEdit*>(QStringLiteral("txtQTime"))->text(), data.qTime);
    QCOMPARE(page.picture(season::ui::TrackDataPage::Picture::Large), data.bPic);
    QCOMPARE(page.picture(season::ui::TrackDataPage::Picture::Small), data.sPic);
    // The page shows no picture path: no box of it holds one.
    for (const QLineEdit* box : page.findChildren<QLineEdit*>()) {
        QVERIFY2(box->text() != data.bPic && box->text() != data.sPic, qPrintable(box->objectName()));
    }
    // The path is shown but cannot be typed.
    QVERIFY(!page.findChild<QLineEdit*>(QStringLiteral("txtPath"))->isEnabled());
}

// The limits restrict typing only: a stored value longer than its box once came back cut from the
// write-back (a 30-character driver became 23, a path over 255 characters was cut).
void TrackDataPageTest::longStoredValuesStayWhole()
{
    season::ui::TrackDataPage page;
    season::SlotData data = sampleSlot();
    // Each of these is longer than its box lets a user type: 30 characters against 23, 21 against
    // 12, and 6 digits against 4. The team also ends in a blank, which has to survive.
    // QLineEdit::setText cuts at the maximum length, so the page may not simply leave the limit in
    // force while it fills a box.
    data.qDriver = QString(30, QLatin1Char('d'));
    data.rTeam = QStringLiteral("A Team Of 21 Letters ");
    data.path = QStringLiteral("/") + QString(300, QLatin1Char('p')) + QStringLiteral(".dat");
    data.length = QStringLiteral("123456");
    page.setSlotData(data);
    QCOMPARE(page.slotData(), data);

    // Once the user edits the box, its limit holds again.
    auto* driver = page.findChild<QLineEdit*>(QStringLiteral("txtQDriver"));
    driver->selectAll();
    QTest::keyClicks(driver, QString(40, QLatin1Char('x')));
    QCOMPARE(driver->text(), QString(23, QLatin1Char('x')));
    // Editing one box must not bring the limit down on another that still holds a long stored
    // value.
    QCOMPARE(page.slotData().rTeam, data.rTeam);
}

// setText leaves the caret at the end, and a box too narrow for its text then shows only the end.
void TrackDataPageTest::longValuesShowTheirStart()
{
    season::ui::TrackDataPage page;
    // The boxes need their real widths, which they get once the page is laid out and shown.
    page.resize(page.sizeHint());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    season::SlotData data = sampleSlot();
    data.path = QStringLiteral("/tracks/") + QString(120, QLatin1Char('p')) + QStringLiteral(".dat");
    data.name = QStringLiteral("Example Grand Prix Circuit Of Many Long Words");
    data.rDriver = QString(30, QLatin1Char('d'));
    page.setSlotData(data);
    for (const char* name : { "txtPath", "txtName", "txtRDriver" }) {
        const auto* box = page.findChild<QLineEdit*>(QLatin1String(name));
        QVERIFY2(box != nullptr, name);
        // Makes sure that the text really is too wide; in a box where everything fits, the caret
        // position would prove nothing.
        QVERIFY2(box->fontMetrics().horizontalAdvance(box->text()) > box->width(), name);
        // A line edit scrolls to keep its caret in view, so a caret at 0 shows the beginning of
        // the text.
        QCOMPARE(box->cursorPosition(), 0);
    }
}

void TrackDataPageTest::pictures_data()
{
    QTest::addColumn<bool>("large");
    QTest::newRow("large") << true;
    QTest::newRow("small") << false;
}

void TrackDataPageTest::pictures()
{
    QFETCH(bool, large);
    const season::ui::TrackDataPage::Picture which
        = large ? season::ui::TrackDataPage::Picture::Large : season::ui::TrackDataPage::Picture::Small;
    const season::ui::TrackDataPage::Picture other
        = large ? season::ui::TrackDataPage::Picture::Small : season::ui::TrackDataPage::Picture::Large;
    season::ui::TrackDataPage page;
    const season::SlotData data = sampleSlot();
    page.setSlotData(data);

    page.setPicture(which, QStringLiteral("/pics/new.bmp"));
    QCOMPARE(page.picture(which), QStringLiteral("/pics/new.bmp"));
    QCOMPARE(large ? page.slotData().bPic : page.slotData().sPic, QStringLiteral("/pics/new.bmp"));
    // Each picture has its own store, so setting one must not touch the other.
    QCOMPARE(page.picture(other), large ? data.sPic : data.bPic);

    // Clearing one picture leaves the other and every field.
    page.clearPicture(which);
    // The conditional below yields a reference to one of the two members, so clear() empties the
    // field in expected and not a copy.
    season::SlotData expected = data;
    (large ? expected.bPic : expected.sPic).clear();
    QCOMPARE(page.slotData(), expected);
}

void TrackDataPageTest::lapRecords_data()
{
    QTest::addColumn<bool>("qual");
    QTest::newRow("qual") << true;
    QTest::newRow("race") << false;
}

void TrackDataPageTest::lapRecords()
{
    QFETCH(bool, qual);
    season::ui::TrackDataPage page;
    const season::SlotData data = sampleSlot();
    page.setSlotData(data);
    laptime::LapRecordFields record;
    record.time = QStringLiteral("1:11.111");
    record.date = QStringLiteral("2001-02-03");
    record.driver = QStringLiteral("New Driver");
    record.team = QStringLiteral("New Team");
    // Kind and track are filled with values found nowhere in the sample, so if either slipped into
    // a field the comparison of the whole slot would fail.
    record.kind = QStringLiteral("Qual"); // not a field of the page
    record.track = QStringLiteral("Elsewhere"); // nor this
    if (qual)
        page.setQualRecord(record);
    else
        page.setRaceRecord(record);

    // Only four fields of the chosen record change. Comparing everything also shows that the other
    // record and the track's own fields are left alone.
    season::SlotData expected = data;
    (qual ? expected.qTime : expected.rTime) = record.time;
    (qual ? expected.qDate : expected.rDate) = record.date;
    (qual ? expected.qDriver : expected.rDriver) = record.driver;
    (qual ? expected.qTeam : expected.rTeam) = record.team;
    QCOMPARE(page.slotData(), expected);
}

void TrackDataPageTest::pastedRecords()
{
    season::ui::TrackDataPage page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.setSlotData(sampleSlot());
    const season::SlotData before = page.slotData();
    // Each row names its SlotData member by a pointer to member, so one loop can check four
    // different fields. The accepted texts differ from the sample's values, otherwise a paste that
    // did nothing would pass.
    const struct {
        const char* box;
        const char* pasted;
        QString season::SlotData::*field;
        bool taken;
    } rows[] = {
        { "txtQTime", "1:24.145", &season::SlotData::qTime, true },
        { "txtRTime", "1:2a", &season::SlotData::rTime, false },
        { "txtQDate", "1999-06-19", &season::SlotData::qDate, true },
        { "txtRDate", "1999-13-01", &season::SlotData::rDate, false },
    };
    for (const auto& row : rows) {
        auto* box = page.findChild<QLineEdit*>(QLatin1String(row.box));
        QVERIFY2(box, row.box);
        box->setFocus();
        // With everything selected an accepted paste replaces the whole text. A refused one must
        // leave the old value standing: neither the letter in 1:2a nor month 13 may cut or empty
        // the box.
        box->selectAll();
        QGuiApplication::clipboard()->setText(QLatin1String(row.pasted));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        const QString stored = page.slotData().*row.field;
        QVERIFY2(stored == (row.taken ? QLatin1String(row.pasted) : before.*row.field), row.box);
    }
}

// Typed or pasted, a character with no Windows-1252 byte would be saved as "?": the box refuses it,
// and typing stops at the 254 characters a season reads back.
void TrackDataPageTest::freeTextTakesOnlyWhatASeasonStores()
{
    season::ui::TrackDataPage page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QList<QLineEdit*> boxes;
    for (const char* name : { "txtName", "txtCountry", "txtQDriver", "txtQTeam", "txtRDriver", "txtRTeam" })
        boxes << page.findChild<QLineEdit*>(QLatin1String(name));
    // The combo box keeps its text in an inner line edit, and that is where keys and pastes have
    // to arrive.
    boxes << page.findChild<QComboBox*>(QStringLiteral("txtAdjectiv"))->lineEdit();
    for (QLineEdit* box : boxes) {
        QVERIFY(box);
        // The parent's name is part of the message because the line edit inside the combo box does
        // not carry the name txtAdjectiv itself.
        const QString name = box->parentWidget()->objectName() + QLatin1Char('/') + box->objectName();
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, QStringLiteral("Spa"));
        // A key whose text is "日", and "本" composed by an input method.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("日"));
        QCoreApplication::sendEvent(box, &key);
        // Text from an input method arrives as its own event and not as a key press, so a filter
        // on keys alone would let it through.
        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral("本"));
        QCoreApplication::sendEvent(box, &composed);
        QVERIFY2(box->text() == QStringLiteral("Spa"), qPrintable(name));
        // One character that cannot be stored refuses the whole paste: even the leading blank must
        // not get in.
        QGuiApplication::clipboard()->setText(QStringLiteral(" 鈴鹿"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QVERIFY2(box->text() == QStringLiteral("Spa"), qPrintable(name));
        // Both é and € have a Windows-1252 byte, although € lies beyond Latin-1. The result,
        // "Spa-Café €", is 10 characters long and so fits even the team boxes with their limit of
        // 12.
        QGuiApplication::clipboard()->setText(QStringLiteral("-Café €"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QVERIFY2(box->text() == QStringLiteral("Spa-Café €").left(box->maxLength()), qPrintable(name));
    }
    // Only the boxes with the season's own limit are filled to the end here; the driver and team
    // boxes stop earlier, as boxLimits checks.
    for (const char* name : { "txtName", "txtCountry" }) {
        auto* box = page.findChild<QLineEdit*>(QLatin1String(name));
        box->clear();
        QTest::keyClicks(box, QString(300, QLatin1Char('x')));
        QCOMPARE(box->text().size(), 254);
    }
    auto* adjective = page.findChild<QComboBox*>(QStringLiteral("txtAdjectiv"));
    adjective->lineEdit()->clear();
    QTest::keyClicks(adjective->lineEdit(), QString(300, QLatin1Char('x')));
    QCOMPARE(adjective->currentText().size(), 254);
}

void TrackDataPageTest::clearText()
{
    season::ui::TrackDataPage page;
    page.setSlotData(sampleSlot());
    page.ClearText();
    season::SlotData empty;
    // Laps cannot be empty: the control has a minimum of 3, and a cleared page reports that.
    empty.laps = QStringLiteral("3");
    QCOMPARE(page.slotData(), empty);
}

namespace {

// The warning icon the box shows inside itself, nullptr when hidden.
const QAction* shownWarning(const QLineEdit* box)
{
    // A box may keep its warning action all the time and only switch it on and off, so a hidden
    // action, or one without an icon, counts as no warning.
    for (const QAction* action : box->actions()) {
        if (action->isVisible() && !action->icon().isNull())
            return action;
    }
    return nullptr;
}

bool lookMarked(const QLineEdit* box)
{
    // A box without colours of its own takes them from its parent, so a different base colour
    // means that it has been marked.
    return box->palette().color(QPalette::Base) != box->parentWidget()->palette().color(QPalette::Base);
}

void settle(QWidget& page, const QSize& size)
{
    page.resize(size);
    // Laying out one level can post a new layout request for another, so a single round may stop
    // halfway. Each round first handles the pending events and then delivers the layout requests
    // still waiting, whichever widget they are for.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

} // namespace

// clang-format off
void TrackDataPageTest::rangeMarks_data()
{
    // Three outcomes meet here. Inside the caption's range there is no tip. Outside it but within
    // what gp2.exe can hold, the tip says that the export still writes the value. Beyond that, or
    // if it is no number, the tip says that the export refuses it. For the length the borders lie
    // between 9999 and 10000 and between 19967 and 19968; for the ware above 40000 and above
    // 65535. An empty box is not marked.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tip"); // "" for a value in range
    const QString length = QStringLiteral("Allowed: 0\u20139999 m.");
    const QString wear = QStringLiteral("Allowed: 14000\u201340000.");
    QTest::newRow("length") << "txtLength" << "5770" << "";
    QTest::newRow("length 0") << "txtLength" << "0" << "";
    QTest::newRow("length 9999") << "txtLength" << "9999" << "";
    QTest::newRow("no length") << "txtLength" << "" << "";
    QTest::newRow("length 10000") << "txtLength" << "10000"
        << length + " gp2.exe can hold 10000 m, so the export still writes it.";
    QTest::newRow("length 19967") << "txtLength" << "19967"
        << length + " gp2.exe can hold 19967 m, so the export still writes it.";
    QTest::newRow("length 19968") << "txtLength" << "19968"
        << length + " The export refuses 19968 m: gp2.exe holds 0\u201319967 m.";
    QTest::newRow("length 99999") << "txtLength" << "99999"
        << length + " The export refuses 99999 m: gp2.exe holds 0\u201319967 m.";
    QTest::newRow("length -1") << "txtLength" << "-1"
        << length + " The export refuses -1 m: gp2.exe holds 0\u201319967 m.";
    QTest::newRow("length no number") << "txtLength" << "12a"
        << length + " The export refuses \"12a\": it is no number.";
    QTest::newRow("wear 14000") << "txtTire" << "14000" << "";
    QTest::newRow("wear 40000") << "txtTire" << "40000" << "";
    QTest::newRow("wear 13999") << "txtTire" << "13999"
        << wear + " gp2.exe can hold 13999, so the export still writes it.";
    QTest::newRow("wear 40001") << "txtTire" << "40001"
        << wear + " gp2.exe can hold 40001, so the export still writes it.";
    QTest::newRow("wear 65535") << "txtTire" << "65535"
        << wear + " gp2.exe can hold 65535, so the export still writes it.";
    QTest::newRow("wear 65536") << "txtTire" << "65536"
        << wear + " The export refuses 65536: gp2.exe holds 0\u201365535.";
}
// clang-format on

// A value outside the caption's range is marked as the slot is shown: not by colour alone, but with
// an icon, a tooltip and an accessible description that give the range and what the export does.
void TrackDataPageTest::rangeMarks()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, tip);
    season::ui::TrackDataPage page;
    season::SlotData data = sampleSlot();
    (box == QLatin1String("txtLength") ? data.length : data.ware) = text;
    // Values such as -1, 12a or a length of five digits cannot be typed into these boxes; they
    // reach the page only from a stored slot.
    page.setSlotData(data);
    const auto* edit = page.findChild<QLineEdit*>(box);
    QVERIFY(edit);
    QCOMPARE(edit->toolTip(), tip);
    QCOMPARE(edit->accessibleDescription(), tip);
    QCOMPARE(lookMarked(edit), !tip.isEmpty());
    const QAction* warning = shownWarning(edit);
    QCOMPARE(warning != nullptr, !tip.isEmpty());
    if (warning != nullptr)
        QCOMPARE(warning->toolTip(), tip);
    // The other box is in range and unmarked.
    const auto* other = page.findChild<QLineEdit*>(box == QLatin1String("txtLength") ? "txtTire" : "txtLength");
    QVERIFY(other->toolTip().isEmpty() && !lookMarked(other) && shownWarning(other) == nullptr);
}

void TrackDataPageTest::marksFollowTheValue()
{
    season::ui::TrackDataPage page;
    season::SlotData data = sampleSlot();
    data.length = QStringLiteral("99999");
    page.setSlotData(data);
    auto* length = page.findChild<QLineEdit*>(QStringLiteral("txtLength"));
    auto* tire = page.findChild<QLineEdit*>(QStringLiteral("txtTire"));
    QVERIFY(lookMarked(length));

    // Typed back into range, the mark goes: the box looks as the page's other boxes do.
    length->selectAll();
    // On the way to 5000 the box holds 5, 50 and 500, all of them in range, so the mark goes with
    // the first digit and does not return.
    QTest::keyClicks(length, QStringLiteral("5000"));
    QCOMPARE(length->text(), QStringLiteral("5000"));
    QVERIFY(!lookMarked(length));
    // Compared with a box that was never marked, so a colour only nearly put back would be
    // noticed.
    QCOMPARE(length->palette().color(QPalette::Base), tire->palette().color(QPalette::Base));
    QVERIFY(length->toolTip().isEmpty() && length->accessibleDescription().isEmpty());
    QVERIFY(shownWarning(length) == nullptr);

    // Typed out of range, it comes; twice over, the look is the same and not deeper.
    tire->selectAll();
    // 4, 45, 450 and 4500 all lie below 14000, so the box is marked again with every key. The
    // marked colour must therefore be worked out from the plain one and not from the colour
    // currently shown.
    QTest::keyClicks(tire, QStringLiteral("45000"));
    QVERIFY(lookMarked(tire));
    const QColor marked = tire->palette().color(QPalette::Base);
    tire->selectAll();
    QTest::keyClicks(tire, QStringLiteral("50000"));
    QCOMPARE(tire->palette().color(QPalette::Base), marked);
    // The look stays the same, but the tip has to name the new number.
    QVERIFY(tire->toolTip().contains(QStringLiteral("50000")));

    // An empty page marks nothing.
    page.ClearText();
    QVERIFY(!lookMarked(tire) && tire->toolTip().isEmpty() && shownWarning(tire) == nullptr);
}

// The page of no slot or of an empty one says how a track gets there; the hint takes no line of
// its own and never makes the page wider.
void TrackDataPageTest::emptyPageHint()
{
    season::ui::TrackDataPage page;
    QLabel* hint = page.emptyHint();
    // isVisible() is false for everything on a page not yet shown; isVisibleTo asks whether the
    // hint would appear with it.
    QVERIFY(hint->isVisibleTo(&page));
    const QString full = hint->toolTip();
    QVERIFY(full.contains(QStringLiteral("File Manager")) && full.contains(QStringLiteral("first free slot")));
    QCOMPARE(hint->accessibleDescription(), full);

    page.setSlotData(sampleSlot());
    QVERIFY(!hint->isVisibleTo(&page));
    page.ClearText();
    QVERIFY(hint->isVisibleTo(&page));
    season::SlotData emptySlot;
    // A slot with nothing but the laps' fallback of 3 still counts as empty, since that is what
    // loading an empty slot gives.
    emptySlot.laps = QStringLiteral("3");
    // Filled first, so that the empty slot has to bring the hint back and not merely leave it
    // there.
    page.setSlotData(sampleSlot());
    page.setSlotData(emptySlot);
    QVERIFY(hint->isVisibleTo(&page));

    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QSize smallest = page.minimumSizeHint();
    // At 600 pixels above the minimum width the whole sentence fits. At the minimum the label
    // shows a shorter text, while the tooltip read earlier is where the full one can be found.
    settle(page, QSize(smallest.width() + 600, smallest.height()));
    QCOMPARE(hint->text(), full);
    settle(page, smallest);
    // If the hint asked for more room than the smallest size gives, the page could not stay at
    // that size.
    QCOMPARE(page.size(), smallest);
    QVERIFY(hint->text() != full);
    QVERIFY2(
        hint->fontMetrics().horizontalAdvance(hint->text()) <= hint->contentsRect().width(), qPrintable(hint->text()));
    // On the line of the path's caption.
    const QList<QLabel*> labels = page.findChildren<QLabel*>();
    const auto caption = std::find_if(
        labels.begin(), labels.end(), [](const QLabel* label) { return label->text() == QLatin1String("Track Path"); });
    QVERIFY(caption != labels.end());
    QCOMPARE(hint->geometry().center().y(), (*caption)->geometry().center().y());
}

// A taller page spreads its fields and grows the lap time frames, each caption staying on its
// box; at the smallest size everything lies within its frame, nothing on top of anything else.
void TrackDataPageTest::fieldsUseTheHeight()
{
    season::ui::TrackDataPage page;
    page.setSlotData(sampleSlot());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const auto* race = page.findChild<QGroupBox*>(QStringLiteral("fraRaceTime"));
    const auto* raceDate = page.findChild<QLineEdit*>(QStringLiteral("txtRDate"));
    const auto* length = page.findChild<QLineEdit*>(QStringLiteral("txtLength"));
    const QSize smallest = page.minimumSizeHint();
    struct Place {
        int frameHeight;
        int lengthTop;
    };
    Place small {};
    // The smallest size must come first: its pass records the frame height and the position of the
    // length box, and the larger pass measures its growth against them.
    for (const QSize& size : { smallest, smallest + QSize(300, 500) }) {
        settle(page, size);
        const QString at = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        for (const QLabel* caption : page.findChildren<QLabel*>()) {
            const QWidget* box = caption->buddy();
            if (box == nullptr || box == page.findChild<QLineEdit*>(QStringLiteral("txtPath")))
                continue;
            // Captions and boxes may sit in different parents, so both are mapped to the page
            // before their distance is taken. It may be 0 to 4 pixels: never overlapping, and
            // never drifting apart as the page grows.
            const int gap = box->mapTo(&page, QPoint()).y() - caption->mapTo(&page, QPoint(0, caption->height())).y();
            QVERIFY2(gap >= 0 && gap <= 4, qPrintable(at + QLatin1Char(' ') + caption->text()));
        }
        if (size == smallest) {
            small = { race->height(), length->y() };
            // Only direct children are compared, since a nested widget naturally lies on top of
            // the frame that contains it. The race frame therefore gets a pass of its own.
            for (const QWidget* parent : { static_cast<const QWidget*>(&page), static_cast<const QWidget*>(race) }) {
                QList<const QWidget*> shown;
                for (const QWidget* child : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                    if (!child->isVisible())
                        continue;
                    QVERIFY2(parent->rect().contains(child->geometry()), qPrintable(child->objectName()));
                    QVERIFY2(child->height() >= child->minimumSizeHint().height(), qPrintable(child->objectName()));
                    // Each widget is checked against those listed before it, which covers every
                    // pair once.
                    for (const QWidget* before : shown)
                        QVERIFY2(!before->geometry().intersects(child->geometry()), qPrintable(child->objectName()));
                    shown << child;
                }
            }
            continue;
        }
        // Of the 500 extra pixels the race frame must take more than 150, and the length box must
        // move down by more than 100, so the added height goes to the fields and does not end up
        // as an empty strip at the bottom.
        QVERIFY2(race->height() > small.frameHeight + 150, qPrintable(at));
        QVERIFY2(length->y() > small.lengthTop + 100, qPrintable(at));
        // The fields reach the bottom fifth of the page.
        QVERIFY2(raceDate->mapTo(&page, QPoint(0, raceDate->height())).y() > page.height() * 4 / 5, qPrintable(at));
    }
}

void TrackDataPageTest::nameEditedOnlyWhenTyped()
{
    season::ui::TrackDataPage page;
    QSignalSpy edited(&page, &season::ui::TrackDataPage::nameEdited);
    page.setSlotData(sampleSlot());
    // Filling the page from a slot is no edit by the user, so it must not send the signal.
    QCOMPARE(edited.count(), 0);
    auto* name = page.findChild<QLineEdit*>(QStringLiteral("txtName"));
    name->end(false); // a value set by the page shows its start, with the caret there
    QTest::keyClicks(name, QStringLiteral("X"));
    QCOMPARE(edited.count(), 1);
    // The signal carries the whole new text and not just the character typed.
    QCOMPARE(edited.at(0).at(0).toString(), QStringLiteral("MonzaX"));
}

void TrackDataPageTest::laterStepsButtonsPlacedDisabled()
{
    season::ui::TrackDataPage page;
    auto* jam = page.findChild<QPushButton*>(QStringLiteral("cmdJamCheck"));
    QVERIFY(jam);
    QCOMPARE(jam->text(), QStringLiteral("&Jam Check"));
    // On a new page all three are there but cannot be pressed.
    for (QPushButton* button : { jam, page.saveQualButton(), page.saveRaceButton() })
        QVERIFY(!button->isEnabled());
    const auto* qual = page.saveQualButton()->parentWidget();
    const auto* race = page.saveRaceButton()->parentWidget();
    QCOMPARE(qobject_cast<const QGroupBox*>(qual)->title(), QStringLiteral("Lap Time Data - Qual"));
    QCOMPARE(qobject_cast<const QGroupBox*>(race)->title(), QStringLiteral("Lap Time Data - Race"));
    // Ties the race button to the frame that holds the race time box, so the two save buttons
    // cannot trade frames unnoticed.
    QCOMPARE(page.findChild<QLineEdit*>(QStringLiteral("txtRTime"))->parentWidget(), race);
}

void TrackDataPageTest::adjectives()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Adjectiv.ini"));
    // The lines cover what the reader must pass over: comments, also indented ones, a blank line
    // and a line without an equals sign. A value may contain an equals sign itself, since only the
    // first one divides the line: Odd=a=b gives "a=b". The last line counts although no line end
    // follows it.
    writeFileBytes(ini,
        QByteArray(";list of adjectives\r\n"
                   "[Adjectiv]\r\n"
                   "France=French\r\n"
                   "\r\n"
                   ";Spain=Spanish\r\n"
                   "  ;Chile=Chilean\r\n"
                   "no equals sign here\r\n"
                   "Ivory Coast=Ivorian\r\n"
                   "Odd=a=b\r\n"
                   "Réunion=R\xE9unionese")); // Windows-1252, no line end at the end
    season::ui::TrackDataPage page;
    auto* combo = page.findChild<QComboBox*>(QStringLiteral("txtAdjectiv"));
    // Adding the first item to an empty combo box makes it the current one, which would overwrite
    // the text in the edit field. Loading the list has to keep what stands there.
    combo->setEditText(QStringLiteral("typed"));
    page.LoadAdjectives(ini);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    QCOMPARE(items,
        (QStringList { QStringLiteral("French"), QStringLiteral("Ivorian"), QStringLiteral("a=b"),
            QStringLiteral("R\u00e9unionese") }));
    QCOMPARE(combo->currentText(), QStringLiteral("typed"));

    // The lookup ignores case and blanks around the country. Spain is commented out in the file,
    // so it is as unknown as Nowhere and gives an empty string.
    const struct {
        const char* country;
        QString adjective;
    } lookups[] = {
        { "France", QStringLiteral("French") },
        { "  france ", QStringLiteral("French") },
        { "Spain", QString() },
        { "Nowhere", QString() },
        { "", QString() },
    };
    for (const auto& row : lookups)
        QCOMPARE(page.GetAdjective(QLatin1String(row.country)), row.adjective);
}

void TrackDataPageTest::missingAdjectivFile()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Adjectiv.ini"));
    writeFileBytes(ini, "[Adjectiv]\r\nFrance=French\r\n");
    season::ui::TrackDataPage page;
    page.LoadAdjectives(ini);
    // Shows that the list was filled, so the 0 after the second load means it was emptied and not
    // that it had always been empty.
    QCOMPARE(page.findChild<QComboBox*>(QStringLiteral("txtAdjectiv"))->count(), 1);
    const QString missing = dir.filePath(QStringLiteral("none.ini"));
    page.LoadAdjectives(missing);
    QCOMPARE(page.findChild<QComboBox*>(QStringLiteral("txtAdjectiv"))->count(), 0);
    // The lookup must forget the old entries together with the list, or the page would still
    // suggest adjectives from a file no longer in use.
    QCOMPARE(page.GetAdjective(QStringLiteral("France")), QString());
}

void TrackDataPageTest::shippedAdjectivesCoverGrandPrixCountries()
{
    // Has to be created before the page, which reads the file from the program directory while it
    // is being built.
    TestProgramDir programDir;
    season::ui::TrackDataPage page; // reads Adjectiv.ini of the program directory
    const char* const hosts[] = { "Argentina", "Australia", "Austria", "Azerbaijan", "Bahrain", "Belgium", "Brazil",
        "Canada", "China", "France", "Germany", "Great Britain", "Hungary", "India", "Italy", "Japan", "Korea",
        "Luxembourg", "Malaysia", "Mexico", "Monaco", "Morocco", "Netherlands", "Portugal", "Qatar", "Russia",
        "San Marino", "Saudi Arabia", "Singapore", "South Africa", "Spain", "Sweden", "Switzerland", "Turkey",
        "United Arab Emirates", "United States" };
    for (const char* country : hosts)
        QVERIFY2(!page.GetAdjective(QLatin1String(country)).isEmpty(), country);
    // The loop accepts any text that is not empty; this checks one adjective in full, for a
    // country whose name is two words.
    QCOMPARE(page.GetAdjective(QStringLiteral("Great Britain")), QStringLiteral("British"));
    const QByteArray shipped = readFileBytes(programDir.file(QStringLiteral("Adjectiv.ini")));
    QVERIFY(shipped.contains("[Adjectiv]\r\n"));
    // Both counts agree only if every line feed follows a carriage return.
    QCOMPARE(shipped.count("\r\n"), shipped.count('\n'));
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::TrackDataPageTest)
#include "track_data_page_test.moc"
