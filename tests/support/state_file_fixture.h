#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace velmora::test {

// A plausible size for a synthetic f1gstate.sav: past the last slot's setup records (12786).
inline constexpr qsizetype kStateFileFixtureSize = 12900;

// A synthetic f1gstate.sav: every byte before the checksum follows a fixed pattern with no zero byte, so a
// whole-file comparison shows any byte that changed; the quick race byte (647) reads `quickRace`; the last
// four bytes carry a valid GP2 checksum. Smaller sizes make truncated files of the same pattern.
QByteArray stateFileBytes(qsizetype size = kStateFileFixtureSize, quint8 quickRace = 5);

// The byte the pattern puts at `offset`.
quint8 stateFilePatternByte(qsizetype offset);

} // namespace velmora::test
