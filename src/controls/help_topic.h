#pragma once

#include <optional>

class QWidget;

namespace velmora::controls {

// The help page a window, page or dialog stands for. Each window names its own topic when it is
// made; the help window maps topics to pages, and F1 shows the page of the nearest widget on the
// way up that has one.
enum class HelpTopic {
    MainWindow,
    SeasonTree,
    FileManager,
    TrackData,
    MenuPictures,
    MiscSettings,
    LapTimes,
    FileListMenu,
    HelpWindow,
    About,
    AddTime,
    CCSettings,
    DosRun,
    DosSettings,
    Export,
    Gp2Edit,
    Import,
    JamCheck,
    PointEditor,
    Backup,
    ResetRecords,
    Restore,
    SetupEditor,
};

void setHelpTopic(QWidget& widget, HelpTopic topic);
std::optional<HelpTopic> helpTopicOf(const QWidget& widget);

} // namespace velmora::controls
