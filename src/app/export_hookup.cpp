/*
 * Opens the export dialog from the menu entry and the toolbar button, both wired to one command
 * object. The dialog is built on the first request and kept; each request writes the screen back,
 * hands the dialog the current registry settings and shows it. Its signals bring the report and
 * the detected edition back to the main window.
 */
#include "app/export_hookup.h"

#include "app/main_window.h"
#include "game/dos_settings.h"
#include "game/game_install.h"
#include "harnix/messages.h"
#include "workflow/ui/export_dialog.h"

#include <QAction>
#include <QLabel>

namespace velmora::app {

ExportCommand::ExportCommand(MainWindow& window)
    : QObject(&window)
    , m_window(window)
{
}

void ExportCommand::showDialog()
{
    m_window.writeBack();
    if (m_dialog == nullptr) {
        AppState& state = m_window.state();
        m_dialog = new workflow::ui::ExportDialog(
            state.document, state.game, state.programDir, state.messages, state.file, &m_window);
        // Connected once, together with the dialog's creation: connecting on each request would
        // show a report several times.
        connect(m_dialog, &workflow::ui::ExportDialog::exported, this,
            [this](const QString& report) { m_window.showReport(report); });
        connect(m_dialog, &workflow::ui::ExportDialog::editionDetected, this, [this](int exeVersion) {
            // An unknown gp2.exe leaves the panel as it was; the user has been told.
            if (exeVersion != 0)
                m_window.statusPanel(2)->setText(game::editionStatusText(exeVersion));
        });
    }
    // The settings as they are now: Edit > DOS Settings may have changed them since.
    AppState& state = m_window.state();
    runGuarded(state.messages, QStringLiteral("ShowExport()"), [this, &state] {
        m_dialog->setRestoreLimits(game::RestoreLimits::fromRegistry(state.registry));
        m_dialog->setDosSettings(game::readDosSettings(state.registry));
    });
    m_dialog->showForExport();
}

void ExportCommand::unloadDialog()
{
    // Deleting clears the QPointer, so the next showDialog builds and connects a new dialog; while
    // it is null, this does nothing.
    delete m_dialog;
}

ExportCommand* hookUpExport(MainWindow& window)
{
    auto* command = new ExportCommand(window);
    for (QAction* entry : { window.menuEntry(MenuEntry::ExportData), window.toolbarButton(ToolbarButton::Export) })
        QObject::connect(entry, &QAction::triggered, command, &ExportCommand::showDialog);
    return command;
}

} // namespace velmora::app
