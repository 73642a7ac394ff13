#pragma once

#include "setup/car_setup.h"

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace velmora::test {

inline constexpr qsizetype kTrackFixtureSize = 20000;

// What a synthetic track file carries in its setup area (3996..4095).
struct TrackSetups {
    setup::CarSetup qual;
    setup::CarSetup race;
    quint16 marker = 12345;
    quint16 flag = 1;
};

// A synthetic track file of `size` bytes: a fixed pattern with no zero byte and a valid GP2 checksum in the
// last four. Without setups the marker and flag read 0 and the two records keep the pattern; with them the
// area holds the given values (cut off where a short file ends).
QByteArray trackFileBytes(qsizetype size = kTrackFixtureSize, const std::optional<TrackSetups>& setups = std::nullopt);

// A setup whose every byte differs from DefaultCarSetup(); different seeds give different setups.
setup::CarSetup patternSetup(quint8 seed);

} // namespace velmora::test
