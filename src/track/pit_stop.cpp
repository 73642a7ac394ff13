/*
 * Finds, decodes and rewrites the pit-stop record of a track file. The locatePitStop overloads cut
 * the same window from the file's tail and share searchWindow, whose position is then handed to
 * loadPitStopRecord and savePitStopRecord. Those two pass the 52 bytes through a work file, and
 * the kFields table drives both decoding and encoding. A load has to come before a save, because
 * the save takes the bytes that no field covers from the work file.
 */
#include "track/pit_stop.h"

#include "game/device_region.h"
#include "harnix/number_text.h"
#include "track/cc_setup.h"
#include "track/track_record_file.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <limits>

namespace velmora::track {

namespace {

// The position in this table is also the index into PitStopStrategy, so reordering rows changes
// what every stored index means. The offsets leave gaps, such as bytes 2 to 5 and 12 to 21, which
// no field reads or writes. The last field ends at 50 + 2 = 52, the record size.
constexpr std::array<PitStopField, kPitStopFieldCount> kFields { {
    { "updLaps", "laps", 0, 126 },
    { "upd1Stops", "oneStopPercent", 6, 100 },
    { "updStart11", "oneStopStart", 8, 126 },
    { "updRange11", "oneStopWithin", 10, 126 },
    { "upd2Stops", "twoStopsPercent", 22, 100 },
    { "updStart21", "twoStopsFirstStart", 24, 126 },
    { "updRange21", "twoStopsFirstWithin", 26, 126 },
    { "updStart22", "twoStopsSecondStart", 28, 126 },
    { "updRange22", "twoStopsSecondWithin", 30, 126 },
    { "upd3Stops", "threeStopsPercent", 38, 100 },
    { "updStart31", "threeStopsFirstStart", 40, 126 },
    { "updRange31", "threeStopsFirstWithin", 42, 126 },
    { "updStart32", "threeStopsSecondStart", 44, 126 },
    { "updRange32", "threeStopsSecondWithin", 46, 126 },
    { "updStart33", "threeStopsThirdStart", 48, 126 },
    { "updRange33", "threeStopsThirdWithin", 50, 126 },
} };

// The search within the window's bytes, which start at `windowStart` of the file.
PitStopLocation searchWindow(QByteArrayView window, qint64 windowStart)
{
    PitStopLocation location;
    // The first match from the end wins, so of three zero bytes in a row the last two are the
    // pair. A window of 0 or 1 byte starts with a negative index and the loop never runs.
    for (qsizetype i = window.size() - 2; i >= 0; --i) {
        if (window[i] == '\0' && window[i + 1] == '\0') {
            location.zeroPair = windowStart + i;
            break;
        }
    }
    if (location.zeroPair < 0)
        return location;
    // The pair may lie at byte 324 at the earliest, which puts the record at byte 0. The pair's
    // own place stays in the result even when the record is then rejected.
    const qint64 start = location.zeroPair - kPitStopBeforeZeroPair;
    if (start < 0) {
        location.result = PitStopSearch::BeforeFileStart;
        return location;
    }
    // Two half-open ranges overlap when each starts before the other ends: the record's 52 bytes
    // and the pointer's 4. A record that ends exactly at kCCPointerOffset is still accepted.
    if (start < kCCPointerOffset + 4 && start + kPitStopSize > kCCPointerOffset) {
        location.result = PitStopSearch::OverCCPointer;
        return location;
    }
    location.result = PitStopSearch::Found;
    location.position = start;
    return location;
}

qint16 int16At(QByteArrayView record, qsizetype at)
{
    // The bytes are joined unsigned and given their sign last: 0xFE, 0xFF makes 65534, which
    // becomes -2.
    return static_cast<qint16>(static_cast<quint8>(record[at]) | (static_cast<quint8>(record[at + 1]) << 8));
}

} // namespace

qint64 pitStopWindowStart(qint64 fileSize)
{
    // A file shorter than the window is searched from its first byte.
    return std::max<qint64>(0, fileSize - kPitStopWindow);
}

qint64 pitStopWindowEnd(qint64 fileSize)
{
    // For 5000 bytes the window is 1984 to 4984, so 3000 bytes are searched. For 10 bytes the end
    // would be -6; the outer max lifts it to the start, which keeps the length from going
    // negative.
    return std::max(pitStopWindowStart(fileSize), fileSize - kPitStopWindowEndGap);
}

PitStopLocation locatePitStop(QByteArrayView track)
{
    const qint64 start = pitStopWindowStart(track.size());
    const qint64 end = pitStopWindowEnd(track.size());
    // The start goes along so that the positions in the result count from the beginning of the
    // file, not of the slice.
    return searchWindow(track.sliced(start, end - start), start);
}

PitStopLocation locatePitStop(QIODevice& track)
{
    const qint64 size = track.size();
    const qint64 start = pitStopWindowStart(size);
    const qint64 end = pitStopWindowEnd(size);
    return searchWindow(game::readRegion(track, start, end - start), start);
}

PitStopLocation locatePitStopInFile(const QString& track)
{
    QFile file(track);
    // Tested before opening so that a missing file gets its own error code rather than whatever
    // the failed open reports.
    if (!QFile::exists(track))
        throw fileError(harnix::ErrorCode::FileNotFound, track);
    if (!file.open(QIODevice::ReadOnly))
        throw harnix::fileError(file);
    return locatePitStop(file);
}

harnix::RuntimeError pitStopNotFound(PitStopSearch why)
{
    const QString head = QStringLiteral("The pit-stop record of this track cannot be found: ");
    // There is no default, so a compiler can warn when a new PitStopSearch value lacks a text.
    // Found is not expected here and shares the message for NoZeroPair.
    switch (why) {
    case PitStopSearch::BeforeFileStart:
        return harnix::RuntimeError(harnix::ErrorCode::InputPastEndOfFile,
            head + QStringLiteral("it would start before the beginning of the file."));
    case PitStopSearch::OverCCPointer:
        return harnix::RuntimeError(harnix::ErrorCode::InputPastEndOfFile,
            head + QStringLiteral("it would cover the place of the CC car setup record."));
    case PitStopSearch::Found:
    case PitStopSearch::NoZeroPair:
        break;
    }
    return harnix::RuntimeError(harnix::ErrorCode::InputPastEndOfFile,
        head + QStringLiteral("no pair of zero bytes marks it near the end of the file."));
}

const std::array<PitStopField, kPitStopFieldCount>& pitStopFields()
{
    return kFields;
}

int pitStopFieldIndex(const char* control)
{
    for (int i = 0; i < kPitStopFieldCount; ++i) {
        // The spelling must match exactly, letter case included.
        if (std::strcmp(kFields[i].control, control) == 0)
            return i;
    }
    return -1;
}

PitStopStrategy readPitStop(QByteArrayView record)
{
    if (record.size() < kPitStopSize)
        throw harnix::RuntimeError(harnix::ErrorCode::InputPastEndOfFile);
    PitStopStrategy values {};
    for (int i = 0; i < kPitStopFieldCount; ++i) {
        const PitStopField& field = kFields[i];
        const int value = int16At(record, field.offset);
        // The first bad field ends the read, so the caller gets either all sixteen values or none.
        if (value < 0 || value > field.max)
            throw harnix::RuntimeError(harnix::ErrorCode::InvalidPropertyValue,
                QStringLiteral("Invalid property value: %1 at byte %2 of the pit-stop record is %3, outside 0 to %4")
                    .arg(QLatin1String(field.key))
                    .arg(field.offset)
                    .arg(value)
                    .arg(field.max));
        values[i] = value;
    }
    return values;
}

QByteArray writePitStop(QByteArrayView record, const PitStopStrategy& strategy)
{
    if (record.size() < kPitStopSize)
        throw harnix::RuntimeError(harnix::ErrorCode::InputPastEndOfFile);
    // Starting from a copy of the old record is what preserves the bytes between the fields. Input
    // longer than 52 bytes is cut to the record.
    QByteArray out = record.first(kPitStopSize).toByteArray();
    for (int i = 0; i < kPitStopFieldCount; ++i) {
        const int value = strategy[i];
        // The limit here is that of the 16-bit storage, not field.max: 127 laps would be written,
        // while readPitStop refuses to read it back.
        if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
            throw harnix::RuntimeError(harnix::ErrorCode::Overflow);
        out.replace(kFields[i].offset, 2, game::uint16LE(static_cast<quint16>(static_cast<qint16>(value))));
    }
    return out;
}

bool percentagesAllowSave(const QString& changedText, int other, int another)
{
    if (changedText.isEmpty())
        return false;
    // Text without a leading number counts as 0. The comparison is exact: "50" with 30 and 20
    // passes, "33.5" with 33 and 33 gives 99.5 and does not.
    const double number = harnix::leadingNumber(changedText).value_or(0.0);
    return number + other + another == 100.0;
}

PitStopStrategy loadPitStopRecord(const QString& track, qint64 position, const QString& workFile)
{
    writeWorkFile(workFile, readTrackRecord(track, position, kPitStopSize));
    // The values come from the work file, not from the bytes just read, so the caller sees what a
    // later save will start from.
    return readPitStop(readWorkFile(workFile, kPitStopSize));
}

void savePitStopRecord(const QString& track, qint64 position, const QString& workFile, const PitStopStrategy& strategy)
{
    // The new record is built before the work file is written, so a value that overflows throws
    // while the track is still untouched.
    writeWorkFile(workFile, writePitStop(readWorkFile(workFile, kPitStopSize), strategy));
    writeTrackRecord(track, position, readWorkFile(workFile, kPitStopSize));
}

} // namespace velmora::track
