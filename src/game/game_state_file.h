#pragma once

#include <QString>
#include <QtGlobal>

class QIODevice;

namespace velmora::game {

// Which of a slot's two records: the qualifying one or the race one.
enum class RecordKind { Qual, Race };

// The four season texts of a lap record.
struct LapRecordTexts {
    QString driver;
    QString team;
    QString time;
    QString date;
};

inline constexpr qint64 kQuickRaceOffset = 647;
inline constexpr qint64 kStateFileLapRecordBase = 649;
inline constexpr qint64 kLapRecordFileBase = 32;
inline constexpr qint64 kLapRecordSize = 44;
inline constexpr qint64 kLapRecordPairSize = 88;

// Where a slot's (1..16) record starts in a lap record area at `base`; RuntimeError 9 for another slot.
qint64 lapRecordOffset(qint64 base, int slot, RecordKind kind);

// The quick race byte of an open f1gstate.sav as decimal text; RuntimeError 62 when the file is shorter.
QString ReadQuickRace(QIODevice& stateFile);

// Stores a quick race length. An empty text leaves the byte alone; a text that is not a number is
// RuntimeError 13 and nothing is written. The game plays 1..100 percent, so any number is rounded
// (halves to even) into 1..100 rather than stored as a length the game does not offer.
void WriteQuickRace(QIODevice& stateFile, const QString& text);

// Reads one 44-byte record; RuntimeError 62 when the file does not hold all of it.
LapRecordTexts ReadLapRecord(QIODevice& file, qint64 base, int slot, RecordKind kind);

// Writes the non-empty texts into one 44-byte record, leaving its bytes 23 and 36-37 and the fields of
// empty texts as they were. Every text is checked before the first byte is written: a bad time or date
// (RuntimeError 13 or 6) or a file that does not hold the whole record (62) writes nothing.
void WriteLapRecord(QIODevice& file, qint64 base, int slot, RecordKind kind, const LapRecordTexts& texts);

} // namespace velmora::game
