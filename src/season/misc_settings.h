#pragma once

#include <QString>

namespace velmora::season {

// The Misc Settings page's values: the [Misc] and [Player] keys of a season. Defaults are the
// page's initial values.
struct MiscSettings {
    int year = 1994; // [Misc] Year, 1900-2099
    int quick = 5; // [Misc] Quick, 1-100 (percent)
    int cWeight = 1313; // [Misc] CWeight, 401-4000
    bool zeroAsOne = false; // [Misc] 0as1
    bool saveLap = false; // [Misc] SaveLap
    int rPower = 780; // [Player] RPower, 0-1579
    int qPower = 790; // [Player] QPower, 0-1579
    int grip = 198; // [Player] Grip, 0-1000
    int pitSpeed = 50; // [Player] Speed, 1-201 (mph)
    bool noSpeedLimit = false; // [Player] NoSpeed
    int weight = 1313; // [Player] Weight, 401-4000
    bool useTeamPower = false; // [Player] UseTeam
    bool ccFuel = false; // [Misc] CCFuel
    QString aids = QStringLiteral("11111110111111011111101001110100001"); // [Misc] Aids, 35 x "0"/"1"

    bool operator==(const MiscSettings&) const = default;
};

// The game's own driving-aid setting, seven per level from Rookie to Ace.
inline QString defaultAidsString()
{
    return QStringLiteral("11111110111111011111101001110100001");
}

// The range each number of the page can show, in the page's order: player car, then global.
struct MiscNumber {
    int MiscSettings::*value;
    int min;
    int max;
};
inline constexpr MiscNumber kMiscNumbers[] = {
    { &MiscSettings::rPower, 0, 1579 },
    { &MiscSettings::qPower, 0, 1579 },
    { &MiscSettings::weight, 401, 4000 },
    { &MiscSettings::grip, 0, 1000 },
    { &MiscSettings::pitSpeed, 1, 201 },
    { &MiscSettings::cWeight, 401, 4000 },
    { &MiscSettings::quick, 1, 100 },
    { &MiscSettings::year, 1900, 2099 },
};

// The 35 aids shown once `aids` is put over `shown`: "" changes nothing, a short text turns the
// rest off, and anything but "1" is off.
QString aidsShownAfter(const QString& shown, const QString& aids);
// What the page shows once `settings` is put on it over `shown`: a number outside its range
// keeps the one shown, the boxes take theirs, the aids as aidsShownAfter.
MiscSettings shownAfter(const MiscSettings& shown, const MiscSettings& settings);

} // namespace velmora::season
