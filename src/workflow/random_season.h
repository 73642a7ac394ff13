#pragma once

#include "season/profile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

namespace velmora::season {
class SeasonDocument;
}

namespace velmora::workflow {

// A whole number from 0 up to, not including, `bound` (bound > 0), every one equally likely.
using RandomPick = std::function<int(int bound)>;

// A generator seeded from the clock once, when it is made; the program keeps one for the run.
RandomPick clockSeededPick();
// The same generator with a fixed seed, for repeatable runs.
RandomPick seededPick(quint32 seed);

inline constexpr int kRandomSeasonMinTracks = 16;

// The 16 tracks of a random season, slot 1 first: while more than 16 remain one is dropped, then
// each slot takes one of those left; every choice is uniform among the files remaining. Empty
// when fewer than 16 files are given. RuntimeError 380 naming the first file whose path a season
// cannot hold (a character outside Windows-1252, more than 254 characters).
QStringList drawSeasonTracks(QStringList files, const RandomPick& pick);

// The adjective a country takes in a slot.
using AdjectiveOf = std::function<QString(const QString& country)>;

// The values of slot n = 1..16 from the n-th file's track information: Adjective, Country, Laps,
// Length, Name, TPath, Ware, QTime and RTime. A file that is not a track, or whose information
// cannot be read, gives its slot none. `programDir` holds Org.lda. RuntimeError 380 naming the
// file and key of a field a season cannot hold.
QList<season::IniValue> randomSlotValues(
    const QStringList& slotFiles, const QString& programDir, const AdjectiveOf& adjectiveOf);

// Writes randomSlotValues into `season` in one write; a slot without values stays as the season has
// it. A failed write is a RuntimeError naming the season, which is then as it was.
void writeRandomSlots(
    const QStringList& slotFiles, const QString& season, const QString& programDir, const AdjectiveOf& adjectiveOf);

// The random season over `trackFiles`: a new untitled working copy filled from 16 of them. False,
// with nothing changed, when fewer than 16 are given.
bool randomSeason(const QStringList& trackFiles, season::SeasonDocument& document, const RandomPick& pick,
    const AdjectiveOf& adjectiveOf);

} // namespace velmora::workflow
