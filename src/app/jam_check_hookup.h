#pragma once

namespace velmora::track::ui {
class JamCheckDialog;
}

namespace velmora::app {

class MainWindow;

// Jam Check from its four places: the file list's pop-up "&Jam Check...", Tools "&Jam Check...",
// the toolbar's "JamCheck" and the Track Data page's "&Jam Check" button.
void hookUpJamCheck(MainWindow& window);

// The opening step they share: the selected track on the File Manager page, the slot's track on
// the Track Data page, nothing elsewhere. The dialog is shown modal to the window and deletes
// itself when closed; nullptr when there was no track or its jam list could not be read (which
// the standard error box reports).
track::ui::JamCheckDialog* openJamCheck(MainWindow& window);

} // namespace velmora::app
