#include "app/startup_trace.h"
#include "namespaces.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>

#include <unistd.h>

namespace velmora::app {

namespace {

class FirstPaint final : public QObject {
public:
    FirstPaint(QWidget& window, bool exitAfter)
        : QObject(&window)
        , m_exit(exitAfter)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_told) {
            m_told = true;
            std::fputs("velm: window shown\n", stderr);
            std::fflush(stderr);
            // The first paint may come while the start-up still runs (profile reads let events
            // run), before the event loop that exit() would end: end the process itself.
            if (m_exit)
                ::_exit(0);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_exit;
    bool m_told = false;
};

} // namespace

void traceStartupIfAsked(QWidget& window)
{
    if (!qEnvironmentVariableIsSet("VELMORA_TRACE_STARTUP"))
        return;
    new FirstPaint(window, qgetenv("VELMORA_TRACE_STARTUP") == "exit");
}

} // namespace velmora::app
