#pragma once

#include "game/game_state_file.h"
#include "setup/car_setup.h"

#include <QList>
#include <QString>

namespace velmora::setup {

// The 100-byte area of a track file that carries the player's qualifying and race setups.
inline constexpr qint64 kSetupMarkerOffset = 3996;
inline constexpr qint64 kSetupFlagOffset = 3998;
inline constexpr qint64 kQualSetupOffset = 4000;
inline constexpr qint64 kRaceSetupOffset = 4048;
inline constexpr qint64 kSetupAreaSize = 100;
inline constexpr quint16 kSetupMarker = 12345;
// The area must be followed by the file's four checksum bytes, or renewing the checksum would
// overwrite the end of the race record.
inline constexpr qint64 kMinSetupTrackSize = kSetupMarkerOffset + kSetupAreaSize + 4;

qint64 trackSetupOffset(game::RecordKind kind);

// True when the marker reads 12345 and the flag 1. A file too short to hold the area has no setup;
// a file that cannot be opened is a RuntimeError.
bool HasSetup(const QString& trackPath);

// Throws RuntimeError 62 naming the track unless a file of `size` bytes can hold the setup area.
void requireSetupArea(const QString& trackPath, qint64 size);

// The record of one kind, whether or not the flag is set; RuntimeError 62 for a file shorter than
// kMinSetupTrackSize.
CarSetup readTrackSetup(const QString& trackPath, game::RecordKind kind);

// Stores the record as the setup of each kind given, sets the flag and the marker and renews the
// track's checksum, all in one replacement of the file (game::replaceWithChecksum): a failure
// leaves the track as it was. A kind not given keeps its record when the track had a setup
// already, else it gets the editor's new-setup values (editorNewSetup).
// A file shorter than kMinSetupTrackSize is RuntimeError 62 naming it, and stays as it was.
void StoreSetup(const QString& trackPath, const QList<game::RecordKind>& kinds, const CarSetup& setup);
void StoreSetup(const QString& trackPath, game::RecordKind kind, const CarSetup& setup);

// Zeroes the whole area (marker, flag and both records) and renews the checksum in the same
// replacement. A file shorter than kMinSetupTrackSize is RuntimeError 62 and stays as it was.
void RemoveSetup(const QString& trackPath);

} // namespace velmora::setup
