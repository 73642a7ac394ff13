#include "app/export_hookup.h"
#include "namespaces.h"

#include "app/main_window.h"
#include "game/game_install.h"
#include "workflow/ui/export_dialog.h"

#include <QAction>
#include <QLabel>

namespace velmora::app {

namespace {

ExportDialog* exportDialog(MainWindow& window)
{
    return window.findChild<ExportDialog*>(QString(), Qt::FindDirectChildrenOnly);
}

// The hand-over: what is on screen goes into the working copy first; the dialog does not block
// the main window.
void showExportDialog(MainWindow& window)
{
    window.WriteBack();
    ExportDialog* dialog = exportDialog(window);
    if (dialog == nullptr) {
        AppState& state = window.state();
        dialog = new ExportDialog(state.document, state.game, state.ProgramDir, state.messages, state.file, &window);
        QObject::connect(dialog, &ExportDialog::editionDetected, &window, [&window](int exeVersion) {
            // An unknown gp2.exe leaves the panel as it was; the user has been told.
            if (exeVersion != 0)
                window.statusPanel(2)->setText(editionStatusText(exeVersion));
        });
    }
    dialog->Show();
}

} // namespace

void hookUpExport(MainWindow& window)
{
    for (QAction* entry :
        { window.menuEntry(QStringLiteral("mnuExport")), window.toolbarButton(QStringLiteral("Export")) }) {
        window.gate().set(entry, CommandGate::Connected, true);
        QObject::connect(entry, &QAction::triggered, &window, [&window] { showExportDialog(window); });
    }
}

void unloadExportDialog(MainWindow& window)
{
    delete exportDialog(window);
}

} // namespace velmora::app
