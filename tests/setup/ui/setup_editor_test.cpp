// The setup editor on a generated track file in a program directory of its own.
#include "setup/ui/setup_editor.h"

#include "controls/digits_only.h"
#include "game/write_checksum.h"
#include "harnix/file_tools.h"
#include "setup/setup_fields.h"
#include "setup/setup_file.h"
#include "setup/track_setup_area.h"
#include "support/file_fixtures.h"
#include "support/qt_test_group/qt_test_group.h"
#include "support/recording_messages.h"
#include "support/scripted_dialogs.h"
#include "support/setup_file_fixture.h"
#include "support/track_file_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace velmora::test {

} // namespace velmora::test
// The macro specializes a template of Qt's and has to stand at global scope, which is why the
// namespace is closed before it and opened again after it.
Q_DECLARE_METATYPE(velmora::game::RecordKind)
namespace velmora::test {

namespace {

// Captions and patterns alternate, separated by bars. The pattern *.cs* takes in names such as
// mine.cs3 and short.cs; the open test converts this string before comparing it with what the
// dialog received.
const QString kSetupFilter = QStringLiteral("Gp2 Setup File (*.cs*)|*.cs*|All Files (*.*)|*.*|");

// Finds a field by its key. An unknown key is a mistake in the test itself, and qFatal ends the
// process, so nothing has to be returned after the loop.
const setup::SetupField& field(const QString& key)
{
    for (const setup::SetupField& f : setup::setupFields()) {
        if (QLatin1String(f.key) == key)
            return f;
    }
    qFatal("no field %s", qPrintable(key));
}

// A record the editor shows as it is, with every wheel different.
setup::CarSetup editableSetup(int shift)
{
    // Starting from the new-setup record keeps whatever is not set below at values the editor
    // accepts.
    setup::CarSetup s = setup::editorNewSetup();
    s.setFrontWing(static_cast<quint8>(3 + shift));
    s.setRearWing(static_cast<quint8>(17 - shift));
    // Each ratio is higher than the one before and inside its gear's range, so no gear rule alters
    // it. The tests use shifts 0 to 2, which move all six together and keep that order.
    const int gears[] = { 20, 30, 40, 50, 60, 70 };
    for (int g = 1; g <= 6; ++g)
        s.setGearRatio(g, static_cast<quint8>(gears[g - 1] + shift));
    s.setBrakeBalance(static_cast<quint8>(150 + shift));
    for (int w = 0; w < 4; ++w) {
        const auto wheel = static_cast<setup::CarSetup::Wheel>(w);
        s.setPacker(wheel, static_cast<quint8>(10 + w + shift));
        s.setFastBump(wheel, static_cast<quint8>(w + 1));
        s.setFastRebound(wheel, static_cast<quint8>(7 - w));
        s.setSlowBump(wheel, static_cast<quint8>(2 + w + shift));
        s.setSlowRebound(wheel, static_cast<quint8>(20 - w));
        // Springs go in steps of ten, as the lists do: shift 0 gives 60, 70, 100 and 110 for the
        // four wheels. A value between two steps would be replaced and reported.
        s.setSpringRate(wheel, static_cast<quint8>((w < 2 ? 60 : 80) + 10 * (w + shift)));
        // The first two wheels are the rear ones, whose bars begin at 40, so they start at 41; 31
        // would do only for the front bars, which begin at 30. Shift 0 gives 41, 42, 33 and 34.
        s.setRideHeight(wheel, static_cast<quint8>((w < 2 ? 41 : 31) + w + shift));
    }
    // Anti-roll values are positions in a list, not rates: 7 + 2 = 9 still lies within the 11 rear
    // entries, numbered from 0.
    s.setRearAntiRoll(static_cast<quint16>(7 + shift));
    s.setFrontAntiRoll(static_cast<quint16>(2 + shift));
    return s;
}

// Bytes 8 and 10-15 of the record: no control shows them, and a save writes them as 0.
constexpr int kUnshownBytes[] = { 8, 10, 11, 12, 13, 14, 15 };

// Works on its own copy and gives byte i the value first + i. With 0x40 byte 8 becomes 0x48 and
// byte 15 becomes 0x4F, so records made with different starts can be told apart in these bytes.
setup::CarSetup withUnshownBytes(setup::CarSetup setup, int first)
{
    for (const int i : kUnshownBytes)
        setup.setByteAt(i, static_cast<quint8>(first + i));
    return setup;
}

// Cuts one record out of the track unless another size is given. If the track ends early the
// result is shorter, so a comparison with a full record fails.
QByteArray area(const QByteArray& track, qint64 offset, qint64 size = setup::CarSetup::Size)
{
    return track.mid(offset, size);
}

// A checksum is valid when computing it again leaves the bytes as they are.
bool checksumValid(const QByteArray& bytes)
{
    return withGp2Checksum(bytes) == bytes;
}

// One editor, its seams, a track file and the program directory of the work files.
struct Bench {
    // Sets up everything the editor needs before creating it: the directory for the work files,
    // then the track, with or without setups. Passing false for the second argument gives a
    // program directory in which renewing the checksum fails.
    explicit Bench(
        std::optional<TrackSetups> setups = std::nullopt, bool withCorvex = true, const QString& suffix = QString())
        : programDir(withCorvex)
    {
        QDir().mkpath(programDir.file(QStringLiteral("File")));
        track = dir.filePath(QStringLiteral("track.dat"));
        writeFileBytes(track, trackFileBytes(kTrackFixtureSize, setups));
        // The editor comes last because it is handed the messages, the file tools and the path of
        // a track that must already exist.
        editor = std::make_unique<setup::ui::SetupEditor>(
            messages, file, programDir.file(QStringLiteral("File")), track, suffix);
    }

    // Names the missing control in the log and returns null. Some callers check the pointer; the
    // others use it directly, so the warning is what tells which name was wrong.
    template <typename T> T* find(const QString& name) const
    {
        T* child = editor->findChild<T*>(name);
        if (child == nullptr)
            qWarning("no %s", qPrintable(name));
        return child;
    }
    QLineEdit* box(const QString& name) const { return find<QLineEdit>(name); }
    QAction* action(const QString& name) const { return find<QAction>(name); }
    // Looks for a text box, then a combo box, then a label of that name, so the data rows can name
    // any of them. An unknown name gives a question mark, which makes the comparison fail without
    // a crash.
    QString text(const QString& name) const
    {
        if (auto* edit = editor->findChild<QLineEdit*>(name))
            return edit->text();
        if (auto* combo = editor->findChild<QComboBox*>(name))
            return combo->currentText();
        if (auto* label = editor->findChild<QLabel*>(name))
            return label->text();
        qWarning("no %s", qPrintable(name));
        return QStringLiteral("?");
    }
    // Replaces the box's text as typing does, key by key.
    void type(const QString& name, const QString& text) const
    {
        // With all the text selected, the first key replaces it. The editor's change handling runs
        // after each key, so typing 15 passes through 1.
        QLineEdit* edit = box(name);
        edit->selectAll();
        // Clicking the keys of an empty text would send nothing; Backspace removes the selection
        // instead.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, text);
    }
    // Shows the editor with the focus in the box, on the box's page.
    bool focus(const QString& name) const
    {
        editor->show();
        editor->activateWindow();
        // A widget gets the keyboard focus only in an active window, so a window that does not
        // become active is reported as false.
        if (!QTest::qWaitForWindowActive(editor.get()))
            return false;
        QLineEdit* edit = box(name);
        auto* tabs = find<QTabWidget>(QStringLiteral("TabStrip1"));
        // A box on a hidden page cannot take the focus, so the page that contains it is brought to
        // the front first.
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->widget(i)->isAncestorOf(edit))
                tabs->setCurrentIndex(i);
        }
        edit->setFocus();
        return edit->hasFocus();
    }
    QByteArray trackBytes() const { return readFileBytes(track); }

    TestProgramDir programDir;
    QTemporaryDir dir;
    QString track;
    RecordingMessages messages;
    ScriptedDialogs dialogs;
    harnix::FileTools file { dialogs };
    // Members are destroyed in reverse order, so the editor goes first, while the messages,
    // dialogs and file tools it was given still exist. For the same reason the file tools stand
    // after the dialogs they use.
    std::unique_ptr<setup::ui::SetupEditor> editor;
};

} // namespace

// Qt Test runs each private slot as a test and calls the slot with the same name plus _data first
// to get its rows. Every test makes its own Bench, so their order does not matter.
class SetupEditorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layout();
    void textBoxes_data();
    void textBoxes();
    void menus_data();
    void menus();
    void newSetupValues();
    void rangeOnChange_data();
    void rangeOnChange();
    void emptyOnFocusLoss_data();
    void emptyOnFocusLoss();
    void gearRule_data();
    void gearRule();
    void symmetrical_data();
    void symmetrical();
    void readingKeepsEachWheel();
    void outOfRangeValues_data();
    void outOfRangeValues();
    void outOfRangeValuesAreReportedOnce();
    void displays_data();
    void displays();
    void open();
    void save_data();
    void save();
    void aFirstSetupFillsTheOtherKind();
    void unshownBytesAreSavedAsZero_data();
    void unshownBytesAreSavedAsZero();
    void saveTakesTheFocusedBoxSettled();
    void failedChecksumLeavesTheTrackAsItWas();
    void closingDeletesTheWorkFiles_data();
    void closingDeletesTheWorkFiles();
    void menuKeysWinInTextBoxes();
};

void SetupEditorTest::layout()
{
    Bench b(std::nullopt, true, QStringLiteral(" - Qual Setup"));
    QCOMPARE(b.editor->objectName(), QStringLiteral("frmSetup"));
    QCOMPARE(b.editor->windowTitle(), QStringLiteral("Gp2 Setup File Editor - Qual Setup"));
    // The hint combines two flags, so this holds only if both the minimize and the maximize button
    // are absent.
    QVERIFY(!(b.editor->windowFlags() & Qt::WindowMinMaxButtonsHint));
    auto* tabs = b.find<QTabWidget>(QStringLiteral("TabStrip1"));
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Misc Settings"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Front Settings"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("Rear Settings"));
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(b.editor->symmetricalEditing());
    QVERIFY(b.action(QStringLiteral("mnuSymmetrical"))->isChecked());

    // The search goes through all descendants, so the labels on the two pages that are not showing
    // are found too.
    QStringList labels;
    for (const QLabel* label : b.editor->findChildren<QLabel*>())
        labels << label->text();
    for (const char* text : { "1st Gear (16-75)", "2nd Gear (17-76)", "3rd Gear (18-77)", "4th Gear (19-78)",
             "5th Gear (20-79)", "6th Gear (21-80)", "Front Wing (1-20)", "Rear Wing (1-20)", "Packers (0-40)",
             "Packers (0-80)", "Damper Fast Bump (0-8)", "Fast Rebound (0-8)", "Slow Bump (0-24)",
             "Slow Rebound (0-24)", "Spring", "Ride Height", "Front", "Rear" })
        QVERIFY2(labels.contains(QLatin1String(text)), text);
    QStringList frames;
    for (const QGroupBox* frame : b.editor->findChildren<QGroupBox*>())
        frames << frame->title();
    // Sorting makes the comparison independent of the order of creation. The list has to match
    // exactly, so an extra or doubled frame fails as well.
    frames.sort();
    QCOMPARE(frames,
        (QStringList { "Anti Roll Bar", "Brake Balans", "Gears", "Left Front", "Left Rear", "Right Front", "Right Rear",
            "Wings" }));

    // Ride heights are kept in half units: the rear range of 40 to 160 is displayed as 20 to 80.
    struct Bar {
        const char* name;
        int minimum;
        int maximum;
    };
    for (const Bar& bar : { Bar { "hscBrake", 0, 200 }, Bar { "hscHeightF_0", 30, 100 },
             Bar { "hscHeightF_1", 30, 100 }, Bar { "hscHeightR_0", 40, 160 }, Bar { "hscHeightR_1", 40, 160 } }) {
        auto* scroll = b.find<QScrollBar>(QLatin1String(bar.name));
        QVERIFY2(scroll != nullptr, bar.name);
        QCOMPARE(scroll->minimum(), bar.minimum);
        QCOMPARE(scroll->maximum(), bar.maximum);
        QCOMPARE(scroll->pageStep(), 10);
        QCOMPARE(scroll->orientation(), Qt::Horizontal);
    }
    for (const char* name : { "lblFront", "lblRear", "lblHeightF_0", "lblHeightF_1", "lblHeightR_0", "lblHeightR_1" })
        QVERIFY2(b.find<QLabel>(QLatin1String(name)) != nullptr, name);
}

void SetupEditorTest::textBoxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<bool>("rightAligned");
    for (int i = 0; i < 6; ++i)
        QTest::newRow(qPrintable(QStringLiteral("txtGear_%1").arg(i)))
            << QStringLiteral("txtGear_%1").arg(i) << 2 << true;
    QTest::newRow("txtFWing") << "txtFWing" << 2 << true;
    QTest::newRow("txtRWing") << "txtRWing" << 2 << true;
    // Two axles, two sides and five boxes give 20 rows, which with six gears and two wings makes
    // 28 text boxes.
    for (const char* axle : { "F", "R" }) {
        for (int side = 0; side < 2; ++side) {
            // Builds the common end of the names, such as F_0 or R_1.
            const QString tail = QLatin1String(axle) + QLatin1Char('_') + QString::number(side);
            // The fast damper boxes take one digit because their highest value is 8; the others
            // reach two digits.
            const std::tuple<const char*, int, bool> boxes[] = { { "txtPac", 2, true }, { "txtFastBump", 1, false },
                { "txtFastRebound", 1, false }, { "txtSlowBump", 2, false }, { "txtSlowRebound", 2, false } };
            for (const auto& [stem, length, right] : boxes) {
                const QString name = QLatin1String(stem) + tail;
                QTest::newRow(qPrintable(name)) << name << length << right;
            }
        }
    }
}

void SetupEditorTest::textBoxes()
{
    QFETCH(QString, name);
    QFETCH(int, maxLength);
    QFETCH(bool, rightAligned);
    Bench b;
    QLineEdit* box = b.box(name);
    QVERIFY(box != nullptr);
    QCOMPARE(box->maxLength(), maxLength);
    // Masking yields a set of flags, which is turned into a bool so that both sides of the
    // comparison have the same type.
    QCOMPARE(bool(box->alignment() & Qt::AlignRight), rightAligned);
    QVERIFY(controls::isDigitsOnly(box));
}

void SetupEditorTest::menus_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // An empty key sequence in a row means that the command must have no shortcut, as with the
    // three save commands.
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("mnuNew") << "mnuNew"
                            << "&New" << QKeySequence(Qt::CTRL | Qt::Key_N);
    QTest::newRow("mnuOpen") << "mnuOpen"
                             << "&Open..." << QKeySequence(Qt::CTRL | Qt::Key_O);
    QTest::newRow("mnuSaveQR") << "mnuSaveQR"
                               << "Save as Qual And Race" << QKeySequence();
    QTest::newRow("mnuSaveQ") << "mnuSaveQ"
                              << "Save as Qual" << QKeySequence();
    QTest::newRow("mnuSaveR") << "mnuSaveR"
                              << "Save as Race" << QKeySequence();
    QTest::newRow("mnuExit") << "mnuExit"
                             << "E&xit" << QKeySequence(Qt::CTRL | Qt::Key_Q);
    QTest::newRow("mnuSymmetrical") << "mnuSymmetrical"
                                    << "Symmetrical Editing" << QKeySequence(Qt::CTRL | Qt::Key_E);
    QTest::newRow("mnuReset") << "mnuReset"
                              << "Reset all" << QKeySequence(Qt::SHIFT | Qt::Key_Delete);
}

void SetupEditorTest::menus()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    Bench b;
    QAction* action = b.action(name);
    QVERIFY(action != nullptr);
    // The caption is compared with its ampersand, so the underlined access key is checked too.
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut(), shortcut);
}

void SetupEditorTest::newSetupValues()
{
    Bench b;
    // Nothing has been loaded yet: the editor opens on the new-setup values, whatever the track
    // holds.
    QCOMPARE(b.editor->record(), setup::editorNewSetup());
    QCOMPARE(b.text(QStringLiteral("cboRollR")), QStringLiteral("100"));
    QCOMPARE(b.text(QStringLiteral("cboRollF")), QStringLiteral("3000"));
    QCOMPARE(b.text(QStringLiteral("cboSpringR_1")), QStringLiteral("1100"));
    QCOMPARE(b.text(QStringLiteral("cboSpringF_0")), QStringLiteral("1400"));

    for (const char* command : { "mnuNew", "mnuReset" }) {
        b.editor->setRecord(editableSetup(1));
        // Makes sure there is something to reset, otherwise the check after the command would pass
        // without it doing anything.
        QVERIFY(b.editor->record() != setup::editorNewSetup());
        b.action(QLatin1String(command))->trigger();
        // The second run starts from a record that is already reset and must change nothing.
        b.action(QLatin1String(command))->trigger();
        QCOMPARE(b.editor->record(), setup::editorNewSetup());
    }
    const std::pair<const char*, QStringList> lists[] = {
        { "cboRollR", setup::rearAntiRollBars() },
        { "cboRollF", setup::frontAntiRollBars() },
        { "cboSpringF_0", setup::frontSpringRates() },
        { "cboSpringF_1", setup::frontSpringRates() },
        { "cboSpringR_0", setup::rearSpringRates() },
        { "cboSpringR_1", setup::rearSpringRates() },
    };
    for (const auto& [name, values] : lists) {
        auto* combo = b.find<QComboBox>(QLatin1String(name));
        QStringList items;
        // Items are compared in order, since anti-roll settings are stored as a position: a moved
        // entry would give an old record another meaning.
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        QCOMPARE(items, values);
    }
    // With 11 entries the last valid position is 10; the out-of-range rows use 11 as the first one
    // past it.
    QCOMPARE(setup::rearAntiRollBars().size(), 11);
    QCOMPARE(setup::frontSpringRates().size(), 9);
    QVERIFY(b.messages.shown.isEmpty());
}

void SetupEditorTest::rangeOnChange_data()
{
    // These corrections happen while typing. Values above the maximum drop to it at once, while
    // the maximum itself, like 80 for the rear packers, is kept.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("slow bump 25") << "txtSlowBumpF_0"
                                  << "25"
                                  << "24";
    QTest::newRow("slow rebound 30") << "txtSlowReboundR_1"
                                     << "30"
                                     << "24";
    QTest::newRow("fast bump 9") << "txtFastBumpR_1"
                                 << "9"
                                 << "8";
    QTest::newRow("fast rebound 9") << "txtFastReboundF_0"
                                    << "9"
                                    << "8";
    // A wing's minimum has one digit, so 0 can be raised at once without getting in the way of a
    // longer number.
    QTest::newRow("front wing 0") << "txtFWing"
                                  << "0"
                                  << "1";
    QTest::newRow("rear wing 21") << "txtRWing"
                                  << "21"
                                  << "20";
    QTest::newRow("front packers 41") << "txtPacF_1"
                                      << "41"
                                      << "40";
    QTest::newRow("rear packers 81") << "txtPacR_0"
                                     << "81"
                                     << "80";
    QTest::newRow("rear packers 80") << "txtPacR_0"
                                     << "80"
                                     << "80";
    QTest::newRow("third gear 99") << "txtGear_2"
                                   << "99"
                                   << "77";
    // Low gear values have to wait until the box is left: if the 2 of an intended 20 were raised
    // to 16 at once, 20 could not be typed.
    QTest::newRow("gear below its minimum waits") << "txtGear_0"
                                                  << "9"
                                                  << "9";
    QTest::newRow("packers 0") << "txtPacF_0"
                               << "0"
                               << "0";
}

void SetupEditorTest::rangeOnChange()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Bench b;
    // The editor is never shown and the box never loses the focus, so what is seen here is the
    // correction on change alone.
    b.type(box, typed);
    QCOMPARE(b.text(box), shown);
}

void SetupEditorTest::emptyOnFocusLoss_data()
{
    // An emptied box falls back to the lowest value of its range, 0 for packers and dampers and 1
    // for the wings.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("after");
    QTest::newRow("packers") << "txtPacF_0"
                             << "0";
    QTest::newRow("fast bump") << "txtFastBumpR_0"
                               << "0";
    QTest::newRow("slow rebound") << "txtSlowReboundF_1"
                                  << "0";
    QTest::newRow("front wing") << "txtFWing"
                                << "1";
    QTest::newRow("rear wing") << "txtRWing"
                               << "1";
}

void SetupEditorTest::emptyOnFocusLoss()
{
    QFETCH(QString, box);
    QFETCH(QString, after);
    Bench b;
    QVERIFY(b.focus(box));
    b.type(box, QString());
    // While the focus stays in the box it may be empty, so that a new number can be typed.
    QCOMPARE(b.text(box), QString());
    b.box(box)->clearFocus();
    QCOMPARE(b.text(box), after);
}

void SetupEditorTest::gearRule_data()
{
    QTest::addColumn<int>("gear"); // 0-5
    QTest::addColumn<QString>("below");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    // On leaving the box, a gear that is not above the one below it becomes that gear plus one: 40
    // after 45 turns into 46, and so does an equal 45.
    QTest::newRow("40 after 45") << 1 << "45"
                                 << "40"
                                 << "46";
    QTest::newRow("equal to the gear below") << 1 << "45"
                                             << "45"
                                             << "46";
    QTest::newRow("above the gear below") << 1 << "45"
                                          << "50"
                                          << "50";
    // First gear has no gear below it, so only its own minimum of 16 applies.
    QTest::newRow("first gear empty") << 0 << ""
                                      << ""
                                      << "16";
    QTest::newRow("first gear below its minimum") << 0 << ""
                                                  << "9"
                                                  << "16";
    // Empty first becomes the sixth gear's minimum, 21, which is already above 20 and stays. After
    // 21 the same 21 is no longer higher, so the next row expects 22.
    QTest::newRow("sixth empty after 20") << 5 << "20"
                                          << ""
                                          << "21";
    QTest::newRow("sixth empty after 21") << 5 << "21"
                                          << ""
                                          << "22";
    QTest::newRow("sixth empty after 54") << 5 << "54"
                                          << ""
                                          << "55";
    // 79 + 1 = 80 is both the lowest value allowed above the fifth gear and the sixth gear's
    // maximum, so the two rules still leave one value.
    QTest::newRow("sixth at its maximum after 79") << 5 << "79"
                                                   << "80"
                                                   << "80";
}

void SetupEditorTest::gearRule()
{
    QFETCH(int, gear);
    QFETCH(QString, below);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    Bench b;
    // Sets the lower gear from code, before the tested box gets the focus, so that it counts as
    // the gear below when the box is left.
    if (gear > 0)
        b.box(QStringLiteral("txtGear_%1").arg(gear - 1))->setText(below);
    const QString name = QStringLiteral("txtGear_%1").arg(gear);
    QVERIFY(b.focus(name));
    b.type(name, typed);
    b.box(name)->clearFocus();
    QCOMPARE(b.text(name), after);
    // The rule only moves the gear being left; the one below it keeps its value.
    if (gear > 0)
        QCOMPARE(b.text(QStringLiteral("txtGear_%1").arg(gear - 1)), below);
}

void SetupEditorTest::symmetrical_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("pair");
    QTest::addColumn<bool>("on");
    // Some pairs start from side 1, because the mirroring has to work in both directions.
    const std::pair<const char*, const char*> pairs[] = {
        { "txtPacF_0", "txtPacF_1" },
        { "txtFastBumpR_1", "txtFastBumpR_0" },
        { "txtSlowReboundF_0", "txtSlowReboundF_1" },
        { "cboSpringR_0", "cboSpringR_1" },
        { "hscHeightF_1", "hscHeightF_0" },
    };
    for (const auto& [control, pair] : pairs) {
        for (const bool on : { true, false })
            QTest::newRow(qPrintable(QLatin1String(control) + (on ? QStringLiteral(" on") : QStringLiteral(" off"))))
                << control << pair << on;
    }
}

void SetupEditorTest::symmetrical()
{
    QFETCH(QString, control);
    QFETCH(QString, pair);
    QFETCH(bool, on);
    Bench b;
    // Symmetrical editing is on in a new editor, so one trigger turns it off.
    if (!on)
        b.action(QStringLiteral("mnuSymmetrical"))->trigger();
    QCOMPARE(b.editor->symmetricalEditing(), on);
    QCOMPARE(b.action(QStringLiteral("mnuSymmetrical"))->isChecked(), on);

    // Kept to show that the input really changed the record; without that, the row with mirroring
    // off could pass with nothing happening.
    const setup::CarSetup before = b.editor->record();
    QString value;
    QString pairValue;
    if (b.editor->findChild<QLineEdit*>(control)) {
        pairValue = b.text(pair);
        // The fast bump box holds one digit, so only the 1 of 12 arrives there. That is why the
        // value is read back from the control instead of being taken as 12.
        b.type(control, QStringLiteral("12"));
        value = b.text(control);
    } else if (auto* combo = b.editor->findChild<QComboBox*>(control)) {
        auto* other = b.find<QComboBox>(pair);
        // Combo boxes are compared by position, and their branch returns early because the last
        // checks compare text.
        pairValue = QString::number(other->currentIndex());
        combo->setCurrentIndex(3);
        value = QStringLiteral("3");
        QCOMPARE(QString::number(other->currentIndex()), on ? value : pairValue);
        return;
    } else {
        auto* scroll = b.find<QScrollBar>(control);
        auto* other = b.find<QScrollBar>(pair);
        pairValue = QString::number(other->value());
        // Moves the bar by a page step down, as a user's click beside the handle does, instead of
        // setting a value directly.
        scroll->triggerAction(QAbstractSlider::SliderPageStepSub);
        value = QString::number(scroll->value());
        QCOMPARE(QString::number(other->value()), on ? value : pairValue);
        return;
    }
    QVERIFY(b.editor->record() != before);
    QCOMPARE(b.text(pair), on ? value : pairValue);
}

void SetupEditorTest::readingKeepsEachWheel()
{
    Bench b;
    QVERIFY(b.editor->symmetricalEditing());
    setup::CarSetup setup = setup::editorNewSetup();
    // Left and right differ while symmetrical editing is on. Mirroring is for input; if loading a
    // record mirrored too, one of the values 5 and 7 would be lost.
    setup.setPacker(setup::CarSetup::Wheel::RearLeft, 5);
    setup.setPacker(setup::CarSetup::Wheel::RearRight, 7);
    b.editor->setRecord(setup);
    QCOMPARE(b.text(QStringLiteral("txtPacR_0")), QStringLiteral("5"));
    QCOMPARE(b.text(QStringLiteral("txtPacR_1")), QStringLiteral("7"));
    // Nor may an uneven record switch symmetrical editing off.
    QVERIFY(b.editor->symmetricalEditing());

    // Every field comes back as read; the bytes the editor does not show are written as 0.
    for (const int shift : { 0, 1 }) {
        setup::CarSetup full = editableSetup(shift);
        b.editor->setRecord(full);
        // These bytes now hold their own index, so none is 0, and the record is loaded again. The
        // same variable then has them cleared and serves as the expected result.
        for (int i : { 8, 10, 11, 12, 13, 14, 15 })
            full.setByteAt(i, static_cast<quint8>(i));
        b.editor->setRecord(full);
        for (int i : { 8, 10, 11, 12, 13, 14, 15 })
            full.setByteAt(i, 0);
        QCOMPARE(b.editor->record(), full);
    }
    QVERIFY(b.messages.shown.isEmpty());
}

void SetupEditorTest::outOfRangeValues_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shown");
    // 105 lies exactly halfway between 100 and 110, and the tie goes to the lower rate, shown as
    // 1000.
    QTest::newRow("spring between two rates") << "SpringFrontLeft" << 105 << "cboSpringF_0"
                                              << "1000";
    QTest::newRow("spring past the list") << "SpringRearRight" << 200 << "cboSpringR_1"
                                          << "1400";
    QTest::newRow("spring below the list") << "SpringFrontRight" << 0 << "cboSpringF_1"
                                           << "800";
    // Position 11 is one past the end of the list, so the last entry is taken.
    QTest::newRow("anti-roll position past the list") << "AntiRollRear" << 11 << "cboRollR"
                                                      << "1250";
    // 0x0100 has a low byte of 0, a valid position. Looking at that byte alone would show the
    // first entry and report nothing; the whole word is 256 and goes to the last one.
    QTest::newRow("anti-roll high byte") << "AntiRollFront" << 0x0100 << "cboRollF"
                                         << "12500";
    // 20 is raised to the bar's minimum of 30, which is displayed as half of that, 15.
    QTest::newRow("ride height below the bar") << "RideHeightFrontRight" << 20 << "lblHeightF_1"
                                               << "15";
    QTest::newRow("ride height past the bar") << "RideHeightRearLeft" << 200 << "lblHeightR_0"
                                              << "80";
    // 250 is cut to 200, and 50000 + 200 x 125 = 75000.
    QTest::newRow("brake past the bar") << "BrakeBalance" << 250 << "lblFront"
                                        << "75000";
    QTest::newRow("gear below its range") << "Gear3" << 10 << "txtGear_2"
                                          << "18";
    QTest::newRow("gear past its range") << "Gear1" << 99 << "txtGear_0"
                                         << "75";
    QTest::newRow("wing 0") << "FrontWing" << 0 << "txtFWing"
                            << "1";
    QTest::newRow("slow bump") << "SlowBumpFrontLeft" << 30 << "txtSlowBumpF_0"
                               << "24";
    QTest::newRow("fast rebound") << "FastReboundRearRight" << 200 << "txtFastReboundR_1"
                                  << "8";
    QTest::newRow("rear packers") << "PackersRearLeft" << 99 << "txtPacR_0"
                                  << "80";
}

void SetupEditorTest::outOfRangeValues()
{
    QFETCH(QString, field);
    QFETCH(int, stored);
    QFETCH(QString, control);
    QFETCH(QString, shown);
    Bench b;
    setup::CarSetup setup = setup::editorNewSetup();
    // The qualified name is needed because the local string called field hides the function.
    setSetupFieldValue(setup, test::field(field), stored);
    b.editor->setRecord(setup);
    QCOMPARE(b.text(control), shown);

    // One change, one message. It has to name the field by the label the user sees, so that they
    // know which value was replaced.
    QCOMPARE(b.messages.shown.size(), 1);
    const RecordingMessages::Shown& message = b.messages.shown.first();
    QCOMPARE(message.icon, harnix::Messages::Icon::Information);
    QVERIFY2(message.text.contains(QLatin1String(test::field(field).label)), qPrintable(message.text));
    // The pair keeps its own value, and the record saved is what the controls show.
    setup::CarSetup expected = setup;
    // Only this field moves to the nearest value the editor can show. The wheel on the other side
    // is not adjusted with it, although symmetrical editing is on.
    setSetupFieldValue(expected, test::field(field), nearestEditorValue(test::field(field), stored));
    QCOMPARE(b.editor->record(), expected);
}

void SetupEditorTest::outOfRangeValuesAreReportedOnce()
{
    // Both records in the track are valid, so everything reported below comes from the setup file.
    Bench b(TrackSetups { setup::editorNewSetup(), setup::editorNewSetup() });
    const QByteArray before = b.trackBytes();
    setup::CarSetup setup = editableSetup(0);
    // Three fields are out of range: a spring below the list, a ride height past the bar and a
    // position past the list. They must share one message and not open three in a row.
    setup.setSpringRate(setup::CarSetup::Wheel::FrontLeft, 3);
    setup.setRideHeight(setup::CarSetup::Wheel::RearRight, 255);
    setup.setFrontAntiRoll(40);
    const QString path = b.dir.filePath(QStringLiteral("odd.cs1"));
    writeFileBytes(path, setupFileBytes(setup));
    b.editor->loadSetupFile(path);

    QCOMPARE(b.messages.shown.size(), 1);
    const QString text = b.messages.shown.first().text;
    for (const char* label : { "Left Front Spring", "Right Rear Ride Height", "Front Anti Roll Bar" })
        QVERIFY2(text.contains(QLatin1String(label)), qPrintable(text));
    // A field that was in range must not be listed.
    QVERIFY(!text.contains(QLatin1String("Right Front Spring")));
    // Opening a file changes only what the editor shows; the track and the work files wait for a
    // save.
    QCOMPARE(b.trackBytes(), before);
    QVERIFY(!QFile::exists(b.editor->workFile(game::RecordKind::Qual)));
    QVERIFY(!QFile::exists(b.editor->workFile(game::RecordKind::Race)));
}

void SetupEditorTest::displays_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    // The front share is 50000 + 125 x value and the rear share is the rest of 100000. For 102
    // that is 50000 + 12750 = 62750 in front and 37250 at the rear.
    QTest::newRow("brake 102 front") << "hscBrake" << 102 << "lblFront"
                                     << "62750";
    QTest::newRow("brake 102 rear") << "hscBrake" << 102 << "lblRear"
                                    << "37250";
    QTest::newRow("brake 0 front") << "hscBrake" << 0 << "lblFront"
                                   << "50000";
    QTest::newRow("brake 200 rear") << "hscBrake" << 200 << "lblRear"
                                    << "25000";
    // The label shows half the bar's value, with a decimal only when needed: 117 gives 58.5 and
    // 116 gives 58.
    QTest::newRow("ride height 117") << "hscHeightR_0" << 117 << "lblHeightR_0"
                                     << "58.5";
    QTest::newRow("ride height 116") << "hscHeightR_1" << 116 << "lblHeightR_1"
                                     << "58";
    QTest::newRow("front ride height 31") << "hscHeightF_0" << 31 << "lblHeightF_0"
                                          << "15.5";
}

void SetupEditorTest::displays()
{
    QFETCH(QString, bar);
    QFETCH(int, value);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    Bench b;
    auto* scroll = b.find<QScrollBar>(bar);
    scroll->setValue(value);
    QCOMPARE(b.text(label), shown);
    // Dragging the bar shows the values while it moves.
    scroll->setSliderDown(true);
    // Moves two steps towards the inside of the range, up from the minimum and down from
    // elsewhere, since a move past the end would leave the label as it was.
    scroll->setSliderPosition(value == scroll->minimum() ? value + 2 : value - 2);
    QVERIFY(b.text(label) != shown);
    // Back to the first position while the bar is still held, so releasing it must not change the
    // label again.
    scroll->setSliderPosition(value);
    scroll->setSliderDown(false);
    QCOMPARE(b.text(label), shown);
}

void SetupEditorTest::open()
{
    Bench b;
    const setup::CarSetup setup = editableSetup(1);
    const QString path = b.dir.filePath(QStringLiteral("mine.cs3"));
    writeFileBytes(path, setupFileBytes(setup));

    // An empty answer stands for a cancelled dialog: the record stays as it is and no message
    // appears.
    b.dialogs.openAnswers << QString();
    b.action(QStringLiteral("mnuOpen"))->trigger();
    QCOMPARE(b.editor->record(), setup::editorNewSetup());
    QCOMPARE(b.dialogs.requests.size(), 1);
    QCOMPARE(b.dialogs.requests.first().title, QStringLiteral("Open CarSetup"));
    QCOMPARE(b.dialogs.requests.first().filters, harnix::FileTools::filterToQtFilters(kSetupFilter));

    b.dialogs.openAnswers << path;
    b.action(QStringLiteral("mnuOpen"))->trigger();
    QCOMPARE(b.editor->record(), setup);
    QVERIFY(b.messages.shown.isEmpty());

    const QString shortFile = b.dir.filePath(QStringLiteral("short.cs"));
    // One byte short of a complete setup file, which the reader refuses with error 62.
    writeFileBytes(shortFile, setupFileBytes(editableSetup(0)).left(79));
    b.dialogs.openAnswers << shortFile;
    b.action(QStringLiteral("mnuOpen"))->trigger();
    QCOMPARE(b.messages.shown.size(), 1);
    QVERIFY(b.messages.shown.first().text.startsWith(QLatin1String("Error Nr: 62\n")));
    QVERIFY(b.messages.shown.first().text.endsWith(QLatin1String("Error Source: mnuOpen_Click()")));
    // The failed open keeps the setup loaded before it, not a partly read one.
    QCOMPARE(b.editor->record(), setup);
}

void SetupEditorTest::save_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("qual");
    QTest::addColumn<bool>("race");
    QTest::addColumn<QString>("caption");
    QTest::newRow("qual") << "mnuSaveQ" << true << false << "Gp2 Setup File Editor - Qual Setup";
    QTest::newRow("race") << "mnuSaveR" << false << true << "Gp2 Setup File Editor - Race Setup";
    // When both are saved, the caption ends on the race setup.
    QTest::newRow("qual and race") << "mnuSaveQR" << true << true << "Gp2 Setup File Editor - Race Setup";
}

void SetupEditorTest::save()
{
    QFETCH(QString, command);
    QFETCH(bool, qual);
    QFETCH(bool, race);
    QFETCH(QString, caption);
    // The old records differ from each other and from the saved one, so each half of the track
    // shows whether it was written, kept or mixed up with the other.
    const setup::CarSetup oldQual = editableSetup(0);
    const setup::CarSetup oldRace = editableSetup(1);
    // The editor starts with the race caption, so the qual row proves that a save changes the
    // title.
    Bench b(TrackSetups { oldQual, oldRace }, true, QStringLiteral(" - Race Setup"));
    setup::CarSetup setup = setup::editorNewSetup();
    setup.setFrontWing(19);
    setup.setPacker(setup::CarSetup::Wheel::RearRight, 33);
    b.editor->setRecord(setup);

    int renewals = 0;
    QByteArray areaAtRenewal;
    // The replacement counts its calls and keeps the setup area as it stands at that moment, then
    // does the real work. It reads the file it is handed, so the test does not depend on which
    // path that is.
    b.editor->setChecksumWriter([&](const QString& path, harnix::Messages& messages) {
        ++renewals;
        areaAtRenewal = area(readFileBytes(path), setup::kSetupMarkerOffset, setup::kSetupAreaSize);
        game::WriteChecksum(path, messages);
    });
    const QByteArray before = b.trackBytes();
    b.action(command)->trigger();
    QVERIFY2(b.messages.shown.isEmpty(), qPrintable(b.messages.texts().join(QLatin1Char('\n'))));

    const QByteArray after = b.trackBytes();
    QCOMPARE(area(after, setup::kQualSetupOffset), (qual ? setup : oldQual).toBytes());
    QCOMPARE(area(after, setup::kRaceSetupOffset), (race ? setup : oldRace).toBytes());
    QVERIFY(setup::HasSetup(b.track));
    // Saving both kinds must also renew the checksum just once, and the next check shows that the
    // new area was already in the file by then. Renewed earlier, it would cover the old setup.
    QCOMPARE(renewals, 1);
    QCOMPARE(areaAtRenewal, area(after, setup::kSetupMarkerOffset, setup::kSetupAreaSize));
    QVERIFY(checksumValid(after));
    // Nothing outside the setup area and the checksum changed.
    QCOMPARE(after.left(setup::kSetupMarkerOffset), before.left(setup::kSetupMarkerOffset));
    // Compares from 4096 up to the last four bytes, which hold the checksum: size - 4096 - 4 =
    // size - 4100.
    QCOMPARE(after.mid(4096, after.size() - 4100), before.mid(4096, before.size() - 4100));
    QCOMPARE(b.editor->windowTitle(), caption);

    // The work files carry the values as a setup file does.
    QCOMPARE(QFile::exists(b.editor->workFile(game::RecordKind::Qual)), qual);
    // A save makes a work file only for the kinds it stored.
    QCOMPARE(QFile::exists(b.editor->workFile(game::RecordKind::Race)), race);
    for (const game::RecordKind kind : { game::RecordKind::Qual, game::RecordKind::Race }) {
        if (QFile::exists(b.editor->workFile(kind)))
            QCOMPARE(setup::readSetupFile(b.editor->workFile(kind)), setup);
    }
}

void SetupEditorTest::aFirstSetupFillsTheOtherKind()
{
    Bench b; // no setups: the records hold the fixture's pattern
    QVERIFY(!setup::HasSetup(b.track));
    b.editor->setRecord(editableSetup(1));
    b.action(QStringLiteral("mnuSaveR"))->trigger();
    const QByteArray after = b.trackBytes();
    QVERIFY(setup::HasSetup(b.track));
    QCOMPARE(area(after, setup::kRaceSetupOffset), editableSetup(1).toBytes());
    // The track's first setup: the other kind gets the new-setup values, not the zeros an
    // export would install.
    QCOMPARE(area(after, setup::kQualSetupOffset), setup::editorNewSetup().toBytes());
    QVERIFY(checksumValid(after));

    // Once the track has a setup, storing one kind leaves the other as it is.
    b.editor->setRecord(editableSetup(2));
    // Now the qual record is replaced, while the race record from the first save has to survive.
    b.action(QStringLiteral("mnuSaveQ"))->trigger();
    const QByteArray again = b.trackBytes();
    QCOMPARE(area(again, setup::kQualSetupOffset), editableSetup(2).toBytes());
    QCOMPARE(area(again, setup::kRaceSetupOffset), editableSetup(1).toBytes());
}

void SetupEditorTest::unshownBytesAreSavedAsZero_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("qual");
    QTest::addColumn<bool>("race");
    const struct {
        const char* command;
        bool qual;
        bool race;
    } saves[] = { { "mnuSaveQ", true, false }, { "mnuSaveR", false, true }, { "mnuSaveQR", true, true } };
    // Four ways to load a record times three save commands make twelve rows, because each route
    // into the editor could let the hidden bytes through.
    for (const char* source : { "record", "setup file", "track qual", "track race" }) {
        for (const auto& save : saves) {
            QTest::newRow(qPrintable(QLatin1String(source) + QLatin1Char(' ') + QLatin1String(save.command)))
                << source << save.command << save.qual << save.race;
        }
    }
}

void SetupEditorTest::unshownBytesAreSavedAsZero()
{
    QFETCH(QString, source);
    QFETCH(QString, command);
    QFETCH(bool, qual);
    QFETCH(bool, race);
    // Every record carries its own non-zero bytes 8 and 10-15, so a save that keeps the loaded
    // ones or the track's old ones shows.
    const setup::CarSetup oldQual = withUnshownBytes(editableSetup(0), 0x40);
    const setup::CarSetup oldRace = withUnshownBytes(editableSetup(1), 0x80);
    // The starts 0x40, 0x80 and 0xC0 show in a failed comparison whose bytes got through; the
    // highest sum, 0xC0 + 15 = 0xCF, still fits in a byte.
    const setup::CarSetup fromFile = withUnshownBytes(editableSetup(2), 0xC0);
    Bench b(TrackSetups { oldQual, oldRace });
    setup::CarSetup loaded;
    if (source == QLatin1String("record")) {
        loaded = fromFile;
        b.editor->setRecord(loaded);
    } else if (source == QLatin1String("setup file")) {
        loaded = fromFile;
        const QString path = b.dir.filePath(QStringLiteral("mine.cs2"));
        writeFileBytes(path, setupFileBytes(loaded));
        b.editor->loadSetupFile(path);
    } else {
        // As "Edit Qual Setup" and "Edit Race Setup" open the editor: through a work file.
        const game::RecordKind kind
            = source == QLatin1String("track qual") ? game::RecordKind::Qual : game::RecordKind::Race;
        loaded = kind == game::RecordKind::Qual ? oldQual : oldRace;
        const QString work = b.programDir.file(
            kind == game::RecordKind::Qual ? QStringLiteral("File/impQSet.tmp") : QStringLiteral("File/impRSet.tmp"));
        // The work file keeps the record with its hidden bytes unchanged, so it is the editor that
        // has to clear them.
        setup::copyTrackRecordToWorkFile(b.track, kind, work);
        b.editor->loadSetupFile(work);
    }
    // What is expected is the loaded record with nothing else altered but the hidden bytes
    // cleared.
    setup::CarSetup saved = loaded;
    for (const int i : kUnshownBytes)
        saved.setByteAt(i, 0);

    b.action(command)->trigger();
    QVERIFY2(b.messages.shown.isEmpty(), qPrintable(b.messages.texts().join(QLatin1Char('\n'))));
    const QByteArray after = b.trackBytes();
    const struct {
        game::RecordKind kind;
        qint64 offset;
        bool stored;
        const setup::CarSetup& old;
    } records[] = { { game::RecordKind::Qual, setup::kQualSetupOffset, qual, oldQual },
        { game::RecordKind::Race, setup::kRaceSetupOffset, race, oldRace } };
    // A record of the kind that was not saved keeps its old hidden bytes, non-zero as they are:
    // the clearing applies to what is stored, not to the whole track.
    for (const auto& r : records) {
        const setup::CarSetup inTrack = setup::CarSetup::fromBytes(area(after, r.offset));
        // Comparing byte by byte as numbers makes a failure show the value that was found; the
        // whole record is checked after that.
        for (const int i : kUnshownBytes)
            QCOMPARE(int(inTrack.byteAt(i)), int((r.stored ? saved : r.old).byteAt(i)));
        QCOMPARE(inTrack, r.stored ? saved : r.old);
        if (r.stored)
            QCOMPARE(setup::readSetupFile(b.editor->workFile(r.kind)), saved);
    }
    QVERIFY(checksumValid(after));
}

void SetupEditorTest::saveTakesTheFocusedBoxSettled()
{
    Bench b;
    QVERIFY(b.focus(QStringLiteral("txtGear_1")));
    // The box is left empty and keeps the focus. Triggering the command from code does not move
    // the focus, so the save itself has to apply the rules for leaving a box, or the gear would be
    // stored without them.
    b.type(QStringLiteral("txtGear_1"), QString());
    b.action(QStringLiteral("mnuSaveQ"))->trigger();
    // Empty becomes the second gear's minimum 17, then first gear 28 + 1.
    QCOMPARE(setup::readTrackSetup(b.track, game::RecordKind::Qual).gearRatio(2), 29);
    // The box counts from 0 and the record from 1, so txtGear_1 is gear 2; the screen must show
    // the same value that was stored.
    QCOMPARE(b.text(QStringLiteral("txtGear_1")), QStringLiteral("29"));
}

void SetupEditorTest::failedChecksumLeavesTheTrackAsItWas()
{
    Bench b(std::nullopt, false); // no Corvex beside the program
    const QByteArray before = readFileBytes(b.track);
    b.editor->setRecord(editableSetup(0));
    b.action(QStringLiteral("mnuSaveQ"))->trigger();
    // One message only, and its ending names the command that failed.
    QCOMPARE(b.messages.shown.size(), 1);
    QVERIFY(b.messages.shown.first().text.endsWith(QLatin1String("Error Source: mnuSaveQ_Click()")));
    // The setup and its checksum go in together, or neither: no setup under a stale checksum.
    QCOMPARE(readFileBytes(b.track), before);
    QVERIFY(!setup::HasSetup(b.track));
    // The caption names a kind only after a save that worked, so it keeps its plain form here.
    QCOMPARE(b.editor->windowTitle(), QStringLiteral("Gp2 Setup File Editor"));
}

void SetupEditorTest::closingDeletesTheWorkFiles_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("present");
    // Each way of closing is tried with and without work files, since deleting files that are not
    // there must not count as an error.
    for (const char* how : { "exit", "close button", "escape" }) {
        QTest::newRow(qPrintable(QLatin1String(how) + QStringLiteral(" after saving"))) << how << true;
        QTest::newRow(qPrintable(QLatin1String(how) + QStringLiteral(" without work files"))) << how << false;
    }
}

void SetupEditorTest::closingDeletesTheWorkFiles()
{
    QFETCH(QString, how);
    QFETCH(bool, present);
    Bench b;
    if (present) {
        // Saving both kinds is what creates both work files; the two checks below make sure there
        // is something to delete.
        b.action(QStringLiteral("mnuSaveQR"))->trigger();
        QVERIFY(QFile::exists(b.editor->workFile(game::RecordKind::Qual)));
        QVERIFY(QFile::exists(b.editor->workFile(game::RecordKind::Race)));
    }
    // The window has to be showing first, or its being hidden at the end would prove nothing.
    b.editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(b.editor.get()));
    if (how == QLatin1String("exit"))
        b.action(QStringLiteral("mnuExit"))->trigger();
    else if (how == QLatin1String("close button"))
        b.editor->close();
    else
        QTest::keyClick(b.editor.get(), Qt::Key_Escape);
    QVERIFY(!b.editor->isVisible());
    QVERIFY(!QFile::exists(b.editor->workFile(game::RecordKind::Qual)));
    QVERIFY(!QFile::exists(b.editor->workFile(game::RecordKind::Race)));
    // Also covers the rows without work files: their absence is passed over silently.
    QVERIFY(b.messages.shown.isEmpty());
}

void SetupEditorTest::menuKeysWinInTextBoxes()
{
    Bench b;
    QVERIFY(b.focus(QStringLiteral("txtFWing")));
    // 15 differs from the new-setup value of 10, so the reset further down can be seen.
    b.type(QStringLiteral("txtFWing"), QStringLiteral("15"));
    // A text box can claim key combinations for its own editing before the menu sees them; here
    // the menu command has to win.
    QTest::keyClick(b.box(QStringLiteral("txtFWing")), Qt::Key_E, Qt::ControlModifier);
    QVERIFY(!b.editor->symmetricalEditing());
    // In a text box Shift+Delete usually cuts the selection. With everything selected that would
    // leave the box empty, while the reset command puts 10 there, so the two outcomes cannot be
    // confused.
    b.box(QStringLiteral("txtFWing"))->selectAll();
    QTest::keyClick(b.box(QStringLiteral("txtFWing")), Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(b.text(QStringLiteral("txtFWing")), QStringLiteral("10"));
    // Resetting the values leaves the editing mode alone: it was switched off above and stays off.
    QVERIFY(!b.editor->symmetricalEditing());
}

} // namespace velmora::test

// The test class is declared in a source file and not in a header, so the code moc generates for
// it is included below, where the class is already known.
VELMORA_QTEST_MAIN(velmora::test::SetupEditorTest)
#include "setup_editor_test.moc"
