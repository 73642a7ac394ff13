#pragma once

#include <QEvent>
#include <QMainWindow>

#include <cstdio>

#include <unistd.h>

namespace velmora::bench {

// A main window that says "window shown" at its first paint and ends there, as a traced velm does:
// what the benchmarks' plain Qt windows report to the timing of their start.
class FirstPaintWindow final : public QMainWindow {
protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            std::fputs("velm: window shown\n", stderr);
            std::fflush(stderr);
            ::_exit(0);
        }
        return QMainWindow::event(e);
    }
};

} // namespace velmora::bench
