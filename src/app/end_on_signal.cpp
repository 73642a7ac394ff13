#include "app/end_on_signal.h"

#include "app/main_window.h"
#include "app/session_recovery.h"
#include "harnix/termination_watch.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>

namespace velmora::app {

namespace {

// Often enough that a closed dialog's caller is followed closely, seldom enough to cost nothing.
constexpr int kRetryMilliseconds = 20;

// Closes the innermost open menu or dialog; false when there is none.
bool closeInnermostLoop()
{
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return true;
    }
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    if (modal == nullptr)
        return false;
    modal->close();
    // A message box without an escape button refuses to close; rejected, it answers Cancel.
    if (modal != nullptr && modal->isVisible()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal.data()))
            dialog->reject();
    }
    return true;
}

} // namespace

EndOnSignal::EndOnSignal(MainWindow& window, harnix::TerminationWatch& watch)
    : m_window(window)
{
    m_retry.setInterval(kRetryMilliseconds);
    connect(&m_retry, &QTimer::timeout, this, &EndOnSignal::tryToEnd);
    connect(&watch, &harnix::TerminationWatch::requested, this, &EndOnSignal::begin);
}

void EndOnSignal::begin()
{
    if (m_ending)
        return; // a second signal changes nothing: the first one is being followed
    m_ending = true;
    m_retry.start();
    tryToEnd();
}

void EndOnSignal::tryToEnd()
{
    if (closeInnermostLoop() || m_closing)
        return;
    // Not inside a command: the load sequence, a loop a command waits in (a drag, a DOS run) or a
    // busy command that lets events through would go on over a closed window.
    if (m_window.state().startingUp || QThread::currentThread()->loopLevel() > 1
        || QGuiApplication::overrideCursor() != nullptr)
        return;
    m_closing = true;
    keepUnsavedChanges(m_window);
    m_window.close();
    m_retry.stop();
    Q_EMIT ended();
}

} // namespace velmora::app
