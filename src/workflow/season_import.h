#pragma once

#include "season/profile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace velmora::harnix {
class Messages;
}
namespace velmora::game {
struct GameInstall;
}

namespace velmora::workflow {

// What the import takes from the game: the slots and the kinds of data. The defaults are the
// import dialog's initial boxes.
struct ImportOptions {
    std::array<bool, 16> slots = [] {
        std::array<bool, 16> all {};
        all.fill(true);
        return all;
    }();
    bool trackNames = true; // names, countries, adjectives and the game's slot files as track files
    bool laps = true;
    bool trackLength = true;
    bool wear = true;
    bool points = true;
    bool lapTimes = false; // only with a state file
    bool settings = false;
};

struct ImportResult {
    std::array<bool, 16> occupied {}; // the slots that now hold the game's slot file
    int exeVersion = 0; // as DetectEdition found it
    int slotsRead = 0; // slots that took anything from the game
    // What could not be read (an unrecognised gp2.exe, no state file, a slot file the game lacks):
    // told together in one message after the import.
    QStringList notes;
};

// The status-bar report of a finished import.
QString importReport(const ImportResult& result, const QString& gp2Dir);

// The game's file of slot 1..16: "Circuits/f1ct07.dat" in the game directory, in the case it has on disk.
QString gameCircuitPath(const QString& gp2Dir, int slot);

// What importSeason reads from the game, with the season's new values in the order it writes them.
struct GameSeason {
    ImportResult result;
    QList<season::IniValue> values;
};
// The reading half of importSeason: no season is touched.
GameSeason readGameSeason(game::GameInstall& game, const ImportOptions& options, harnix::Messages& messages);

// Reads the season installed in the game into `workingCopy`: gp2.exe's tables, and with a state
// file its lap records and quick race length. The edition is detected afresh (when it is unknown
// nothing is taken from gp2.exe, names and slot files included, and the result's notes say so).
// Keys the options leave out keep their values. The game's files are only read and closed on
// return; the working copy changes all at once, so on a RuntimeError it is as it was.
ImportResult importSeason(
    game::GameInstall& game, const QString& workingCopy, const ImportOptions& options, harnix::Messages& messages);

} // namespace velmora::workflow
