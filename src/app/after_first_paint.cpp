/*
 * Runs a piece of work once, at a widget's first event of a given type. Each request makes a
 * FirstEventWatch, a child of the widget that filters its events and does the work before the
 * widget sees the event. runAfterFirstPaint() adds a zero timer to get behind the paint.
 */
#include "app/after_first_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace velmora::app {

namespace {

class FirstEventWatch final : public QObject {
public:
    FirstEventWatch(QWidget& window, QEvent::Type type, std::function<void()> work)
        : QObject(&window)
        , m_window(window)
        , m_type(type)
        , m_work(std::move(work))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && event->type() == m_type) {
            // Removed first, so an event the work itself causes cannot start it again;
            // deleteLater() because this object is still running its own method.
            m_window.removeEventFilter(this);
            deleteLater();
            std::exchange(m_work, nullptr)();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& m_window;
    QEvent::Type m_type;
    std::function<void()> m_work;
};

} // namespace

void onFirstPaint(QWidget& window, std::function<void()> work)
{
    new FirstEventWatch(window, QEvent::Paint, std::move(work));
}

void onFirstShow(QWidget& widget, std::function<void()> work)
{
    new FirstEventWatch(widget, QEvent::Show, std::move(work));
}

void runAfterFirstPaint(QWidget& window, std::function<void()> work)
{
    // After this paint and the children's that follow it in the same pass.
    onFirstPaint(
        window, [&window, work = std::move(work)]() mutable { QTimer::singleShot(0, &window, std::move(work)); });
}

} // namespace velmora::app
