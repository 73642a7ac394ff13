#pragma once

namespace velmora::laptime::ui {
class LapTimePage;
}

namespace velmora::app {

class MainWindow;

// The lap time database in the main window: its page in fraLapTime (returned), the save buttons
// of the Track Data page's lap records, stored times dropped on the season tree, and
// File > Export/Import of lap record files.
laptime::ui::LapTimePage* hookUpLapTimes(MainWindow& window);

// Lists the lap time store on its page (a step of the load sequence).
void loadLapTimeList(MainWindow& window);

} // namespace velmora::app
