#pragma once

#include <QString>

namespace velmora::track::ui {
class CCSettingsDialog;
}

namespace velmora::app {

class MainWindow;

// "&CC Car Settings..." of the file list's pop-up menu and of the Tools menu, and the toolbar's
// "Setup" button, wired into the main window.
void hookUpCCSettings(MainWindow& window);

// The track file the dialog works on: the selected file list item on the "File Manager" page, the
// slot's track path on "Track Data", "" on any other page.
QString ccSettingsTrack(const MainWindow& window);

// Shows the dialog for `track`, modal to the window, without waiting for it. nullptr when it
// closed itself while loading (the user has been told why).
track::ui::CCSettingsDialog* showCCSettings(MainWindow& window, const QString& track);

} // namespace velmora::app
