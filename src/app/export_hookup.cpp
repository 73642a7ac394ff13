#include "app/export_hookup.h"
#include "namespaces.h"

#include "app/main_window.h"
#include "game/game_install.h"
#include "workflow/ui/export_dialog.h"

#include <QAction>
#include <QLabel>

namespace velmora::app {

namespace {

frmExport* exportDialog(frmMain& window)
{
    return window.findChild<frmExport*>(QString(), Qt::FindDirectChildrenOnly);
}

// The hand-over: what is on screen goes into the working copy first; the dialog does not block
// the main window.
void showExportDialog(frmMain& window)
{
    window.WriteBack();
    frmExport* dialog = exportDialog(window);
    if (dialog == nullptr) {
        AppState& state = window.state();
        dialog = new frmExport(state.document, state.game, state.ProgramDir, state.messages, state.file, &window);
        QObject::connect(dialog, &frmExport::editionDetected, &window, [&window](int exeVersion) {
            // An unknown gp2.exe leaves the panel as it was; the user has been told.
            if (exeVersion != 0)
                window.statusPanel(2)->setText(editionStatusText(exeVersion));
        });
    }
    dialog->Show();
}

} // namespace

void hookUpExport(frmMain& window)
{
    for (QAction* entry :
        { window.menuEntry(QStringLiteral("mnuExport")), window.toolbarButton(QStringLiteral("Export")) }) {
        window.gate().set(entry, CommandGate::Connected, true);
        QObject::connect(entry, &QAction::triggered, &window, [&window] { showExportDialog(window); });
    }
}

void unloadExportDialog(frmMain& window)
{
    delete exportDialog(window);
}

} // namespace velmora::app
