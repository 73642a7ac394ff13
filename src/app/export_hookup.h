#pragma once

#include "namespaces.h"

namespace velmora::app {

class MainWindow;

// The export to the game (File > Export > "&Data to Gp2...", the toolbar's "Export"), wired into
// the main window.
void hookUpExport(MainWindow& window);

// New unloads the export dialog, so the next one starts with its initial boxes.
void unloadExportDialog(MainWindow& window);

} // namespace velmora::app
