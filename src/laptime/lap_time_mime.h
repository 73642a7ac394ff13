#pragma once

#include <QtGlobal>

#include <optional>

class QMimeData;

namespace velmora::laptime {

// A row dragged out of the lap time list: its "Pos." number (the record number + 1), as plain
// text and under a type of the program's own, so the season tree can tell it from other drags.
inline constexpr const char* kLapTimeMimeType = "application/x-velmora-lap-time";

QMimeData* makeLapTimeMime(qint32 position);
// The position a lap time drag carries; nullopt for any other drag or a payload that is no number.
std::optional<qint32> readLapTimeMime(const QMimeData* data);

} // namespace velmora::laptime
