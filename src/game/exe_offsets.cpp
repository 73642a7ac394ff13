#include "game/exe_offsets.h"

namespace velmora::game {

namespace {

// Columns are the editions 1..7. OneAsNull, Length and Point sit at fixed distances from Laps in
// every edition; Level and Text follow no rule.
constexpr std::array<qint32, 7> kLaps { 1951848, 1951848, 1951896, 1951900, 1951932, 1951896, 1951960 };
constexpr std::array<qint32, 7> kLevel { 5661256, 5661256, 5661381, 5661631, 5671246, 5661834, 5661502 };
constexpr std::array<qint32, 7> kText { 5682444, 5682445, 5684786, 5685991, 5687337, 5686683, 5686490 };

constexpr bool knownEdition(int exeVersion)
{
    return exeVersion >= 1 && exeVersion <= 7;
}

qint32 column(const std::array<qint32, 7>& row, int exeVersion)
{
    return knownEdition(exeVersion) ? row[static_cast<size_t>(exeVersion - 1)] : 0;
}

qint32 fromLaps(int exeVersion, qint32 distance)
{
    return knownEdition(exeVersion) ? column(kLaps, exeVersion) + distance : 0;
}

} // namespace

qint32 GP2Info::Laps(int ExeVersion)
{
    return column(kLaps, ExeVersion);
}

qint32 GP2Info::OneAsNull(int ExeVersion)
{
    return fromLaps(ExeVersion, -1);
}

qint32 GP2Info::Length(int ExeVersion)
{
    return fromLaps(ExeVersion, 1989);
}

qint32 GP2Info::Point(int ExeVersion)
{
    return fromLaps(ExeVersion, 2213);
}

qint32 GP2Info::Level(int ExeVersion)
{
    return column(kLevel, ExeVersion);
}

qint32 GP2Info::Text(int ExeVersion)
{
    return column(kText, ExeVersion);
}

} // namespace velmora::game
