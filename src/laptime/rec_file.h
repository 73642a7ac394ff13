#pragma once

#include "game/game_state_file.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

class QIODevice;

namespace velmora::harnix {
class Messages;
}

namespace velmora::laptime {

// A lap record file (.rec): a 32-byte header, then the 2820 bytes the game keeps from offset 649
// of f1gstate.sav, whose first 1408 bytes are the 16 slots' record pairs.
inline constexpr qsizetype kRecHeaderSize = 32;
inline constexpr qsizetype kRecBlockSize = 2820;
inline constexpr qsizetype kRecImageSize = kRecHeaderSize + kRecBlockSize;
// A state file must reach this far to hold the whole block.
inline constexpr qsizetype kStateFileRecBlockEnd = game::kStateFileLapRecordBase + kRecBlockSize;

// Bytes 190, 161, 61, 133, 1 (a GP2 data file of the lap record type), then zeros to 32.
QByteArray recFileHeader();

// The qualifying and race records of one slot as the season keeps them.
struct SlotLapRecords {
    game::LapRecordTexts qual;
    game::LapRecordTexts race;
};
using SeasonLapRecords = std::array<SlotLapRecords, 16>;

// The keys QDriver, QTeam, QTime, QDate and RDriver ... RDate of [Track 1] to [Track 16].
SeasonLapRecords readSeasonLapRecords(const QString& seasonFile);
// Writes them slot by slot in the order QDate, RDate, QDriver, RDriver, QTeam, RTeam, QTime, RTime,
// all in one write of the file: a RuntimeError names the season, which is then as it was.
void writeSeasonLapRecords(const SeasonLapRecords& records, const QString& seasonFile);

// The 2820 bytes from offset 649 of a state file; nullopt when the file is missing or too short
// to hold them. Only reads: a missing state file is never created.
std::optional<QByteArray> readStateFileRecordBlock(const QString& stateFile);

// The file image: header, block, then every non-empty season text written over the block's
// records, so a key the season leaves empty keeps the game's bytes. A bad time or date text is a
// RuntimeError before anything is written anywhere.
QByteArray recFileImage(const QByteArray& block, const SeasonLapRecords& records);

// The 16 record pairs at base 32 of an open lap record file; the header is not checked.
// RuntimeError 62 when the file is too short to hold them all.
SeasonLapRecords readRecFile(QIODevice& file);

struct RecExportResult {
    // False when the game's state file was missing or too short and the block went out as zeros.
    bool stateBlockCopied = false;
};

// Writes the season's lap records to `recPath` over the block from the game directory's
// f1gstate.sav (zeros without one), with the checksum Corvex renews, in one rename. The image is
// written from the start of the file: a longer existing file keeps its tail. The file is replaced
// whole or left as it was: a failed write or checksum is a RuntimeError naming it (so `messages`
// is told nothing).
RecExportResult exportRecFile(
    const QString& seasonFile, const QString& gp2Dir, const QString& recPath, harnix::Messages& messages);

// Reads a lap record file into the season's keys. A file too short for the 16 slots is
// RuntimeError 62, a failed write of the season the RuntimeError naming it; either way the season
// is left untouched.
void importRecFile(const QString& recPath, const QString& seasonFile);

// What the user is told when the export had no state file to copy from.
QString recExportWithoutStateFileText();

} // namespace velmora::laptime
