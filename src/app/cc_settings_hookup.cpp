#include "app/cc_settings_hookup.h"
#include "namespaces.h"

#include "app/main_window.h"
#include "season/ui/track_data_page.h"
#include "track/ui/cc_settings_dialog.h"
#include "track/ui/file_manager_pane.h"

#include <QAction>
#include <QTabWidget>

namespace velmora::app {

namespace {

// The pop-up entry and the toolbar button check the page and the file before opening.
bool mayOpenFromSelection(const frmMain& window)
{
    if (window.tabMain()->currentIndex() == frmMain::FileManagerPage)
        return window.fileManagerPane()->selectedKey().right(4).toLower() == QLatin1String(".dat");
    return !window.fraData()->slotData().path.isEmpty();
}

} // namespace

QString ccSettingsTrack(const frmMain& window)
{
    switch (window.tabMain()->currentIndex()) {
    case frmMain::FileManagerPage:
        return window.fileManagerPane()->selectedKey();
    case frmMain::TrackDataPageIndex:
        return window.fraData()->slotData().path;
    default:
        return {};
    }
}

frmCCSettings* showCCSettings(frmMain& window, const QString& track)
{
    AppState& state = window.state();
    auto* dialog = new frmCCSettings(state.messages, state.ProgramDir, track, &window);
    if (!dialog->load()) {
        delete dialog;
        return nullptr;
    }
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

void hookUpCCSettings(frmMain& window)
{
    CommandGate& gate = window.gate();
    for (QAction* entry :
        { window.menuEntry(QStringLiteral("mnuCCCarSetup")), window.toolbarButton(QStringLiteral("Setup")) }) {
        gate.set(entry, CommandGate::Connected, true);
        QObject::connect(entry, &QAction::triggered, &window, [&window] {
            if (mayOpenFromSelection(window))
                showCCSettings(window, ccSettingsTrack(window));
        });
    }
    QAction* tools = window.menuEntry(QStringLiteral("mnuTrackSettings"));
    gate.set(tools, CommandGate::Connected, true);
    QObject::connect(
        tools, &QAction::triggered, &window, [&window] { showCCSettings(window, ccSettingsTrack(window)); });
}

} // namespace velmora::app
