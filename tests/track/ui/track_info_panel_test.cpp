/*
 * Drives the track info panel through its child widgets, which are found by object name or caption
 * text, and checks what it shows, gives back and saves. Data goes in through ShowTrackInfo or
 * through simulated typing and comes out through panelInfo or the saved track file. Focus and
 * caret behaviour needs a window that is really on screen, so those tests use Window, which adds a
 * second box for the focus to rest in. The save tests write a track to a temporary folder, press
 * the save button and compare the bytes on disk, while RecordingMessages collects the messages the
 * panel shows.
 */
#include "track/ui/track_info_panel.h"

#include "controls/digits_only.h"
#include "support/file_fixtures.h"
#include "support/info_block_fixture.h"
#include "support/qt_test_group/qt_test_group.h"
#include "support/recording_messages.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace velmora::test {

namespace {

// No two values are alike, so a text that lands in the wrong box shows up when panelInfo is
// compared with the input. Each value also fits its box's typing limit: "1:24.145" has exactly the
// 8 characters the lap record box takes.
track::TrackInfo sampleInfo()
{
    track::TrackInfo info;
    info.Name = QStringLiteral("Example Ring");
    info.Country = QStringLiteral("Testland");
    info.Author = QStringLiteral("A. Builder");
    info.Year = QStringLiteral("1999");
    info.Event = QStringLiteral("Grand Prix");
    // The line break is \r\n on purpose: the text box shows it as \n, and the save test expects
    // \r\n in the file again.
    info.Desc = QStringLiteral("Fast circuit\r\nsecond line");
    info.Laps = QStringLiteral("60");
    info.Slot = QStringLiteral("3");
    info.Tyre = QStringLiteral("20000");
    info.LengthMeters = QStringLiteral("4500");
    info.LapRecord = QStringLiteral("1:24.145");
    info.LapRecordQualify = QStringLiteral("1:22.500");
    return info;
}

QColor base(const QWidget* field)
{
    return field->palette().color(QPalette::Base);
}

// Matches the whole text with its "&", since QLabel::text() keeps the mnemonic mark. The result is
// null when no label has the text, so callers verify it before use.
QLabel* caption(const QWidget& panel, const QString& text)
{
    for (QLabel* label : panel.findChildren<QLabel*>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

// A shown, active panel next to another box that can take the focus away.
struct Window {
    // Declared before window: members are destroyed in reverse order, so the panel, a child of
    // window, is gone before the messages it was given.
    RecordingMessages messages;
    QWidget window;
    // Both boxes belong to window through Qt's parent link, so nothing here deletes them. Their
    // initialisers use window, which therefore has to be declared above them.
    QLineEdit* other = new QLineEdit(&window);
    track::ui::TrackInfoPanel* panel = new track::ui::TrackInfoPanel(messages, &window);

    Window()
    {
        // Starting 30 pixels down keeps the panel clear of the other box, which stays at the top
        // left corner.
        panel->move(0, 30);
        panel->resize(500, 400);
        window.resize(520, 440);
        window.show();
        // This only asks for activation. A test has to wait with qWaitForWindowActive before it
        // relies on the focus.
        window.activateWindow();
    }
};

} // namespace

// Qt Test finds the slots through the meta-object, so a test runs only if it is declared under
// Q_SLOTS. A slot ending in _data fills the table whose rows its namesake then runs through one by
// one.
class TrackInfoPanelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fields_data();
    void fields();
    void showAndRead();
    void longerTextsFromTheFileAreKeptWhole();
    void longTextsShowTheirStart();
    void focusColours_data();
    void focusColours();
    void captionClicks_data();
    void captionClicks();
    void saveButton();
    void saveWritesTheBlockAndTheChecksum();
    void failedSavesShowTheErrorBox_data();
    void failedSavesShowTheErrorBox();
};

// clang-format off
void TrackInfoPanelTest::fields_data()
{
    // QFETCH looks a column up by name and type, so the names here must match the variables in
    // fields().
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("maxLength"); // 0: no limit
    QTest::addColumn<bool>("digitsOnly");
    QTest::newRow("lblTrackName") << "lblTrackName" << "Trac&k Name:" << 0 << false;
    QTest::newRow("lblCountry") << "lblCountry" << "&Country:" << 0 << false;
    // The year and slot boxes have a length limit but no digit filter, so for them the second
    // typing check in fields() is left out.
    QTest::newRow("lblInfoYear") << "lblInfoYear" << "&Year:" << 4 << false;
    QTest::newRow("lblEvent") << "lblEvent" << "Eve&nt:" << 0 << false;
    QTest::newRow("lblLaps") << "lblLaps" << "&Laps:" << 3 << true;
    QTest::newRow("lblSlot") << "lblSlot" << "&Slot:" << 2 << false;
    QTest::newRow("lblWare") << "lblWare" << "Tyre &Ware:" << 5 << true;
    QTest::newRow("lblLen") << "lblLen" << "Len&gth (m):" << 4 << true;
    QTest::newRow("lblRace") << "lblRace" << "Best Lap &Race:" << 8 << false;
    QTest::newRow("lblQual") << "lblQual" << "Best Lap &Qual:" << 8 << false;
}
// clang-format on

void TrackInfoPanelTest::fields()
{
    QFETCH(QString, field);
    QFETCH(QString, caption);
    QFETCH(int, maxLength);
    QFETCH(bool, digitsOnly);
    RecordingMessages messages;
    track::ui::TrackInfoPanel panel(messages);
    QCOMPARE(panel.objectName(), QStringLiteral("fraFileInfo"));
    QCOMPARE(panel.title(), QStringLiteral("Track File Info"));
    auto* box = panel.findChild<QLineEdit*>(field);
    QVERIFY(box);
    QVERIFY(!box->hasFrame());
    QCOMPARE(box->toolTip(), QStringLiteral("Click to edit"));
    // Without the focus a box wears the button colour; focusColours() covers the change to the
    // normal background.
    QCOMPARE(base(box), QApplication::palette().color(QPalette::Button));
    QCOMPARE(controls::isDigitsOnly(box), digitsOnly);
    // The test:: prefix is needed because QFETCH has declared a local variable named caption,
    // which hides the function.
    QLabel* label = test::caption(panel, caption);
    QVERIFY(label);
    // The buddy is what the caption's mnemonic leads to, so a wrong one would send Alt and the
    // letter to another box.
    QCOMPARE(label->buddy(), box);

    // Typing stops at the limit.
    const QString typed(12, QLatin1Char('7'));
    // Twelve characters exceed the largest limit, 8, and being digits they pass the filter too.
    // With a limit of 5 "77777" remains; with 0 all twelve do.
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), maxLength > 0 ? typed.left(maxLength) : typed);
    if (digitsOnly) {
        // The box is full after the first typing and would refuse more keys, so it is emptied. The
        // two digits left of "1a:2" fit even the smallest limit among the digit boxes, 3.
        box->clear();
        QTest::keyClicks(box, QStringLiteral("1a:2"));
        QCOMPARE(box->text(), QStringLiteral("12"));
    }
}

void TrackInfoPanelTest::showAndRead()
{
    RecordingMessages messages;
    track::ui::TrackInfoPanel panel(messages);
    auto* misc = panel.findChild<QPlainTextEdit*>(QStringLiteral("lblMisc"));
    auto* author = panel.findChild<QLabel*>(QStringLiteral("lblAuthor"));
    auto* setup = panel.findChild<QLabel*>(QStringLiteral("lblSetup"));
    QVERIFY(misc && author && setup);
    QCOMPARE(misc->toolTip(), QStringLiteral("Click to Edit"));
    QCOMPARE(misc->frameShape(), QFrame::NoFrame);
    // The first half guards the second: the buddy is asked for only once the label is known to
    // exist.
    QVERIFY(caption(panel, QStringLiteral("Misc:")) && caption(panel, QStringLiteral("Misc:"))->buddy() == misc);

    // Set before ShowTrackInfo to show that showing a track empties the setup text. A caller has
    // to set that text after showing the track, not before.
    panel.setSetupText(QStringLiteral("Yes"));
    QCOMPARE(setup->text(), QStringLiteral("Yes"));
    const track::TrackInfo info = sampleInfo();
    panel.ShowTrackInfo(info);
    QCOMPARE(setup->text(), QString());
    QCOMPARE(author->text(), info.Author);
    QCOMPARE(misc->toPlainText(), QStringLiteral("Fast circuit\nsecond line"));
    QCOMPARE(panel.findChild<QLineEdit*>(QStringLiteral("lblWare"))->text(), info.Tyre);
    // Everything shown comes back, the author too, although it stands in a label and cannot be
    // typed over.
    QVERIFY(panel.panelInfo() == info);

    // ShowTrackInfo has just emptied the label, so it needs a new text for ClearInfo to have
    // something to remove.
    panel.setSetupText(QStringLiteral("No"));
    panel.ClearInfo();
    QVERIFY(panel.panelInfo() == track::TrackInfo());
    QCOMPARE(setup->text(), QString());
}

// The limits apply to typing only. "1998/99" has 7 characters against 4 and "1:24.1456" has 9
// against 8, yet both must come back uncut. QLineEdit's own maxLength would not do here, because
// it shortens texts given to setText as well.
void TrackInfoPanelTest::longerTextsFromTheFileAreKeptWhole()
{
    RecordingMessages messages;
    track::ui::TrackInfoPanel panel(messages);
    track::TrackInfo info;
    info.Year = QStringLiteral("1998/99");
    info.LapRecord = QStringLiteral("1:24.1456");
    panel.ShowTrackInfo(info);
    QVERIFY(panel.panelInfo() == info);
    panel.ClearInfo();
    auto* year = panel.findChild<QLineEdit*>(QStringLiteral("lblInfoYear"));
    // After a longer text has been shown and cleared the limit must still hold for typing, so of
    // six digits the first four stay.
    QTest::keyClicks(year, QStringLiteral("199899"));
    QCOMPARE(year->text(), QStringLiteral("1998"));
}

// setText leaves the caret at the end, and a box too narrow for its text then shows only the end.
void TrackInfoPanelTest::longTextsShowTheirStart()
{
    Window w;
    // The widths compared below are those of the boxes as laid out in a shown window.
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    track::TrackInfo info = sampleInfo();
    info.Name = QStringLiteral("Example Grand Prix Circuit Of Many Long Words, Revised Edition");
    info.Event = QStringLiteral("Grand Prix Of The Long Event Names");
    info.LapRecord = QStringLiteral("1:24.145 by somebody in 1998");
    w.panel->ShowTrackInfo(info);
    for (const char* name : { "lblTrackName", "lblEvent", "lblRace" }) {
        const auto* box = w.panel->findChild<QLineEdit*>(QLatin1String(name));
        QVERIFY2(box != nullptr, name);
        // A precondition rather than the check itself: if the text fitted its box, the caret
        // position would say nothing about which part is visible.
        QVERIFY2(box->fontMetrics().horizontalAdvance(box->text()) > box->width(), name);
        QCOMPARE(box->cursorPosition(), 0);
    }
}

// One plain box, one with the digit filter and the multi-line box, which is another widget class
// and is handled apart in focusColours().
void TrackInfoPanelTest::focusColours_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("lblTrackName") << "lblTrackName";
    QTest::newRow("lblLaps") << "lblLaps";
    QTest::newRow("lblMisc") << "lblMisc";
}

void TrackInfoPanelTest::focusColours()
{
    QFETCH(QString, field);
    Window w;
    // Being exposed is not enough here, since hasFocus() is true only for a widget in the active
    // window.
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    // Each of the three boxes under test needs some text, otherwise the check that the focus
    // selects everything would compare two empty strings.
    track::TrackInfo info;
    info.Name = QStringLiteral("Ring");
    info.Laps = QStringLiteral("60");
    info.Desc = QStringLiteral("Fast");
    w.panel->ShowTrackInfo(info);
    auto* box = w.panel->findChild<QWidget*>(field);
    QVERIFY(box);
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    // Misc starts with the window colour of menus and takes the button colour only after it has
    // had the focus and lost it, as the last check shows.
    if (field == QLatin1String("lblMisc"))
        QCOMPARE(base(box), QApplication::palette("QMenu").color(QPalette::Window));

    // The focus starts elsewhere, so that the click is what brings it to the box.
    w.other->setFocus();
    // A QPlainTextEdit is a scroll area and receives mouse events on its viewport, so a click sent
    // to the widget itself would not act as a user's click.
    QTest::mouseClick(field == QLatin1String("lblMisc") ? static_cast<QPlainTextEdit*>(box)->viewport() : box,
        Qt::LeftButton, {}, QPoint(3, 5));
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(base(box), QApplication::palette().color(QPalette::Base));
    // The two classes report a selection differently: QLineEdit directly, QPlainTextEdit through
    // its text cursor. In both the whole text must be selected once the box has the focus.
    if (auto* line = qobject_cast<QLineEdit*>(box))
        QTRY_COMPARE(line->selectedText(), line->text());
    else
        QTRY_COMPARE(static_cast<QPlainTextEdit*>(box)->textCursor().selectedText(), QStringLiteral("Fast"));

    w.other->setFocus();
    QTRY_VERIFY(!box->hasFocus());
    QCOMPARE(base(box), buttonFace);
}

// clang-format off
void TrackInfoPanelTest::captionClicks_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("field"); // "" when the click leaves the focus alone
    QTest::newRow("&Country:") << "&Country:" << "lblCountry";
    QTest::newRow("Trac&k Name:") << "Trac&k Name:" << "lblTrackName";
    QTest::newRow("Len&gth (m):") << "Len&gth (m):" << "lblLen";
    QTest::newRow("Best Lap &Qual:") << "Best Lap &Qual:" << "lblQual";
    QTest::newRow("Misc:") << "Misc:" << "lblMisc";
    // The author and the car setup are shown in labels, so their captions have no box to lead to.
    QTest::newRow("&Author:") << "&Author:" << "";
    QTest::newRow("Car Set&up:") << "Car Set&up:" << "";
}
// clang-format on

void TrackInfoPanelTest::captionClicks()
{
    QFETCH(QString, caption);
    QFETCH(QString, field);
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.other->setFocus();
    QLabel* label = test::caption(*w.panel, caption);
    QVERIFY(label);
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(2, 2));
    if (field.isEmpty()) {
        QVERIFY(w.other->hasFocus());
        // Nor does the mnemonic put the focus on the label it stands for (Alt+S may reach "&Slot:").
        QTest::keyClick(&w.window, label->text().at(label->text().indexOf(QLatin1Char('&')) + 1).toLower().toLatin1(),
            Qt::AltModifier);
        // The key is the letter after "&" in lower case: "&Author:" gives Alt+A, "Car Set&up:"
        // gives Alt+U. The cast yields null both when nothing has the focus and when some other
        // kind of widget has it, so just a focused label fails.
        QVERIFY(qobject_cast<QLabel*>(QApplication::focusWidget()) == nullptr);
    } else {
        QTRY_COMPARE(QApplication::focusWidget(), w.panel->findChild<QWidget*>(field));
    }
}

void TrackInfoPanelTest::saveButton()
{
    RecordingMessages messages;
    track::ui::TrackInfoPanel panel(messages);
    auto* save = panel.findChild<QPushButton*>(QStringLiteral("cmdSaveGP2Info"));
    QVERIFY(save);
    // A new panel cannot save until setSaveEnabled(true) is called.
    QVERIFY(!save->isEnabled());
    QCOMPARE(save->toolTip(), QStringLiteral("Save GP2Info"));
    // The button carries an icon alone, so the tooltip is the one text that tells what it does.
    QVERIFY(save->text().isEmpty());
    QVERIFY(!save->icon().isNull());
    panel.setSaveEnabled(true);
    QVERIFY(save->isEnabled());
}

void TrackInfoPanelTest::saveWritesTheBlockAndTheChecksum()
{
    TestProgramDir programDir;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("track.dat"));
    // The track already holds a block, so the test shows that a save replaces the old one.
    const QByteArray original = trackWithHead("#GP2INFO|Name|Old|");
    writeFileBytes(path, original);

    RecordingMessages messages;
    track::ui::TrackInfoPanel panel(messages);
    QSignalSpy saved(&panel, &track::ui::TrackInfoPanel::infoSaved);
    panel.ShowTrackInfo(sampleInfo());
    // The save goes to this path, so it has to be set before the click.
    panel.setTrackPath(path);
    panel.setSaveEnabled(true);
    auto* name = panel.findChild<QLineEdit*>(QStringLiteral("lblTrackName"));
    // Selecting first makes the typed name replace the shown one instead of being added to it.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("New Ring"));
    // An emptied lap record is not written as an empty entry: the block expected below has "None
    // Entered" there.
    panel.findChild<QLineEdit*>(QStringLiteral("lblRace"))->clear();
    QTest::mouseClick(panel.findChild<QPushButton*>(QStringLiteral("cmdSaveGP2Info")), Qt::LeftButton);

    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(saved.count(), 1);
    // A busy cursor left behind would stay over the whole application; the failing saves are held
    // to the same rule.
    QVERIFY(QApplication::overrideCursor() == nullptr);
    const QByteArray bytes = readFileBytes(path);
    QCOMPARE(bytes.size(), original.size());
    // Putting the checksum in again changes nothing, which proves that the saved one already
    // matches the new contents.
    QCOMPARE(withGp2Checksum(bytes), bytes);
    // The sample sets no Created text, yet the block has one between Country and Author. The order
    // of the entries is checked as well, as the bytes are compared as a whole.
    const QByteArray block = "#GP2INFO|Name|New Ring|Country|Testland|Created|Created by Track Editor written by "
                             "Brannock see (License.txt about distributing this track)|Author|A. Builder|Year|1999"
                             "|Event|Grand Prix|Desc|Fast circuit\r\nsecond line|Laps|60|Slot|3|Tyre|20000"
                             "|LengthMeters|4500|LapRecord|None Entered|LapRecordQualify|1:22.500|";
    QCOMPARE(bytes.left(block.size()), block);
    // The rest of the 3800 bytes must be zero, so nothing of the former head remains behind a
    // shorter block.
    QCOMPARE(bytes.mid(block.size(), 3800 - block.size()), QByteArray(3800 - block.size(), '\0'));
    // The track data between the head and the 4 checksum bytes stays untouched. In a file of 10000
    // bytes that is 6196 bytes, from 3800 up to 9996.
    QCOMPARE(bytes.mid(3800, bytes.size() - 3804), original.mid(3800, original.size() - 3804));
}

void TrackInfoPanelTest::failedSavesShowTheErrorBox_data()
{
    QTest::addColumn<bool>("withCorvex");
    QTest::addColumn<int>("descLength");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("written");
    // The marker "#GP2INFO|" takes 9 bytes and "Desc|" another 5, so with 3790 characters the
    // block has at least 3804 bytes and cannot fit.
    QTest::newRow("too long") << true << 3790 << "it may be at most 3800" << false;
    // The block and its checksum go in together: without Corvex the track stays as it was.
    QTest::newRow("no Corvex") << false << 10 << "Corvex" << false;
}

void TrackInfoPanelTest::failedSavesShowTheErrorBox()
{
    QFETCH(bool, withCorvex);
    QFETCH(int, descLength);
    QFETCH(QString, message);
    QFETCH(bool, written);
    TestProgramDir programDir(withCorvex);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("track.dat"));
    const QByteArray original = trackWithHead("#GP2INFO|Name|Old|");
    writeFileBytes(path, original);

    RecordingMessages messages;
    track::ui::TrackInfoPanel panel(messages);
    QSignalSpy saved(&panel, &track::ui::TrackInfoPanel::infoSaved);
    track::TrackInfo info;
    info.Desc = QString(descLength, QLatin1Char('d'));
    panel.ShowTrackInfo(info);
    panel.setTrackPath(path);
    panel.setSaveEnabled(true);
    QTest::mouseClick(panel.findChild<QPushButton*>(QStringLiteral("cmdSaveGP2Info")), Qt::LeftButton);

    // Checked first, because a failed QCOMPARE leaves the function and first() must not be called
    // on an empty list.
    QCOMPARE(messages.shown.size(), 1);
    const RecordingMessages::Shown& box = messages.shown.first();
    QCOMPARE(box.title, QStringLiteral("Gp2 Velmora - Error"));
    QCOMPARE(box.icon, harnix::Messages::Icon::Critical);
    QVERIFY2(box.text.contains(message), qPrintable(box.text));
    QVERIFY(box.text.endsWith(QLatin1String("Error Source: cmdSaveGP2Info_Click()")));
    QVERIFY(QApplication::overrideCursor() == nullptr);
    // infoSaved stands for a finished save, so a listener must not hear it after a failure.
    QCOMPARE(saved.count(), 0);
    // With written false the file must equal the original byte for byte, so a failed save may not
    // leave half of its work.
    QCOMPARE(readFileBytes(path) == original, !written);
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::TrackInfoPanelTest)
#include "track_info_panel_test.moc"
