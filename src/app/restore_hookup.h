#pragma once

namespace velmora::app {

class MainWindow;

// File > "Restore Game Files...": the restore points of the current GP2 folder, and putting one back.
void hookUpRestore(MainWindow& window);

} // namespace velmora::app
