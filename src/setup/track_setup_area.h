#pragma once

#include "game/game_state_file.h"
#include "namespaces.h"
#include "setup/car_setup.h"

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

qint64 trackSetupOffset(RecordKind kind);

// True when the marker reads 12345 and the flag 1. A file too short to hold the area has no setup;
// a file that cannot be opened is a RuntimeError.
bool HasSetup(const QString& trackPath);

// The record of one kind, whether or not the flag is set; RuntimeError 62 for a file shorter than
// kMinSetupTrackSize.
CarSetup readTrackSetup(const QString& trackPath, RecordKind kind);

// Writes the record, then the flag and the marker. The other kind's record is left as it was when
// the track had a setup already, else it gets the editor's new-setup values (editorNewSetup).
// The caller renews the track file's checksum afterwards (once for one or both kinds).
// A file shorter than kMinSetupTrackSize is RuntimeError 62 and stays as it was.
void StoreSetup(const QString& trackPath, RecordKind kind, const CarSetup& setup);

// Zeroes the whole area (marker, flag and both records). The caller renews the checksum afterwards.
// A file shorter than kMinSetupTrackSize is RuntimeError 62 and stays as it was.
void RemoveSetup(const QString& trackPath);

} // namespace velmora::setup
