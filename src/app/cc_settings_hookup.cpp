/*
 * Opens the car settings dialog for a track taken from the page in front. The pop-up entry and the
 * toolbar button first pass mayOpenFromSelection(); the Tools entry goes straight to
 * showCCSettings(), which loads the dialog before showing it.
 */
#include "app/cc_settings_hookup.h"

#include "app/main_window.h"
#include "season/ui/track_data_page.h"
#include "track/ui/cc_settings_dialog.h"
#include "track/ui/file_manager_pane.h"

#include <QAction>
#include <QTabWidget>

namespace velmora::app {

namespace {

// The pop-up entry and the toolbar button check the page and the file before opening.
bool mayOpenFromSelection(const MainWindow& window)
{
    // The last four characters are compared in lower case, so "TRACK.DAT" passes and "track.jam"
    // does not.
    if (window.pageTabs()->currentIndex() == MainWindow::FileManagerTab)
        return window.fileManagerPane()->selectedKey().right(4).toLower() == QLatin1String(".dat");
    return !window.trackDataPage()->slotData().path.isEmpty();
}

} // namespace

QString ccSettingsTrack(const MainWindow& window)
{
    switch (window.pageTabs()->currentIndex()) {
    case MainWindow::FileManagerTab:
        return window.fileManagerPane()->selectedKey();
    case MainWindow::TrackDataTab:
        return window.trackDataPage()->slotData().path;
    default:
        return {};
    }
}

track::ui::CCSettingsDialog* showCCSettings(MainWindow& window, const QString& track)
{
    AppState& state = window.state();
    auto* dialog = new track::ui::CCSettingsDialog(state.messages, state.workDir(), track, &window);
    // A failed load ends here, before the dialog is opened, so it is deleted directly.
    if (!dialog->load()) {
        delete dialog;
        return nullptr;
    }
    // open() returns at once, so the dialog has to delete itself when it closes. A caller must not
    // use the pointer past that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

void hookUpCCSettings(MainWindow& window)
{
    for (QAction* entry :
        { window.menuEntry(MenuEntry::PopupCCSettings), window.toolbarButton(ToolbarButton::Setup) }) {
        QObject::connect(entry, &QAction::triggered, &window, [&window] {
            if (mayOpenFromSelection(window))
                showCCSettings(window, ccSettingsTrack(window));
        });
    }
    QAction* tools = window.menuEntry(MenuEntry::CCSettings);
    QObject::connect(
        tools, &QAction::triggered, &window, [&window] { showCCSettings(window, ccSettingsTrack(window)); });
}

} // namespace velmora::app
