#pragma once

#include "game/game_state_file.h"
#include "setup/car_setup.h"

#include <QByteArray>
#include <QString>

namespace velmora::setup {

// A game setup file (.cs and the like) and the editor's work files laid out like one:
// the record sits at offset 32; the bytes before it and from 80 on are not read.
inline constexpr qint64 kSetupFileRecordOffset = 32;
inline constexpr qint64 kSetupFileMinSize = kSetupFileRecordOffset + CarSetup::Size;

// The record of a setup file's bytes; RuntimeError 62 when there are fewer than 80.
CarSetup setupFromFileBytes(const QByteArray& bytes);

// The record of a setup file on disk; RuntimeError 53 when missing, 62 when shorter than 80 bytes.
CarSetup readSetupFile(const QString& path);

// Writes a work file for the editor: a GP2 setup header and the record, 80 bytes, replacing any
// earlier file only once it is complete.
void writeSetupWorkFile(const QString& path, const CarSetup& setup);

// Copies the 80 bytes that start 32 before a track's record of that kind into a work file, so the
// record lies at offset 32 there. RuntimeError 62 for a track too short to hold the setup area.
void copyTrackRecordToWorkFile(const QString& trackPath, game::RecordKind kind, const QString& workFile);

} // namespace velmora::setup
