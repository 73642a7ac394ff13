// Undo and redo of the season's changes: the history's steps, how they are named and shown.
#include "app/main_window.h"

#include "app/season_history.h"
#include "harnix/messages.h"
#include "season/profile.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QRegularExpression>
#include <QUndoStack>
#include <QWidget>
#include <optional>

namespace velmora::app {

namespace {

// A command's caption as a step's name: "&Random Season" -> "Random Season"; a toolbar button's
// tooltip ("Move track down one level").
QString stepName(const QAction& action)
{
    QString text = action.toolTip().isEmpty() || action.toolTip() == action.text() ? action.text() : action.toolTip();
    static const QRegularExpression mnemonicMark(QStringLiteral("&(?!&)"));
    text.remove(mnemonicMark);
    text.remove(QStringLiteral("..."));
    return text.trimmed();
}

// Typing into one of these is one step per field.
bool takesTyping(const QWidget* widget)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return qobject_cast<const QLineEdit*>(widget) != nullptr || qobject_cast<const QAbstractSpinBox*>(widget) != nullptr
        || qobject_cast<const QTextEdit*>(widget) != nullptr || qobject_cast<const QPlainTextEdit*>(widget) != nullptr;
}

} // namespace

void MainWindow::buildHistory()
{
    m_history = new SeasonHistory(
        [this]() -> std::optional<SeasonHistory::Look> {
            std::optional<QByteArray> image = m_state.document.workingImage();
            if (!image)
                return std::nullopt;
            return SeasonHistory::Look { *std::move(image), onScreenValues(), m_state.document.identity() };
        },
        [this](const SeasonHistory::State& state) {
            if (state.identity != m_state.document.identity()) {
                m_state.document.takeIdentity(state.identity);
                showDocumentTitle();
            }
            m_state.document.writeWorkingCopy(state.image);
            // The tree, the slot on screen and the Misc page read the working copy again.
            LoadSeason();
        },
        this);

    QAction* undo = menuEntry(MenuEntry::Undo);
    QAction* redo = menuEntry(MenuEntry::Redo);
    undo->setShortcuts(QKeySequence::Undo);
    redo->setShortcuts(QKeySequence::Redo);
    QUndoStack& stack = m_history->stack();
    const auto showTexts = [undo, redo, &stack] {
        undo->setEnabled(stack.canUndo());
        redo->setEnabled(stack.canRedo());
        undo->setText(stack.canUndo() ? QStringLiteral("&Undo ") + stack.undoText() : QStringLiteral("&Undo"));
        redo->setText(stack.canRedo() ? QStringLiteral("&Redo ") + stack.redoText() : QStringLiteral("&Redo"));
    };
    connect(&stack, &QUndoStack::indexChanged, this, showTexts);
    connect(&stack, &QUndoStack::cleanChanged, this, showTexts);
    showTexts();
    connect(undo, &QAction::triggered, this, &MainWindow::undoSeasonChange);
    connect(redo, &QAction::triggered, this, &MainWindow::redoSeasonChange);
}

void MainWindow::nameCommandSteps()
{
    // Connected before the commands' own handlers: a look at the season while a command runs (reading
    // the season lets queued events run) must not take its half-done change for a step.
    const auto begin = [this](QAction* action, bool named) {
        connect(action, &QAction::triggered, this, [this, action, named] {
            ++m_commandDepth;
            m_pendingStep = named ? stepName(*action) : QString();
        });
    };
    for (QAction* action : m_menuEntries)
        begin(action, action != menuEntry(MenuEntry::Undo) && action != menuEntry(MenuEntry::Redo));
    for (QAction* action : m_toolbarButtons)
        begin(action, true);
}

void MainWindow::endCommandStep()
{
    if (m_commandDepth > 0)
        --m_commandDepth;
}

void MainWindow::recordSeasonChange()
{
    // A dialog still open may change more: its command is one step once it closes.
    if (m_history == nullptr || m_commandDepth > 0 || QApplication::activeModalWidget() != nullptr)
        return;
    // A command that reads the season lets events run in between: it is looked at once it is done.
    if (season::profileAccessRunsEvents()) {
        m_markerTimer->start();
        return;
    }
    m_history->record(std::exchange(m_pendingStep, QString()), std::exchange(m_pendingTyping, QString()));
}

void MainWindow::noteTyping(QObject* watched)
{
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || watched != focus || !takesTyping(focus))
        return;
    m_pendingTyping = QStringLiteral("%1/%2").arg(m_state.document.currentSlot).arg(focus->objectName());
}

void MainWindow::undoSeasonChange()
{
    runGuarded(m_state.messages, QStringLiteral("mnuUndo_Click()"), [this] { m_history->undo(); });
    refreshUnsavedMarker();
}

void MainWindow::redoSeasonChange()
{
    runGuarded(m_state.messages, QStringLiteral("mnuRedo_Click()"), [this] { m_history->redo(); });
    refreshUnsavedMarker();
}

} // namespace velmora::app
