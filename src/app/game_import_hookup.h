#pragma once

#include "namespaces.h"

namespace velmora::app {

class frmMain;

// The import from the game (File > Import > "Data &from Gp2...", the toolbar's "Import") and the
// Misc page's game transfers ("&Export", "&Import"), wired into the main window.
void hookUpGameImport(frmMain& window);

// New unloads the import dialog, so the next one starts with its initial boxes.
void unloadImportDialog(frmMain& window);

} // namespace velmora::app
