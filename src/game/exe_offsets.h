#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

namespace velmora::game {

// The language editions of gp2.exe: ExeVersion 1..7, told apart by the file's size and, for the
// two English editions of the same size, by a version text inside the file.
struct GameEdition {
    int exeVersion;
    const char* label;
    qint64 exeSize;
};

inline constexpr std::array<GameEdition, 7> kGameEditions { {
    { 1, "American", 5702937 },
    { 2, "UK English", 5702937 },
    { 3, "Dutch", 5705385 },
    { 4, "Italian", 5706553 },
    { 5, "Spanish", 5707881 },
    { 6, "French", 5707369 },
    { 7, "German", 5707113 },
} };

// The American edition carries this text (compared byte for byte, case included) where the UK one
// has something else.
inline constexpr qint64 kUsEnglishMarkerOffset = 5671741;
inline constexpr char kUsEnglishMarker[] = "US English Version 1.0b";
inline constexpr qint64 kUsEnglishMarkerSize = sizeof(kUsEnglishMarker) - 1;

// Byte offsets of the items Velmora reads and patches in gp2.exe. The edition-dependent ones take
// the ExeVersion and give 0 for anything outside 1..7.
class GP2Info {
public:
    static qint32 Laps(int ExeVersion);
    static qint32 OneAsNull(int ExeVersion);
    static qint32 Length(int ExeVersion);
    static qint32 Point(int ExeVersion);
    static qint32 Level(int ExeVersion);
    static qint32 Text(int ExeVersion);

    static qint32 Help() { return 1224468; }
    static qint32 Ware() { return 1280584; }
    static qint32 SaveLapTime() { return 1029529; }
    static qint32 SaveLapTime2() { return 1078954; }
    static qint32 NoPitSpeed() { return 596851; }
    static qint32 UseTeam() { return 678539; }
    static qint32 PQPower() { return 678559; }
    static qint32 PRPower() { return 678552; }
    static qint32 CWeight() { return 1282252; }
    static qint32 PGrip() { return 1282272; }
    static qint32 PWeight() { return 1282248; }
    static qint32 PitSpeed() { return 1280068; }
    static qint32 CCFuel() { return 937730; }
};

} // namespace velmora::game
