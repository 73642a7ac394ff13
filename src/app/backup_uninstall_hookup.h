#pragma once

#include "namespaces.h"

namespace velmora::app {

class frmMain;

// The track file commands that pack, check and remove a track, wired into the main window:
// "&Backup Track..." (Tools, the file list's pop-up menu and the toolbar's "Backup"), "&Write
// Checksum" and "&View Checksum..." (pop-up menu) and "&Uninstall Track" (pop-up and Tools).
void hookUpBackupAndUninstall(frmMain& window);

// The commands themselves, for the entries above.
void BackupCommand(frmMain& window);
void WriteChecksumCommand(frmMain& window);
void ViewChecksumCommand(frmMain& window);
void UninstallCommand(frmMain& window);

} // namespace velmora::app
