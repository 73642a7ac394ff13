#include "app/startup_trace.h"

#include "app/after_first_paint.h"

#include <QWidget>

#include <cstdio>

#include <unistd.h>

namespace velmora::app {

void traceStartupIfAsked(QWidget& window)
{
    if (!qEnvironmentVariableIsSet("VELMORA_TRACE_STARTUP"))
        return;
    const bool exitAfter = qgetenv("VELMORA_TRACE_STARTUP") == "exit";
    onFirstPaint(window, [exitAfter] {
        std::fputs("velm: window shown\n", stderr);
        std::fflush(stderr);
        // The first paint may come while the start-up still runs (profile reads let events run),
        // before the event loop that exit() would end: end the process itself.
        if (exitAfter)
            ::_exit(0);
    });
}

} // namespace velmora::app
