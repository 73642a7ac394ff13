#pragma once

#include "harnix/runtime_error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <optional>

class QIODevice;

namespace velmora::track {

// The computer cars' setup of a track file: 30 bytes at V + 4127, where V is the signed 32-bit
// value at byte 4116.
inline constexpr qint64 kCCPointerOffset = 4116;
inline constexpr qint64 kCCRecordBase = 4127;
inline constexpr qsizetype kCCSetupSize = 30;

// Where the record starts in a file of `fileSize` bytes whose pointer reads `pointer`. nullopt
// when its 30 bytes would not lie wholly inside the file and before the checksum (the last four
// bytes, which are renewed after every save), or would cover the pointer itself: a save would
// then move the record it writes.
std::optional<qint64> ccSetupPosition(qint32 pointer, qint64 fileSize);
// The same for a whole track file; nullopt too when it is too short to hold the pointer.
std::optional<qint64> locateCCSetup(QByteArrayView track);
// The same for an open track file; reads the pointer only.
std::optional<qint64> locateCCSetup(QIODevice& track);
// The same for a track file on disk; RuntimeError when it cannot be read.
std::optional<qint64> locateCCSetupInFile(const QString& track);

// The error that says the record cannot be found.
harnix::RuntimeError ccSetupNotFound();

// The entries of the tyre compound list; stored as 52 + position, "Unk" as 103.
const QStringList& tyreCompoundNames();
inline constexpr int kUnknownTyrePosition = 4;

// The fields as the dialog shows them: wings and gears without their stored offset of 151, the
// tyre compound as its list position.
struct CCSetup {
    int frontWing = 0;
    int rearWing = 0;
    std::array<int, 6> gears { 16, 17, 18, 19, 20, 21 };
    int tyre = 0;
    int grip = 0;
    int brakeBalance = 0;
    int acceleration = 0;
    int airResistance = 0;
    int fuel = 0;

    bool operator==(const CCSetup&) const = default;
};

// The ranges of the dialog's controls.
inline constexpr int kWingMax = 20;
inline constexpr int kGearMin = 16; // 1st gear; each further gear one more
inline constexpr int kGearMax = 75;
inline constexpr int kLevelMax = 100; // grip, brake balance, acceleration, air resistance
inline constexpr int kFuelMax = 15000;

// What loading shows: the fields, the wing controls' maxima (raised for a wing set above 20) and
// the wing messages in the order they are shown (front first).
struct CCSetupReading {
    CCSetup setup;
    int frontWingMax = kWingMax;
    int rearWingMax = kWingMax;
    QStringList notes;
};

// Reads the 30 bytes of a record. RuntimeError 380 (the description names the field) for a byte no
// control can show: a tyre compound other than 52..55 and 103, a gear, level or fuel load outside
// its control's range; 62 for fewer than 30 bytes.
CCSetupReading readCCSetup(QByteArrayView record);
// The record with the fields of `setup` stored in it; every other byte stays. RuntimeError 6 for a
// value its byte (or 16 bits) cannot hold, 380 for a tyre position outside the list.
QByteArray writeCCSetup(QByteArrayView record, const CCSetup& setup);

// Opening: copies the record at `position` of the track into the work file and reads the fields
// from the work file.
CCSetupReading loadCCSetupRecord(const QString& track, qint64 position, const QString& workFile);
// Saving: the record is taken from the track again and must still be where it was found at
// opening (RuntimeError 75 when the track now places it elsewhere, ccSetupNotFound() when
// nowhere); the fields go into the work file, and its 30 bytes back to `position`. Nothing
// outside the record changes; the caller renews the checksum.
void saveCCSetupRecord(const QString& track, qint64 position, const QString& workFile, const CCSetup& setup);

} // namespace velmora::track
