#pragma once

#include "game/game_install.h"
#include "harnix/cls_file.h"
#include "harnix/cls_lap_time.h"
#include "harnix/cls_reg.h"
#include "namespaces.h"
#include "season/season_document.h"

#include <QString>

namespace velmora::harnix {
class Dialogs;
}
namespace velmora::harnix {
class Messages;
}

namespace velmora::app {

// What the main window shares with its pages and dialogs for the whole run. The window owns the
// one instance; nothing reaches it through a global.
struct AppState {
    AppState(Messages& messagesSeam, Dialogs& dialogsSeam, const QString& programDir)
        : messages(messagesSeam)
        , dialogs(dialogsSeam)
        , file(dialogsSeam)
        , document(programDir)
        , ProgramDir(programDir)
    {
    }
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    Messages& messages;
    Dialogs& dialogs;
    clsFile file;
    clsReg registry; // the store named by VELMORA_REGISTRY, else the user's own
    clsLapTime lapTime;
    SeasonDocument document;

    QString ProgramDir; // no trailing separator
    GameInstall game; // the game directory and the edition of its gp2.exe
    QString& Gp2Dir = game.gp2Dir; // "" while no game directory is known
    bool StartingUp = false; // true during the load sequence
    bool SuppressDriveListing = false;
    QString CurrentDir; // directory the file manager shows
    QString RunGp2Path; // program the "Gp2" button starts
    QString LapTimeFile; // ProgramDir/Time.lda
    QString HelpDir; // ProgramDir/help
    int FileListView = 3; // 3 list, 4 details, 5 large icons
};

} // namespace velmora::app
