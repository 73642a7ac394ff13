/*
 * Checks BusyCursor, which shows the wait pointer over the application or one widget for as long
 * as it lives, and runBusy, which runs a command under it and turns an exception into an error
 * box. pointerNow reads both places at once, so a test sees that the one changed and the other did
 * not. The runBusy test samples the pointer inside the command and again while the box is shown.
 * The override pointer belongs to the whole application, so each test ends by checking that none
 * is left.
 */
#include "controls/busy_cursor.h"
#include "harnix/runtime_error.h"

#include "support/qt_test_group/qt_test_group.h"
#include "support/recording_messages.h"

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QWidget>

#include <new>
#include <optional>
#include <stdexcept>

namespace velmora::test {

namespace {

// Where the hourglass is at one moment: over the application, over the widget, or nowhere.
struct Pointer {
    bool application = false;
    bool widget = false;
};

Pointer pointerNow(const QWidget& widget)
{
    // The pointer is null when no override is set. The shape is compared as well, since an
    // override of another kind is not the hourglass.
    const QCursor* override = QApplication::overrideCursor();
    return { override != nullptr && override->shape() == Qt::WaitCursor, widget.cursor().shape() == Qt::WaitCursor };
}

} // namespace

// How the command ends.
enum class Failure { None, Runtime, OutOfMemory, Standard };

} // namespace velmora::test

// The macro specialises a Qt template and has to stand at global scope, hence the namespace closed
// and reopened around it. It must come before Failure is used as a test column.
Q_DECLARE_METATYPE(velmora::test::Failure)

namespace velmora::test {

class BusyCursorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void overTheApplicationWhileItLives();
    void anEarlierPointerComesBack();
    void overOneWidgetOnly();
    void runBusy_data();
    void runBusy();
};

void BusyCursorTest::overTheApplicationWhileItLives()
{
    QWidget widget;
    {
        const controls::BusyCursor busy;
        QVERIFY(pointerNow(widget).application);
        QVERIFY(!pointerNow(widget).widget);
    }
    QVERIFY(QApplication::overrideCursor() == nullptr);

    // Also when the scope ends with an exception.
    try {
        // Unwinding destroys this object before the handler is entered, so the pointer is already
        // back when the catch block runs.
        const controls::BusyCursor busy;
        throw harnix::RuntimeError(harnix::ErrorCode::FileNotFound);
    } catch (const harnix::RuntimeError&) {
    }
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void BusyCursorTest::anEarlierPointerComesBack()
{
    // Qt keeps override pointers on a stack. BusyCursor must take off just the one it put on, or
    // this cross would be lost or the hourglass would stay.
    QApplication::setOverrideCursor(Qt::CrossCursor);
    {
        const controls::BusyCursor busy;
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QVERIFY(QApplication::overrideCursor() != nullptr);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    // Takes off the test's own cross, so the following tests start with an empty stack.
    QApplication::restoreOverrideCursor();
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void BusyCursorTest::overOneWidgetOnly()
{
    QWidget widget;
    {
        const controls::BusyCursor busy(widget);
        QVERIFY(pointerNow(widget).widget);
        QVERIFY(!pointerNow(widget).application);
    }
    QVERIFY(!pointerNow(widget).widget);
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void BusyCursorTest::runBusy_data()
{
    QTest::addColumn<bool>("overWidget");
    QTest::addColumn<Failure>("failure");
    // The number the error box must show: the harnix error brings its own, 62 here, while
    // bad_alloc becomes 7 and another standard exception 5.
    QTest::addColumn<int>("error"); // 0: the command succeeds

    for (const bool overWidget : { false, true }) {
        const char* where = overWidget ? "widget" : "application";
        QTest::addRow("%s, success", where) << overWidget << Failure::None << 0;
        QTest::addRow("%s, run-time error", where) << overWidget << Failure::Runtime << 62;
        QTest::addRow("%s, out of memory", where) << overWidget << Failure::OutOfMemory << 7;
        QTest::addRow("%s, other exception", where) << overWidget << Failure::Standard << 5;
    }
}

void BusyCursorTest::runBusy()
{
    QFETCH(bool, overWidget);
    QFETCH(Failure, failure);
    QFETCH(int, error);

    QWidget widget;
    RecordingMessages messages;
    // Both stay empty until their moment comes, so has_value() also proves that the command ran
    // and that the box was shown.
    std::optional<Pointer> atCommand;
    std::optional<Pointer> atErrorBox;
    messages.onShow = [&](const RecordingMessages::Shown&) { atErrorBox = pointerNow(widget); };
    const auto command = [&] {
        // Sampled first, because three of the four cases leave by an exception.
        atCommand = pointerNow(widget);
        switch (failure) {
        case Failure::None:
            return;
        case Failure::Runtime:
            throw harnix::RuntimeError(harnix::ErrorCode::InputPastEndOfFile);
        case Failure::OutOfMemory:
            throw std::bad_alloc();
        case Failure::Standard:
            throw std::runtime_error("broken");
        }
    };
    const QString source = QStringLiteral("cmdBusy_Click()");
    const bool done = overWidget ? velmora::controls::runBusy(widget, messages, source, command)
                                 : velmora::controls::runBusy(messages, source, command);

    // True only when the command returned normally. An exception must not get out of runBusy; it
    // would end the test before this line.
    QCOMPARE(done, error == 0);
    QVERIFY(atCommand.has_value());
    QCOMPARE(atCommand->application, !overWidget);
    QCOMPARE(atCommand->widget, overWidget);
    if (error == 0) {
        QVERIFY(messages.shown.isEmpty());
    } else {
        QCOMPARE(messages.shown.size(), 1);
        // The line break after the number matters: without it, an expected 5 would also accept 53.
        QVERIFY2(messages.shown.first().text.startsWith(QStringLiteral("Error Nr: %1\n").arg(error)),
            qPrintable(messages.shown.first().text));
        QVERIFY(messages.shown.first().text.endsWith(QLatin1String("Error Source: cmdBusy_Click()")));
        // The error box comes with the normal pointer.
        QVERIFY(atErrorBox.has_value());
        QVERIFY(!atErrorBox->application);
        QVERIFY(!atErrorBox->widget);
    }
    // Whatever the outcome, both places must be back to normal once runBusy has returned.
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(!pointerNow(widget).widget);
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::BusyCursorTest)
#include "busy_cursor_test.moc"
