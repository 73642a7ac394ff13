/*
 * Finds the computer cars' setup record inside a track file, converts its bytes to the dialog's
 * fields and back, and carries the record between the track and a work file. The position found by
 * the locate functions is what loadCCSetupRecord takes, and saveCCSetupRecord needs that same
 * position, because it locates the record again and compares the two before writing. readCCSetup
 * and writeCCSetup work only on bytes in memory, so the two record functions do the file traffic
 * around them. A record that cannot be placed comes back as nullopt, while bad bytes or values
 * raise a RuntimeError.
 */
#include "track/cc_setup.h"

#include "game/device_region.h"
#include "harnix/bytes.h"
#include "track/track_record_file.h"

#include <QFile>
#include <QIODevice>

#include <limits>

namespace velmora::track {

namespace {

constexpr int kStoredOffset = 151; // wings and gears are stored as value + 151
constexpr int kTyreBase = 52;
constexpr int kUnknownTyreByte = 103;
constexpr qint64 kChecksumSize = 4;

// Offsets within the record.
constexpr qsizetype kFrontWing = 1;
constexpr qsizetype kRearWing = 2;
constexpr qsizetype kFirstGear = 3;
constexpr qsizetype kTyre = 9;
constexpr qsizetype kGrip = 12;
constexpr qsizetype kBrakeBalance = 14;
constexpr qsizetype kAcceleration = 20;
constexpr qsizetype kAirResistance = 22;
constexpr qsizetype kFuel = 27;

const char* const kGearNames[6] = { "1st gear", "2nd gear", "3rd gear", "4th gear", "5th gear", "6th gear" };

harnix::RuntimeError notShowable(const QString& field, int value, int min, int max)
{
    return harnix::RuntimeError(harnix::ErrorCode::InvalidPropertyValue,
        QStringLiteral("Invalid property value: the %1 is %2, outside %3 to %4")
            .arg(field)
            .arg(value)
            .arg(min)
            .arg(max));
}

int checkedLevel(int value, const QString& field, int min, int max)
{
    if (value < min || value > max)
        throw notShowable(field, value, min, max);
    return value;
}

// A wing outside the control's range is adapted, not refused. Byte 176 gives 25, so the maximum
// rises to 25 and the value stays. Byte 151 gives 0, which becomes 1, so saving that reading
// stores 152. The maximum is left as the caller set it unless the wing is too high.
void readWing(int stored, const QString& name, int& value, int& max, QStringList& notes)
{
    const int wing = stored - kStoredOffset;
    if (wing > kWingMax) {
        max = wing;
        notes << QStringLiteral("The %1 wing is set to high, it's %2.\nThe program will show the wing settings but "
                                "please change this to 20 of less.")
                     .arg(name)
                     .arg(wing);
        value = wing;
    } else if (wing < 1) {
        notes << QStringLiteral(
            "The %1 wing is set to low, it's %2.\nThe program will show the wing as it was set to 1.")
                     .arg(name)
                     .arg(wing);
        value = 1;
    } else {
        value = wing;
    }
}

void putByte(QByteArray& record, qsizetype at, int value)
{
    // Checked before the cast, which would otherwise turn 256 into 0 without notice. For a wing or
    // gear the limit means a value of at most 104, since 151 is added first.
    if (value < 0 || value > std::numeric_limits<quint8>::max())
        throw harnix::RuntimeError(harnix::ErrorCode::Overflow);
    record[at] = static_cast<char>(value);
}

} // namespace

std::optional<qint64> ccSetupPosition(qint32 pointer, qint64 fileSize)
{
    // Widened to 64 bits before the addition, so a pointer near the 32-bit limit cannot overflow.
    // In a file of 10000 bytes the last start allowed is 9966, which is pointer 5839.
    const qint64 start = static_cast<qint64>(pointer) + kCCRecordBase;
    const qint64 end = start + kCCSetupSize;
    if (start < 0 || end > fileSize - kChecksumSize)
        return std::nullopt;
    // Both ranges exclude their end, so this is true for starts 4087 to 4119, that is pointers -40
    // to -8. Pointer -7 puts the record at 4120, right behind the pointer, and is accepted.
    if (start < kCCPointerOffset + 4 && end > kCCPointerOffset)
        return std::nullopt;
    return start;
}

std::optional<qint64> locateCCSetup(QByteArrayView track)
{
    if (track.size() < kCCPointerOffset + 4)
        return std::nullopt;
    // fromRawData wraps the four bytes without copying them, which is fine because the array lives
    // only for this expression. The signed cast lets a pointer with its top bit set count
    // backwards from the base.
    const auto pointer
        = static_cast<qint32>(game::readUInt32LE(QByteArray::fromRawData(track.data() + kCCPointerOffset, 4), 0));
    return ccSetupPosition(pointer, track.size());
}

std::optional<qint64> locateCCSetup(QIODevice& track)
{
    const qint64 size = track.size();
    if (size < kCCPointerOffset + 4)
        return std::nullopt;
    const QByteArray bytes = game::readRegion(track, kCCPointerOffset, 4);
    return ccSetupPosition(static_cast<qint32>(game::readUInt32LE(bytes, 0)), size);
}

std::optional<qint64> locateCCSetupInFile(const QString& track)
{
    QFile file(track);
    // Tested before opening, so that a missing file gets its own error code instead of the general
    // one for a failed open.
    if (!QFile::exists(track))
        throw fileError(harnix::ErrorCode::FileNotFound, track);
    if (!file.open(QIODevice::ReadOnly))
        throw harnix::fileError(file);
    return locateCCSetup(file);
}

harnix::RuntimeError ccSetupNotFound()
{
    return harnix::RuntimeError(harnix::ErrorCode::InputPastEndOfFile,
        QStringLiteral("The CC car setup record of this track cannot be found: the place the track file gives "
                       "for it lies outside the file."));
}

const QStringList& tyreCompoundNames()
{
    static const QStringList names { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
        QStringLiteral("Unk") };
    return names;
}

CCSetupReading readCCSetup(QByteArrayView record)
{
    if (record.size() < kCCSetupSize)
        throw harnix::RuntimeError(harnix::ErrorCode::InputPastEndOfFile);
    CCSetupReading reading;
    CCSetup& s = reading.setup;
    readWing(
        harnix::byteAt(record, kFrontWing), QStringLiteral("front"), s.frontWing, reading.frontWingMax, reading.notes);
    readWing(harnix::byteAt(record, kRearWing), QStringLiteral("rear"), s.rearWing, reading.rearWingMax, reading.notes);
    // The range moves up by one with each gear: 3rd gear takes 18 to 77, stored as 169 to 228.
    // Each gear is checked alone, and the order between gears is not looked at.
    for (int g = 0; g < 6; ++g)
        s.gears[g] = checkedLevel(harnix::byteAt(record, kFirstGear + g) - kStoredOffset,
            QString::fromLatin1(kGearNames[g]), kGearMin + g, kGearMax + g);

    // Byte 54 becomes position 2, "C". The upper bound is exclusive, so 56 is refused and does not
    // pass for the "Unk" entry, which has position 4 but its own byte.
    const int tyre = harnix::byteAt(record, kTyre);
    if (tyre == kUnknownTyreByte)
        s.tyre = kUnknownTyrePosition;
    else if (tyre >= kTyreBase && tyre < kTyreBase + kUnknownTyrePosition)
        s.tyre = tyre - kTyreBase;
    else
        throw harnix::RuntimeError(harnix::ErrorCode::InvalidPropertyValue,
            QStringLiteral("Invalid property value: the tyre compound byte is %1, not one of 52 to 55 or 103")
                .arg(tyre));

    s.grip = checkedLevel(harnix::byteAt(record, kGrip), QStringLiteral("track grip"), 0, kLevelMax);
    s.brakeBalance = checkedLevel(harnix::byteAt(record, kBrakeBalance), QStringLiteral("brake balance"), 0, kLevelMax);
    s.acceleration = checkedLevel(harnix::byteAt(record, kAcceleration), QStringLiteral("acceleration"), 0, kLevelMax);
    s.airResistance
        = checkedLevel(harnix::byteAt(record, kAirResistance), QStringLiteral("air resistance"), 0, kLevelMax);
    // Low byte first: DC 05 reads as 1500. The cast makes words from 8000 hex upwards negative, so
    // they fail the range check below.
    const auto fuel = static_cast<qint16>(harnix::byteAt(record, kFuel) | (harnix::byteAt(record, kFuel + 1) << 8));
    s.fuel = checkedLevel(fuel, QStringLiteral("fuel load"), 0, kFuelMax);
    return reading;
}

// Works on a copy of the old record, so bytes without a field pass through unchanged. Apart from
// the tyre position, only storage limits are tested here, not the control ranges; the caller must
// supply values the controls allow.
QByteArray writeCCSetup(QByteArrayView record, const CCSetup& setup)
{
    if (record.size() < kCCSetupSize)
        throw harnix::RuntimeError(harnix::ErrorCode::InputPastEndOfFile);
    QByteArray out = record.first(kCCSetupSize).toByteArray();
    putByte(out, kFrontWing, setup.frontWing + kStoredOffset);
    putByte(out, kRearWing, setup.rearWing + kStoredOffset);
    for (int g = 0; g < 6; ++g)
        putByte(out, kFirstGear + g, setup.gears[g] + kStoredOffset);
    if (setup.tyre == kUnknownTyrePosition)
        putByte(out, kTyre, kUnknownTyreByte);
    else if (setup.tyre >= 0 && setup.tyre < kUnknownTyrePosition)
        putByte(out, kTyre, kTyreBase + setup.tyre);
    else
        throw harnix::RuntimeError(harnix::ErrorCode::InvalidPropertyValue);
    putByte(out, kGrip, setup.grip);
    putByte(out, kBrakeBalance, setup.brakeBalance);
    putByte(out, kAcceleration, setup.acceleration);
    putByte(out, kAirResistance, setup.airResistance);
    // Tested before narrowing, since 40000 would otherwise wrap to -25536.
    if (setup.fuel < std::numeric_limits<qint16>::min() || setup.fuel > std::numeric_limits<qint16>::max())
        throw harnix::RuntimeError(harnix::ErrorCode::Overflow);
    out.replace(kFuel, 2, game::uint16LE(static_cast<quint16>(static_cast<qint16>(setup.fuel))));
    return out;
}

CCSetupReading loadCCSetupRecord(const QString& track, qint64 position, const QString& workFile)
{
    // The fields are read from the work file just written, not from the track, so what is shown is
    // what the work file holds.
    writeWorkFile(workFile, readTrackRecord(track, position, kCCSetupSize));
    return readCCSetup(readWorkFile(workFile, kCCSetupSize));
}

void saveCCSetupRecord(const QString& track, qint64 position, const QString& workFile, const CCSetup& setup)
{
    // The location is checked before the first write, so a track that has changed leaves both the
    // work file and the track untouched.
    const std::optional<qint64> now = locateCCSetupInFile(track);
    if (!now)
        throw ccSetupNotFound();
    // Bytes taken from one place must not be written to another.
    if (*now != position)
        throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess,
            QStringLiteral("The track file has changed since the dialog was opened: its CC car setup record has "
                           "moved. Close the dialog and open it again."));
    // A fresh copy, so the bytes without a field are those the track holds now and not those it
    // held at opening.
    writeWorkFile(workFile, readTrackRecord(track, position, kCCSetupSize));
    // writeCCSetup finishes before the work file is rewritten, so a value it refuses stops the
    // save with the track still unchanged. The track is written last.
    writeWorkFile(workFile, writeCCSetup(readWorkFile(workFile, kCCSetupSize), setup));
    writeTrackRecord(track, position, readWorkFile(workFile, kCCSetupSize));
}

} // namespace velmora::track
