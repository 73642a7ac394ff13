#pragma once

#include "harnix/runtime_error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <array>

class QIODevice;

namespace velmora::track {

// The computer cars' pit-stop strategy of a track file: 52 bytes of signed 16-bit values, found
// from the end of the file. The last 3016 bytes but the final 16 are searched backwards for a
// pair of zero bytes; the record starts 324 bytes before the last such pair.
inline constexpr qsizetype kPitStopSize = 52;
inline constexpr qint64 kPitStopWindow = 3016;
inline constexpr qint64 kPitStopWindowEndGap = 16;
inline constexpr qint64 kPitStopBeforeZeroPair = 324;

enum class PitStopSearch {
    Found,
    NoZeroPair, // the window holds no pair of zero bytes
    BeforeFileStart, // the record would start before byte 0
    OverCCPointer, // the record would cover the CC setup's pointer, which a save would then change
};

struct PitStopLocation {
    PitStopSearch result = PitStopSearch::NoZeroPair;
    qint64 zeroPair = -1; // the first byte of the pair, -1 when none
    qint64 position = -1; // the record's first byte when found

    bool found() const { return result == PitStopSearch::Found; }
};

// The window of a file of `fileSize` bytes: [start, end), empty for a file of 17 bytes or fewer.
qint64 pitStopWindowStart(qint64 fileSize);
qint64 pitStopWindowEnd(qint64 fileSize);

// Locates the record in a whole track file.
PitStopLocation locatePitStop(QByteArrayView track);
// The same for an open track file; reads the window only.
PitStopLocation locatePitStop(QIODevice& track);
// The same for a track file on disk; RuntimeError when it cannot be read.
PitStopLocation locatePitStopInFile(const QString& track);

// The error that says the record cannot be found, and why.
harnix::RuntimeError pitStopNotFound(PitStopSearch why);

// The fields of the record in the order the dialog lists them.
struct PitStopField {
    const char* control; // objectName of the dialog's control
    const char* key; // name in velmtool's output
    qsizetype offset;
    int max; // every control starts at 0
};
inline constexpr int kPitStopFieldCount = 16;
const std::array<PitStopField, kPitStopFieldCount>& pitStopFields();

// The values of the fields, in the order of pitStopFields().
using PitStopStrategy = std::array<int, kPitStopFieldCount>;

// Index of a field in pitStopFields(), -1 for an unknown control name.
int pitStopFieldIndex(const char* control);

// Reads the 52 bytes of a record. RuntimeError 380 (the description names the field) for a value
// outside its control's range, 62 for fewer than 52 bytes.
PitStopStrategy readPitStop(QByteArrayView record);
// The record with the values stored at their offsets; every other byte stays. RuntimeError 6 for
// a value 16 bits cannot hold.
QByteArray writePitStop(QByteArrayView record, const PitStopStrategy& strategy);

// The "&Save" rule when one percentage control changes: its text is not empty and its number plus
// the other two percentages is 100.
bool percentagesAllowSave(const QString& changedText, int other, int another);

// Opening: copies the record at `position` of the track into the work file and reads the values
// from the work file.
PitStopStrategy loadPitStopRecord(const QString& track, qint64 position, const QString& workFile);
// Saving: the values go into the work file, and its 52 bytes back to `position`. Nothing outside
// the record changes; the caller renews the checksum.
void savePitStopRecord(const QString& track, qint64 position, const QString& workFile, const PitStopStrategy& strategy);

} // namespace velmora::track
