#pragma once

#include <QString>
#include <QStringList>

#include "game/dos_settings.h"
#include "game/dos_work_folder.h"
#include "game/restore_point_store.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace velmora::harnix {
class Messages;
}
namespace velmora::harnix {
class FileTools;
}
namespace velmora::game {
struct GameInstall;
class InstallationLock;
}

namespace velmora::workflow {

// The kinds of data the export can take, in the order of the export dialog's boxes.
enum class ExportData {
    Track, // copy the slot's track file into the game
    TrackName, // names, countries and adjectives
    Laps,
    Length,
    Wear,
    Pictures, // menu pictures through gp2hipic.exe
    Points,
    Times, // lap records in the state file
    Settings, // the game settings of the Misc Settings page
    QualSetup,
    RaceSetup,
    Gp2Edit, // run the GP2Edit patch file
};
inline constexpr int kExportDataCount = 12;

// The short name of a kind ("track", "names", ... "gp2edit"): velmtool's --data words and what a
// restore point lists as exported.
QString exportDataName(ExportData data);

// What the user ticked. A kind is taken only when it is both checked and enabled.
struct ExportOptions {
    std::array<bool, 16> slots {}; // slot 1 first
    std::array<bool, kExportDataCount> checked {};
    std::array<bool, kExportDataCount> enabled { true, true, true, true, true, true, true, true, true, true, true,
        true };
    // Where Export.bat goes. "" is the program's own ProgramDir/Bat, emptied first; any other
    // folder is someone's own, so only an Export.bat there is replaced.
    QString batchDir;
    // The copies Export.bat reads stay beside it, in a VELMnnnn folder of batchDir, for a batch that
    // is kept and run later; batchDir must then lie on DOS drive C:. Otherwise they go into a work
    // folder on drive C: that goes with the result.
    bool keepCopiesWithBatch = false;
    // Set when the caller runs Export.bat in DOSBox afterwards: the export then first makes sure
    // DOSBox can run it, and refuses before writing anything when it cannot.
    std::optional<game::DosSettings> runBatchWith;
    // The folder DOSBox mounts as drive C: ("" is the game folder): Export.bat names every file by
    // its DOS path there.
    QString dosDriveFolder;
    // The season's name for the restore point ("" while untitled), and how many restore points are kept.
    QString seasonName;
    game::RestoreLimits restoreLimits;
    // Called before each game file is written, with its path: progress for the caller. A RuntimeError
    // thrown from it stops the export as a failed write would.
    std::function<void(const QString& file)> beforeWrite;

    bool takes(ExportData data) const;
    void check(ExportData data, bool on);
};

// The boxes the export dialog starts with: track, names, laps and lengths of the occupied slots.
ExportOptions initialExportOptions(const std::array<bool, 16>& occupied);

struct ExportResult {
    int exeVersion = 0; // as DetectEdition found it
    QString batchFile; // ProgramDir/Bat/Export.bat (or in batchDir)
    QStringList batchLines; // as written, without line ends
    // What each line does, for messages: "slot 3, the large menu picture /home/me/monaco.bmp".
    QStringList batchLineSubjects;
    // The copies of the batch's files that DOS could not reach where they are ("C:\VELM0001\P0001.BMP"),
    // null when there are none. They go with the last owner (unless kept with the batch): keep it
    // until the batch has run.
    std::shared_ptr<game::DosWorkFolder> workFolder;
    std::map<QString, QString> copiedFrom; // DOS path of a copy -> the user's file
    // The game files Export.bat's programs change (absolute paths): gp2.exe, bitmaps/f1pcsvga.bin.
    QStringList batchChanges;
    // The installation's lock, held until the last owner lets go: keep it until Export.bat has run.
    std::shared_ptr<game::InstallationLock> installationLock;
    bool openBatch = false; // menu pictures or the GP2Edit file were asked for and Export.bat exists
    QStringList copiedTracks; // game slot files that were replaced
    bool exeWritten = false;
    bool stateWritten = false;
    QString restorePointId; // "" when the export changed no game file
    // What was left out or refused on the way (a missing track, a menu picture not found, an
    // unrecognised gp2.exe), in the order it happened: the caller tells them in one message.
    QStringList notes;
    bool missingTrack = false;
};

// The status-bar report of a finished export: what was written and the restore point made.
QString exportReport(const ExportResult& result, const QString& gp2Dir);

// Installs the season in `seasonFile` (the working copy) into the game of `game`. Every value is
// checked and every game file change is staged before the first byte is written, so that a
// refused value (a text block that does not fit, a season value that is not a number, a number
// the game would take only cut to its limits or not at all, a batch line that could carry a
// command) leaves the game and Export.bat as they were. Numbers out of range are refused together,
// each with its slot and track, key, value and the range the game takes. Every target is
// then checked for being writable and for room, and every game file that will change is copied
// into a new restore point; a failure of either stops the export untouched. Then, in this order:
// Export.bat's directory is emptied, read-only is cleared, gp2.exe and f1gstate.sav take their
// changes (the state file's checksum with them), the track files are copied and Export.bat is
// written. A write that fails midway puts back what was already written from the restore point
// and says so. A track file that is missing is noted and left out; a gp2.exe of unknown edition is
// left untouched. Anything else is a RuntimeError for the caller's error box.
ExportResult exportSeason(const QString& seasonFile, const ExportOptions& options, game::GameInstall& game,
    const QString& programDir, harnix::Messages& messages, harnix::FileTools& files);

// The message of a missing track file.
QString missingTrackText(int slot, const QString& path);

} // namespace velmora::workflow
