#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

namespace velmora::sample {

// A synthetic GP2 installation: every file has the size and the layout the program reads and
// writes, and none of it comes from the real game. The tests build their installations with it,
// and `velmtool demo` gives newcomers one to try the program on.

struct SampleInstallationOptions {
    int edition = 2; // ExeVersion 1..7: gp2.exe gets that edition's exact size
    bool withStateFile = true; // f1gstate.sav
    bool upperCaseNames = false; // GP2.EXE, F1GSTATE.SAV, CIRCUITS/F1CT01.DAT, GAMEJAMS/...
    int sampleTracks = 0; // custom tracks in tracks/, with the jam files they name
    int picturesPerSize = 0; // large (640 x 480) and small (440 x 330) menu pictures in tracks/
    bool withSeason = true; // Sample Season.vls, written only when no file of that name is there
};

// What was written, as full paths.
struct SampleInstallation {
    QString gp2Exe;
    QString stateFile; // "" without one
    QStringList circuits; // slot 1 first
    QStringList tracks;
    QStringList tracksWithSetup; // the tracks that carry player setups
    QStringList jamFiles;
    QStringList largePictures;
    QStringList smallPictures;
    QString note; // the text file that marks the folder as a sample
    // The sample season, written now or kept as the user left it; "" without one. Not in files():
    // once there it is the user's document.
    QString season;

    QStringList files() const;
};

// Writes the installation into `dir`, creating it when needed; files of the sample already there
// are replaced, but a sample season there is kept (writeSampleSeason). Every target is checked first: one that is
// read-only (RuntimeError 70) or a folder in the way stops the builder before it writes anything. RuntimeError 5 for an
// edition outside 1..7 or a negative count.
SampleInstallation writeSampleInstallation(const QString& dir, const SampleInstallationOptions& options);

// True when `dir` holds the note an earlier writeSampleInstallation left.
bool isSampleInstallation(const QString& dir);

// The season of the sample in `dir`: Sample Season.vls beside its files.
QString sampleSeasonPath(const QString& dir);

// Writes the sample season into the sample in `dir` unless a file of its name is there: slot n
// holds tracks/sampleNN.dat, or circuit n where tracks/ has fewer, with the name, country,
// adjective, laps, length, tyre wear and lap records its info block gives and the menu pictures
// of tracks/ in turn; [Misc] and [Player] hold the settings of the sample's gp2.exe. Returns the
// season's path, or "" when a season cannot hold the folder's paths (a character outside
// Windows-1252, or a path longer than the 254 characters a value reads back). RuntimeError when
// the file cannot be written.
QString writeSampleSeason(const QString& dir);

// The 1994 season the sample's gp2.exe, state file and circuit files carry.
struct SampleCircuit {
    const char* name;
    const char* country;
    const char* adjective; // with the trailing blank the game keeps
    int laps;
    int metres;
    int wear;
    const char* qualifyingRecord;
    const char* raceRecord;
    const char* raceDate;
};
const std::array<SampleCircuit, 16>& sampleCalendar();

// The settings the sample's gp2.exe holds, as the season stores them ([Misc] and [Player]).
struct SampleSetting {
    const char* section;
    const char* key;
    const char* value;
};
const std::array<SampleSetting, 14>& sampleSettings();

inline constexpr int kSampleQuickRace = 5;
inline constexpr qint64 kSampleStateFileSize = 12900;

} // namespace velmora::sample
