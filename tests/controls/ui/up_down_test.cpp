/*
 * Drives the UpDown control, a text box with a scroll bar for arrows, through typed keys, arrow
 * actions, focus events and setValue, and checks the text, the value and the changed signal. Text
 * and value may differ only while the box is empty or holds a number below Min; an arrow key or
 * focus on the arrows brings them together again. Typing above Max is cut down to Max, while
 * setValue outside the range throws. The table-driven tests build a new control for each row, so
 * no state passes between rows.
 */
#include "controls/up_down.h"
#include "harnix/runtime_error.h"

#include "support/qt_test_group/qt_test_group.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace velmora::test {

namespace {

// A control with the range and position of a test row, its text box ready to be typed over.
struct Fixture {
    controls::UpDown control;
    Fixture(int min, int max, int value)
    {
        // The range goes in before the value, because setValue throws for a number outside the
        // range in force. Selecting the text last makes the first typed key replace it instead of
        // adding to it.
        control.setMaximum(max);
        control.setMinimum(min);
        control.setValue(value);
        control.textBox()->selectAll();
    }
};

} // namespace

// Qt Test runs the private slots as tests and takes the rows of a test from the slot of the same
// name ending in _data, so the two names of a pair have to change together.
class UpDownTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typing_data();
    void typing();
    void settingValue_data();
    void settingValue();
    void arrowsStepWithinRange();
    void arrowKeysInTheBox_data();
    void arrowKeysInTheBox();
    void changeCount_data();
    void changeCount();
    void arrowsTakeTheTextOnFocus_data();
    void arrowsTakeTheTextOnFocus();
    void textBoxSelectsAllOnFocus();
    void narrowRangeMovesThePosition();
    void width_data();
    void width();
};

// clang-format off
void UpDownTest::typing_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("keys"); // typed over the selected text; "\b" is Backspace
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    // Keys arrive one at a time: 8 is below Min 16 and only stands in the box, then 80 exceeds 75
    // and both text and value become 75.
    QTest::newRow("above Max shows Max") << 16 << 75 << 20 << "80" << "75" << 75;
    // A number below Min can be the start of a longer one, as the 4 of 42 is, so the text is left
    // alone and the value stays at 20.
    QTest::newRow("below Min stays as typed") << 16 << 75 << 20 << "9" << "9" << 20;
    QTest::newRow("a further digit above Max") << 16 << 75 << 20 << "90" << "75" << 75;
    QTest::newRow("within range") << 16 << 75 << 20 << "42" << "42" << 42;
    // With Min at 0 the first key is already a valid number; the 7 then makes the text 07, which
    // is rewritten as 7.
    QTest::newRow("leading zero disappears") << 0 << 100 << 5 << "07" << "7" << 7;
    QTest::newRow("empty keeps the value") << 16 << 75 << 20 << "\b" << "" << 20;
    QTest::newRow("letters and minus refused") << 0 << 100 << 5 << "a-1x." << "1" << 1;
    // The range reaches down to -10, yet the minus is still refused, so only the 3 arrives.
    QTest::newRow("minus cannot make it negative") << -10 << 10 << 5 << "-3" << "3" << 3;
}
// clang-format on

void UpDownTest::typing()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, start);
    QFETCH(QString, keys);
    Fixture f(min, max, start);
    QTest::keyClicks(f.control.textBox(), keys);
    QTEST(f.control.text(), "text");
    QTEST(f.control.value(), "value");
}

// clang-format off
void UpDownTest::settingValue_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("refused");
    QTest::newRow("3 on Max 126") << 3 << false;
    QTest::newRow("Max") << 126 << false;
    QTest::newRow("below Min") << 2 << true;
    QTest::newRow("above Max") << 127 << true;
    QTest::newRow("beyond 16 bits") << 70000 << true;
}
// clang-format on

void UpDownTest::settingValue()
{
    QFETCH(int, value);
    QFETCH(bool, refused);
    Fixture f(3, 126, 50);
    try {
        f.control.setValue(value);
        // Reached only when setValue did not throw, so a row marked as refused fails here.
        QVERIFY(!refused);
        QCOMPARE(f.control.value(), value);
        QCOMPARE(f.control.text(), QString::number(value));
    } catch (const harnix::RuntimeError& error) {
        QVERIFY(refused);
        // The refusals are told apart by number: 70000 is over 32767 and gives 6, while 2 and 127
        // give 380.
        QCOMPARE(error.number(), value > 32767 ? 6 : 380);
        // A refused number must leave both value and text as the fixture set them.
        QCOMPARE(f.control.value(), 50);
        QCOMPARE(f.control.text(), QStringLiteral("50"));
    }
}

void UpDownTest::arrowsStepWithinRange()
{
    Fixture f(3, 5, 4);
    QScrollBar* arrows = f.control.arrows();
    QCOMPARE(arrows->objectName(), QStringLiteral("vscUpDown"));
    QCOMPARE(f.control.textBox()->objectName(), QStringLiteral("txtValue"));
    const struct {
        QAbstractSlider::SliderAction action;
        int value;
    } steps[] = {
        { QAbstractSlider::SliderSingleStepSub, 5 }, // the upper arrow
        { QAbstractSlider::SliderSingleStepSub, 5 },
        { QAbstractSlider::SliderSingleStepAdd, 4 }, // the lower arrow
        { QAbstractSlider::SliderSingleStepAdd, 3 },
        { QAbstractSlider::SliderSingleStepAdd, 3 },
    };
    // The steps build on each other: 4 rises to 5 and is held at Max, then falls to 4 and 3 and is
    // held at Min.
    for (const auto& step : steps) {
        arrows->triggerAction(step.action);
        QCOMPARE(f.control.value(), step.value);
        QCOMPARE(f.control.text(), QString::number(step.value));
    }
}

// clang-format off
void UpDownTest::arrowKeysInTheBox_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("typed"); // typed over the selected text first; "<" is Backspace
    QTest::addColumn<QString>("keys"); // u Up, d Down
    QTest::addColumn<int>("value");

    QTest::newRow("up") << 3 << 126 << 10 << "" << "u" << 11;
    QTest::newRow("down") << 3 << 126 << 10 << "" << "d" << 9;
    // The first press reaches 5 and the other two must leave it there.
    QTest::newRow("up stops at Max") << 3 << 5 << 4 << "" << "uuu" << 5;
    QTest::newRow("down stops at Min") << 3 << 5 << 4 << "" << "ddd" << 3;
    QTest::newRow("from a typed value") << 3 << 126 << 10 << "42" << "u" << 43;
    // A text below Min is first brought into the range, as the arrows do on getting the focus.
    QTest::newRow("from a text below Min") << 16 << 75 << 20 << "9" << "u" << 17;
    // Emptying the box leaves the value at 20, so Down gives 19.
    QTest::newRow("from an empty text") << 16 << 75 << 20 << "<" << "d" << 19;
}
// clang-format on

void UpDownTest::arrowKeysInTheBox()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, start);
    QFETCH(QString, typed);
    QFETCH(QString, keys);
    Fixture f(min, max, start);
    QLineEdit* box = f.control.textBox();
    // An empty "typed" column sends no keys and leaves the start value in the box.
    if (typed == QLatin1String("<"))
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        QTest::keyClicks(box, typed);
    // The spy is created after the typing, so that only the arrow keys can satisfy the check for a
    // changed signal.
    QSignalSpy changes(&f.control, &controls::UpDown::changed);
    for (const QChar key : keys)
        QTest::keyClick(box, key == QLatin1Char('u') ? Qt::Key_Up : Qt::Key_Down);
    QTEST(f.control.value(), "value");
    QCOMPARE(f.control.text(), QString::number(f.control.value()));
    QVERIFY(!changes.isEmpty());
    // The box shows the new value selected, ready to be typed over.
    QCOMPARE(box->selectedText(), box->text());
}

enum class Action { ArrowUp, Type07, TypeBelowMin, SetValue, Drag };
} // namespace velmora::test
// The macro has to stand at global scope and after the enum, hence the namespace closed and
// reopened around it. It lets Action be used as a test data column.
Q_DECLARE_METATYPE(velmora::test::Action)
namespace velmora::test {

// clang-format off
void UpDownTest::changeCount_data()
{
    QTest::addColumn<Action>("action");
    // The number of changed signals, which is not the number of value changes: an arrow step from
    // 20 to 21 gives 2, and a text below Min gives 1 although the value stays at 20.
    QTest::addColumn<int>("changes");
    QTest::addColumn<int>("value");
    QTest::newRow("arrow step") << Action::ArrowUp << 2 << 21;
    QTest::newRow("typing 07 for a new position") << Action::Type07 << 3 << 7;
    QTest::newRow("position unchanged") << Action::TypeBelowMin << 1 << 20;
    QTest::newRow("setting Value") << Action::SetValue << 2 << 30;
    QTest::newRow("dragging the thumb") << Action::Drag << 1 << 25;
}
// clang-format on

void UpDownTest::changeCount()
{
    QFETCH(Action, action);
    // With Min at 5, the typed 0 and 3 fall below the range and 7 falls inside it.
    Fixture f(5, 75, 20);
    QSignalSpy changes(&f.control, &controls::UpDown::changed);
    switch (action) {
    case Action::ArrowUp:
        f.control.arrows()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Action::Type07:
        QTest::keyClick(f.control.textBox(), '0'); // below Min: stays "0"
        // Drops what the 0 caused, so that the 3 expected signals all come from the 7.
        changes.clear();
        QTest::keyClick(f.control.textBox(), '7');
        break;
    case Action::TypeBelowMin:
        QTest::keyClicks(f.control.textBox(), QStringLiteral("3"));
        break;
    case Action::SetValue:
        f.control.setValue(30);
        break;
    case Action::Drag:
        // The slider has to be down first, since Qt reports a moved slider only while it is held.
        f.control.arrows()->setSliderDown(true);
        // The scroll bar runs on negated numbers: position -25 stands for the value 25. This is
        // also why its subtracting step raises the value.
        f.control.arrows()->setSliderPosition(-25);
        break;
    }
    QTEST(static_cast<int>(changes.count()), "changes");
    QTEST(f.control.value(), "value");
}

// clang-format off
void UpDownTest::arrowsTakeTheTextOnFocus_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    // The 9 may stand in the box while typing goes on, but is raised to Min once the arrows get
    // the focus.
    QTest::newRow("below Min gives Min") << "9" << 16;
    QTest::newRow("empty keeps the position") << "\b" << 20;
    QTest::newRow("within range") << "33" << 33;
}
// clang-format on

void UpDownTest::arrowsTakeTheTextOnFocus()
{
    QFETCH(QString, typed);
    QFETCH(int, value);
    Fixture f(16, 75, 20);
    QTest::keyClicks(f.control.textBox(), typed);
    // The event is sent straight to the scroll bar, so this test needs no visible or active
    // window.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(f.control.arrows(), &focusIn);
    QCOMPARE(f.control.value(), value);
    QCOMPARE(f.control.text(), QString::number(value));
}

void UpDownTest::textBoxSelectsAllOnFocus()
{
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* control = new controls::UpDown(&window);
    control->move(0, 30);
    control->setValue(42);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // With the focus elsewhere and the selection cleared, a selected 42 can come only from the
    // click below.
    other->setFocus();
    control->textBox()->deselect();
    QTest::mouseClick(control->textBox(), Qt::LeftButton, {}, QPoint(2, 5));
    // A mouse press in a line edit places the cursor and drops the selection, so the control has
    // to select after that. The check polls, which allows for a selection made later in the event
    // loop.
    QTRY_COMPARE(control->textBox()->selectedText(), QStringLiteral("42"));
}

// Unlike setValue, lowering Max past the current value does not throw: 80 is pulled down to 50,
// and the text follows.
void UpDownTest::narrowRangeMovesThePosition()
{
    Fixture f(0, 100, 80);
    f.control.setMaximum(50);
    QCOMPARE(f.control.value(), 50);
    QCOMPARE(f.control.text(), QStringLiteral("50"));
}

// clang-format off
void UpDownTest::width_data()
{
    QTest::addColumn<int>("placed");
    QTest::addColumn<int>("width");
    QTest::newRow("100 twips widened to 200") << 7 << 14;
    // At 15 twips a pixel, 645 twips are 43 pixels, the width a new control already has.
    QTest::newRow("default 645 twips") << 43 << 43;
}
// clang-format on

void UpDownTest::width()
{
    QFETCH(int, placed);
    QFETCH(int, width);
    controls::UpDown control;
    QCOMPARE(control.size(), QSize(43, 19));
    control.resize(placed, 19);
    control.show(); // a hidden widget gets its resize event when shown
    QCOMPARE(control.width(), width);
    // The arrows keep 10 pixels at the right edge and the text box takes the rest: 33 of 43, or 4
    // of 14.
    QCOMPARE(control.textBox()->geometry(), QRect(0, 0, width - 10, 19));
    QCOMPARE(control.arrows()->geometry(), QRect(width - 10, 0, 10, 19));
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::UpDownTest)
#include "up_down_test.moc"
