#pragma once

namespace velmora::app {

class MainWindow;

// The player car setup commands of the Tools menu ("Player Car Setup") and of the file list's
// pop-up menu ("Player Car &Setup"), wired into the main window. They work on the track selected
// in the file manager.
void hookUpSetupCommands(MainWindow& window);

} // namespace velmora::app
