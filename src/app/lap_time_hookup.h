#pragma once

class QWidget;

namespace velmora::laptime::ui {
class LapTimePage;
}

namespace velmora::app {

class MainWindow;

// The lap time page in `frame` (fraLapTime), not listed yet: the window makes it when first needed.
laptime::ui::LapTimePage* makeLapTimePage(MainWindow& window, QWidget& frame);

// The lap time database in the main window: the save buttons of the Track Data page's lap
// records, stored times dropped on the season tree, and File > Export/Import of lap record files.
void hookUpLapTimes(MainWindow& window);

// Lists the lap time store on its page (a step of the load sequence): at once when the page is
// made, else as it is made, which the start-up does once the window has been painted.
void loadLapTimeList(MainWindow& window);

} // namespace velmora::app
