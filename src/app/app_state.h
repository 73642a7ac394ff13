#pragma once

#include "app/session_recovery.h"
#include "game/game_install.h"
#include "harnix/file_tools.h"
#include "harnix/lap_time_store.h"
#include "harnix/program_dir.h"
#include "harnix/registry.h"
#include "harnix/run_folder.h"
#include "season/season_document.h"
#include "track/file_listing.h"

#include <QString>

#include <functional>

namespace velmora::harnix {
class Dialogs;
}
namespace velmora::harnix {
class Messages;
}

namespace velmora::app {

class WelcomeDialog;

// What the main window shares with its pages and dialogs for the whole run. The window owns the
// one instance; nothing reaches it through a global.
struct AppState {
    AppState(harnix::Messages& messagesSeam, harnix::Dialogs& dialogsSeam, const QString& programDirectory)
        : messages(messagesSeam)
        , dialogs(dialogsSeam)
        , file(dialogsSeam)
        , dataDir(harnix::dataDirectory())
        // A killed run's unsaved changes are kept before its folder goes.
        , runFolder(dataDir + QStringLiteral("/File"),
              [this](const QString& folder) { return keepAbandonedChanges(folder, dataDir); })
        // Never the program folder, even when no run folder could be made: it may be installed.
        , document(programDirectory, workDir())
        , programDir(programDirectory)
    {
    }
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // Where this running copy keeps its working files.
    QString workDir() const
    {
        return runFolder.path().isEmpty() ? dataDir + QStringLiteral("/File") : runFolder.path();
    }

    harnix::Messages& messages;
    harnix::Dialogs& dialogs;
    // Runs the first-start welcome; empty: exec(). Tests press its buttons themselves.
    std::function<void(WelcomeDialog&)> showWelcome;
    harnix::FileTools file;
    harnix::Registry registry; // the store named by VELMORA_REGISTRY, else the user's own
    harnix::LapTimeStore lapTime;
    QString dataDir; // the per-user data folder: everything the program writes
    harnix::RunFolder runFolder; // this running copy's working files, below dataDir/File
    UnsavedNote unsavedNote; // in runFolder while the season has unsaved changes
    season::SeasonDocument document;

    QString programDir; // no trailing separator
    game::GameInstall game; // the game directory and the edition of its gp2.exe
    QString& gp2Dir = game.gp2Dir; // "" while no game directory is known
    bool startingUp = false; // true during the load sequence
    bool suppressDriveListing = false;
    QString currentDir; // directory the file manager shows
    QString runGp2Path; // program the "Gp2" button starts
    QString lapTimeFile; // dataDir/Time.lda
    QString helpDir; // programDir/help
    track::FileView fileListView = track::FileView::List;
};

} // namespace velmora::app
