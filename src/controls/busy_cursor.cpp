/*
 * Ties the wait pointer to an object's lifetime and runs commands under it. Both forms of runBusy
 * create the pointer, over the application or one widget, and leave the rest to runUnder.
 */
#include "controls/busy_cursor.h"

#include "harnix/messages.h"

#include <QApplication>
#include <QWidget>

#include <exception>
#include <optional>

namespace velmora::controls {

namespace {

bool runUnder(std::optional<BusyCursor>& busy, harnix::Messages& messages, const QString& source,
    const std::function<void()>& command)
{
    // The failure is held back until the pointer is reset, then thrown again inside runGuarded,
    // which reports it. Without a failure that last step does nothing and succeeds.
    std::exception_ptr failure;
    try {
        command();
    } catch (...) {
        failure = std::current_exception();
    }
    busy.reset();
    return runGuarded(messages, source, [&failure] {
        if (failure)
            std::rethrow_exception(failure);
    });
}

} // namespace

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::BusyCursor(QWidget& widget)
    : m_widget(&widget)
{
    // The widget must outlive this object, whose destructor uses it again.
    m_widget->setCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    if (m_widget)
        m_widget->unsetCursor();
    else
        QApplication::restoreOverrideCursor();
}

bool runBusy(harnix::Messages& messages, const QString& source, const std::function<void()>& command)
{
    std::optional<BusyCursor> busy(std::in_place);
    return runUnder(busy, messages, source, command);
}

bool runBusy(QWidget& widget, harnix::Messages& messages, const QString& source, const std::function<void()>& command)
{
    std::optional<BusyCursor> busy(std::in_place, widget);
    return runUnder(busy, messages, source, command);
}

} // namespace velmora::controls
