#pragma once

#include "game/game_state_file.h"

#include <QString>

class QIODevice;

namespace velmora::setup {

inline constexpr qint64 kStateRaceSetupBase = 11250;
inline constexpr qint64 kStateQualSetupBase = 11298;
inline constexpr qint64 kStateSetupSlotStride = 96;

// Where a slot's (1..16) setup of that kind starts in f1gstate.sav; RuntimeError 9 for another slot.
qint64 gameStateSetupOffset(int slot, game::RecordKind kind);

// Puts a track's setup of that kind, or the default setup when the track has none, into the slot's
// record of an open f1gstate.sav: bytes 0-7, 9 and 16-47 only, the others keep the game's values.
// The track is read first, and a state file too short for the record is RuntimeError 62, so a
// failure writes nothing.
void SetupToGameState(QIODevice& stateFile, int slot, game::RecordKind kind, const QString& trackPath);

} // namespace velmora::setup
