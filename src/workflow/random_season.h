#pragma once

#include "namespaces.h"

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
// when fewer than 16 files are given.
QStringList drawSeasonTracks(QStringList files, const RandomPick& pick);

// The adjective a country takes in a slot.
using AdjectiveOf = std::function<QString(const QString& country)>;

// Writes slot n = 1..16 of `season` from the n-th file's track information: Adjective, Country,
// Laps, Length, Name, TPath, Ware, QTime and RTime. A file that is not a track, or whose
// information cannot be read, leaves its slot as the season has it. `programDir` holds Org.lda.
void writeRandomSlots(
    const QStringList& slotFiles, const QString& season, const QString& programDir, const AdjectiveOf& adjectiveOf);

// The random season over `trackFiles`: a new untitled working copy filled from 16 of them. False,
// with nothing changed, when fewer than 16 are given.
bool randomSeason(
    const QStringList& trackFiles, SeasonDocument& document, const RandomPick& pick, const AdjectiveOf& adjectiveOf);

} // namespace velmora::workflow
