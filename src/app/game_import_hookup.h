#pragma once

#include "namespaces.h"

namespace velmora::app {

class MainWindow;

// The import from the game (File > Import > "Data &from Gp2...", the toolbar's "Import") and the
// Misc page's game transfers ("&Export", "&Import"), wired into the main window.
void hookUpGameImport(MainWindow& window);

// New unloads the import dialog, so the next one starts with its initial boxes.
void unloadImportDialog(MainWindow& window);

} // namespace velmora::app
