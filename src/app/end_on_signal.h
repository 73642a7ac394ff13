#pragma once

#include <QObject>
#include <QTimer>

namespace velmora::harnix {
class TerminationWatch;
}

namespace velmora::app {

class MainWindow;

// While it lives, the signals `watch` reports (SIGINT, SIGTERM, SIGHUP) end the program as
// File > Exit does, without its questions: unsaved changes are kept in Recovered first
// (keepUnsavedChanges). Each dialog or menu that is open runs an event loop of its own; they are
// closed first, so that the code waiting for them goes on, and the load sequence and a command
// still busy are let finish. `ended` comes once the window has been closed: the event loop may
// end then.
class EndOnSignal : public QObject {
    Q_OBJECT
public:
    EndOnSignal(MainWindow& window, harnix::TerminationWatch& watch);

Q_SIGNALS:
    void ended();

private:
    void begin();
    void tryToEnd();

    MainWindow& m_window;
    QTimer m_retry;
    bool m_ending = false;
    bool m_closing = false;
};

} // namespace velmora::app
