// Whether the season on screen differs from the one on disk, and the question before it is left.
#include "app/main_window.h"

#include "app/app_info.h"
#include "app/season_history.h"

#include "harnix/messages.h"
#include "season/season_file.h"
#include "season/ui/track_data_page.h"

#include <QApplication>
#include <QTimer>

#include <QAction>
#include <QEvent>
#include <QMainWindow>
#include <QObject>

namespace velmora::app {

// ---------------------------------------------------------------------------------------------
// Unsaved changes

QList<season::IniValue> MainWindow::onScreenValues() const
{
    QList<season::IniValue> values;
    const int slot = m_state.document.currentSlot;
    if (slot >= 1 && slot <= 16)
        values = trackDataValues(slot, trackDataPage()->slotData());
    values += miscDataValues(miscSettings());
    return values;
}

bool MainWindow::hasUnsavedChanges() const
{
    return m_state.document.hasUnsavedChanges(onScreenValues());
}

void MainWindow::showDocumentTitle()
{
    setWindowTitle(m_state.document.isUntitled() ? untitledTitle() : documentTitle(m_state.document.documentName()));
}

void MainWindow::refreshUnsavedMarker()
{
    const bool changed = hasUnsavedChanges();
    setWindowModified(changed);
    // What the next start recovers should this run be killed.
    m_state.unsavedNote.update(m_state.runFolder.path(), m_state.document, changed);
}

void MainWindow::markSeasonUnchanged()
{
    m_state.document.markUnchanged(onScreenValues());
    if (m_history != nullptr)
        m_history->reset();
    refreshUnsavedMarker();
}

bool MainWindow::askToSaveChanges()
{
    const bool changed = hasUnsavedChanges();
    setWindowModified(changed); // the title agrees with the question
    if (!changed)
        return true;
    const QString name = m_state.document.isUntitled() ? QStringLiteral("Untitled") : m_state.document.documentName();
    const harnix::Messages::Answer answer
        = m_state.messages.question(QStringLiteral("Save changes to ") + name + QLatin1Char('?'),
            harnix::Messages::Buttons::SaveDiscardCancel, harnix::Messages::Icon::Warning);
    switch (answer) {
    case harnix::Messages::Answer::Save:
        return saveDocument();
    case harnix::Messages::Answer::Discard:
        return true;
    default:
        return false;
    }
}

void MainWindow::watchForUnsavedChanges()
{
    // Edits reach the working copy from many places (pages, tree, dialogs); once the command or
    // the input that caused one has been handled, the season is compared again.
    m_markerTimer = new QTimer(this);
    m_markerTimer->setSingleShot(true);
    m_markerTimer->setInterval(0);
    connect(m_markerTimer, &QTimer::timeout, this, [this] {
        recordSeasonChange();
        refreshUnsavedMarker();
    });
    const auto commandDone = [this] {
        endCommandStep();
        m_markerTimer->start();
    };
    for (QAction* action : m_menuEntries)
        connect(action, &QAction::triggered, this, commandDone);
    for (QAction* action : m_toolbarButtons)
        connect(action, &QAction::triggered, this, commandDone);
    qApp->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        noteTyping(watched);
        if (m_markerTimer != nullptr)
            m_markerTimer->start();
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::Drop:
        if (m_markerTimer != nullptr)
            m_markerTimer->start();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace velmora::app
