#pragma once

namespace velmora::app {

class MainWindow;

// The track file commands that pack, check and remove a track, wired into the main window:
// "&Backup Track..." (Tools, the file list's pop-up menu and the toolbar's "Backup"), "&Write
// Checksum" and "&View Checksum..." (pop-up menu) and "&Uninstall Track" (pop-up and Tools).
void hookUpBackupAndUninstall(MainWindow& window);

// The commands themselves, for the entries above.
void backupCommand(MainWindow& window);
void writeChecksumCommand(MainWindow& window);
void viewChecksumCommand(MainWindow& window);
void uninstallCommand(MainWindow& window);

} // namespace velmora::app
