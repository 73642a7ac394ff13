/*
 * Checks how the 30-byte CC setup record is read, written and located, first in memory and then
 * inside track files. The early tests change single bytes of one sample record and compare the
 * decoded values, notes or error numbers. The locating test builds whole tracks from a plan and
 * expects the position arithmetic, the byte array search and the device search to agree. The file
 * tests load a record into a work file and save it back, then compare the whole track to show what
 * changed.
 */
#include "track/cc_setup.h"

#include "support/cc_track_fixture.h"
#include "support/error_of.h"
#include "support/file_fixtures.h"
#include "support/qt_gtest_printers.h"
#include "track/track_record_file.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace velmora::test {

namespace {

// Starts from the valid sample and overwrites only the given offsets, so a case can fail only
// because of the bytes it names. Values are cut to one byte.
QByteArray recordWith(std::initializer_list<std::pair<int, int>> bytes)
{
    QByteArray record = sampleCCRecord();
    for (const auto& [offset, value] : bytes)
        record[offset] = static_cast<char>(value);
    return record;
}

// Searches the same bytes through a QIODevice, so a test can hold the result against the byte
// array overload. QBuffer works on the array it is pointed at, so the copy must be declared before
// it and outlive it.
std::optional<qint64> locateCCSetupThroughDevice(const QByteArray& track)
{
    QByteArray copy = track;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return track::locateCCSetup(buffer);
}

TEST(CCSetup, ReadsTheSampleRecord)
{
    const track::CCSetupReading reading = track::readCCSetup(sampleCCRecord());
    track::CCSetup expected;
    expected.frontWing = 12;
    expected.rearWing = 14;
    expected.gears = { 30, 36, 42, 48, 54, 60 };
    expected.tyre = 1;
    expected.grip = 70;
    expected.brakeBalance = 55;
    expected.acceleration = 65;
    expected.airResistance = 45;
    expected.fuel = 2600;
    EXPECT_EQ(reading.setup, expected);
    EXPECT_EQ(reading.frontWingMax, 20);
    EXPECT_EQ(reading.rearWingMax, 20);
    EXPECT_TRUE(reading.notes.isEmpty());
}

// A wing byte holds the setting plus 151. 176 reads as 25, which is kept and raises the maximum to
// 25; 0 reads as -151, which is shown as 1 while the note still says -151. Bytes 152 and 171 are
// the limits 1 and 20 and give no note. When both wings are out of range, the front note comes
// first.
TEST(CCSetup, WingsOutsideOneToTwentyAreShownWithAMessage)
{
    struct Case {
        int front;
        int rear;
        int frontValue;
        int frontMax;
        int rearValue;
        int rearMax;
        QStringList notes;
    };
    const QString high = QStringLiteral("The %1 wing is set to high, it's %2.\nThe program will show the wing settings "
                                        "but please change this to 20 of less.");
    const QString low
        = QStringLiteral("The %1 wing is set to low, it's %2.\nThe program will show the wing as it was set to 1.");
    const Case cases[] = {
        { 176, 171, 25, 25, 20, 20, { high.arg(QStringLiteral("front")).arg(25) } },
        { 151, 152, 1, 20, 1, 20, { low.arg(QStringLiteral("front")).arg(0) } },
        { 171, 172, 20, 20, 21, 21, { high.arg(QStringLiteral("rear")).arg(21) } },
        { 0, 255, 1, 20, 104, 104,
            { low.arg(QStringLiteral("front")).arg(-151), high.arg(QStringLiteral("rear")).arg(104) } },
        { 152, 150, 1, 20, 1, 20, { low.arg(QStringLiteral("rear")).arg(-1) } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "front " << c.front << ", rear " << c.rear);
        const track::CCSetupReading reading = track::readCCSetup(recordWith({ { 1, c.front }, { 2, c.rear } }));
        EXPECT_EQ(reading.setup.frontWing, c.frontValue);
        EXPECT_EQ(reading.frontWingMax, c.frontMax);
        EXPECT_EQ(reading.setup.rearWing, c.rearValue);
        EXPECT_EQ(reading.rearWingMax, c.rearMax);
        EXPECT_EQ(reading.notes, c.notes);
    }
}

// Positions 0 to 3 are the bytes 52 to 55, but position 4 is byte 103, so the mapping is no plain
// offset. The bytes on either side of both groups must fail.
TEST(CCSetup, TyreBytesMapToTheListAndBack)
{
    struct Case {
        int byte;
        int position; // -1: an error
    };
    const Case cases[] = { { 52, 0 }, { 53, 1 }, { 54, 2 }, { 55, 3 }, { 103, 4 }, { 51, -1 }, { 56, -1 }, { 102, -1 },
        { 104, -1 }, { 0, -1 }, { 255, -1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte);
        const QByteArray record = recordWith({ { 9, c.byte } });
        if (c.position < 0) {
            EXPECT_EQ(errorOf([&] { track::readCCSetup(record); }), 380);
            continue;
        }
        track::CCSetup setup = track::readCCSetup(record).setup;
        EXPECT_EQ(setup.tyre, c.position);
        EXPECT_EQ(track::tyreCompoundNames().at(c.position), QStringList({ "A", "B", "C", "D", "Unk" }).at(c.position));
        // Writing the position just read must give back the byte it came from.
        EXPECT_EQ(static_cast<quint8>(writeCCSetup(sampleCCRecord(), setup)[9]), c.byte);
    }
    track::CCSetup setup = track::readCCSetup(sampleCCRecord()).setup;
    // Five names take positions 0 to 4, so 5 is the first one past the end.
    setup.tyre = 5;
    EXPECT_EQ(errorOf([&] { writeCCSetup(sampleCCRecord(), setup); }), 380);
}

// Each case breaks one field of the valid sample. Gears are stored plus 151 like the wings, and
// their limits differ by gear: 20 is too low for 6th here, while the writing test reads 20 back
// for 5th.
TEST(CCSetup, BytesNoControlCanShowAreErrors)
{
    struct Case {
        const char* what;
        int offset;
        int value; // a byte, or the 16-bit fuel load when offset is 27
    };
    const Case cases[] = {
        { "1st gear below 16", 3, 151 + 15 },
        { "1st gear above 75", 3, 151 + 76 },
        { "6th gear below 21", 8, 151 + 20 },
        { "grip above 100", 12, 101 },
        { "brake balance above 100", 14, 200 },
        { "acceleration above 100", 20, 101 },
        { "air resistance above 100", 22, 255 },
        { "negative fuel", 27, -1 },
        { "fuel above 15000", 27, 15001 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray record = sampleCCRecord();
        // The fuel load takes two bytes, low byte first: 15001 is 0x3A99, so offset 27 gets 99 and
        // offset 28 gets 3A. A value of -1 puts FF in both.
        if (c.offset == 27) {
            record[27] = static_cast<char>(c.value & 0xFF);
            record[28] = static_cast<char>((c.value >> 8) & 0xFF);
        } else {
            record[c.offset] = static_cast<char>(c.value);
        }
        EXPECT_EQ(errorOf([&] { track::readCCSetup(record); }), 380);
    }
    // A record one byte short of 30 gives its own error number, not the one for bad values.
    EXPECT_EQ(errorOf([] { track::readCCSetup(sampleCCRecord().left(29)); }), 62);
}

TEST(CCSetup, WritingStoresTheFieldsAndKeepsTheOtherBytes)
{
    track::CCSetup setup;
    setup.frontWing = 0;
    setup.rearWing = 20;
    setup.gears = { 16, 76, 18, 78, 20, 80 };
    setup.tyre = 2;
    setup.grip = 100;
    setup.brakeBalance = 0;
    setup.acceleration = 1;
    setup.airResistance = 99;
    setup.fuel = 15000;
    const QByteArray before = sampleCCRecord();
    const QByteArray after = writeCCSetup(before, setup);
    ASSERT_EQ(after.size(), 30);
    // The expected bytes by offset. Wings and gears are stored plus 151, so 6th gear 80 becomes
    // 231, and tyre position 2 becomes 54. The percentages go in unchanged, and fuel is split low
    // byte first.
    const std::pair<int, int> fields[]
        = { { 1, 151 }, { 2, 171 }, { 3, 167 }, { 4, 227 }, { 5, 169 }, { 6, 229 }, { 7, 171 }, { 8, 231 }, { 9, 54 },
              { 12, 100 }, { 14, 0 }, { 20, 1 }, { 22, 99 }, { 27, 15000 & 0xFF }, { 28, 15000 >> 8 } };
    QList<int> fieldOffsets;
    for (const auto& [offset, value] : fields) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(static_cast<quint8>(after[offset]), value);
        fieldOffsets << offset;
    }
    // Offsets that belong to no field must come through as they were, so a write has to start from
    // the old record and not from an empty one.
    for (int i = 0; i < 30; ++i) {
        if (!fieldOffsets.contains(i)) {
            EXPECT_EQ(after[i], before[i]) << "other data at " << i;
        }
    }
    // What was written reads back, the too-low front wing aside.
    setup.frontWing = 1;
    EXPECT_EQ(track::readCCSetup(writeCCSetup(before, setup)).setup, setup);

    track::CCSetup tooLarge = setup;
    tooLarge.frontWing = 105; // 256 as a byte
    EXPECT_EQ(errorOf([&] { writeCCSetup(before, tooLarge); }), 6);
    track::CCSetup tooMuchFuel = setup;
    // 40000 is above 32767, the largest signed 16-bit value, and gives the same error as the byte
    // that overflows.
    tooMuchFuel.fuel = 40000;
    EXPECT_EQ(errorOf([&] { writeCCSetup(before, tooMuchFuel); }), 6);
}

// A record starts at the pointer's value plus 4127, so 200 gives 4327. The pointer itself fills
// bytes 4116 to 4119. The record may touch the pointer or the checksum but must not overlap
// either.
TEST(CCSetup, TheRecordIsLocatedOnlyWhollyInsideTheFileBeforeItsChecksum)
{
    constexpr qint64 size = 20000;
    // The last start that leaves room for 30 record bytes and the four checksum bytes: 19966 in a
    // file of 20000.
    constexpr qint64 lastStart = size - 4 - 30;
    struct Case {
        const char* what;
        qint64 fileSize;
        qint32 pointer;
        std::optional<qint64> position;
    };
    // The limits come in pairs, one start that just fits and one a byte too far: 4086 ends right
    // before the pointer, while 4087 covers its first byte. Adding 4127 to the largest pointer
    // would overflow 32 bits, so the sum has to be made in 64.
    const Case cases[] = {
        { "the fixture's pointer", size, 200, 4327 },
        { "ends right before the checksum", size, static_cast<qint32>(lastStart - 4127), lastStart },
        { "reaches into the checksum", size, static_cast<qint32>(lastStart + 1 - 4127), std::nullopt },
        { "V + 4127 + 30 beyond the end", size, static_cast<qint32>(size - 4127), std::nullopt },
        { "starts at byte 0", size, -4127, 0 },
        { "starts before byte 0", size, -4128, std::nullopt },
        { "ends at the pointer", size, -4127 + 4116 - 30, 4086 },
        { "covers the pointer's last byte", size, -4127 + 4119, std::nullopt },
        { "covers the pointer's first byte", size, -4127 + 4116 - 29, std::nullopt },
        { "starts right after the pointer", size, -4127 + 4120, 4120 },
        { "largest pointer", size, std::numeric_limits<qint32>::max(), std::nullopt },
        { "smallest pointer", size, std::numeric_limits<qint32>::min(), std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same answer is expected from the arithmetic alone and from both searches, which must
        // first read the pointer out of the track.
        EXPECT_EQ(track::ccSetupPosition(c.pointer, c.fileSize), c.position);
        CCTrackPlan plan;
        plan.size = c.fileSize;
        plan.pointer = c.pointer;
        const QByteArray track = ccTrackBytes(plan);
        EXPECT_EQ(track::locateCCSetup(track), c.position);
        EXPECT_EQ(locateCCSetupThroughDevice(track), c.position);
    }
    // Too short to hold the pointer at all.
    CCTrackPlan shortPlan;
    // The pointer ends at byte 4119, so a file needs 4120 bytes to hold it; this one is a byte
    // short.
    shortPlan.size = 4119;
    shortPlan.zeroPairFromEnd = 0;
    const QByteArray shortTrack = ccTrackBytes(shortPlan);
    EXPECT_EQ(track::locateCCSetup(shortTrack), std::nullopt);
    EXPECT_EQ(locateCCSetupThroughDevice(shortTrack), std::nullopt);
}

// Gives each file test its own temporary folder with a track path and a work file path. Both paths
// are built from dir, so dir must stay declared before them. Neither file exists at first: a test
// calls write() to make the track, and the File folder is left for loading to create.
class CCSetupFileTest : public ::testing::Test {
protected:
    QString write(const QByteArray& bytes)
    {
        writeFileBytes(track, bytes);
        return track;
    }

    QTemporaryDir dir;
    QString track = dir.filePath(QStringLiteral("track.dat"));
    QString work = dir.filePath(QStringLiteral("File/CCSetup.tmp"));
};

TEST_F(CCSetupFileTest, LoadingCopiesTheRecordIntoTheWorkFile)
{
    write(ccTrackBytes());
    const track::CCSetupReading reading = track::loadCCSetupRecord(track, 4327, work);
    EXPECT_EQ(readFileBytes(work), sampleCCRecord());
    EXPECT_EQ(reading.setup, track::readCCSetup(sampleCCRecord()).setup);
}

TEST_F(CCSetupFileTest, SavingChangesOnlyTheRecord)
{
    const QByteArray before = ccTrackBytes();
    write(before);
    // Loading comes first because it fills the work file, and changing just three fields of the
    // result leaves the others as they were read.
    track::CCSetup setup = track::loadCCSetupRecord(track, 4327, work).setup;
    setup.frontWing = 3;
    setup.tyre = 4;
    setup.fuel = 100;
    saveCCSetupRecord(track, 4327, work, setup);

    const QByteArray after = readFileBytes(track);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.mid(4327, 30), writeCCSetup(sampleCCRecord(), setup));
    EXPECT_EQ(after.left(4327), before.left(4327));
    // The rest but the checksum, which is renewed in the same replacement.
    EXPECT_EQ(after.mid(4357).chopped(4), before.mid(4357).chopped(4));
    // Computing the checksum again changes nothing only if the saved one was already right.
    EXPECT_EQ(withGp2Checksum(after), after);
    // The work file must follow the save and hold the new record, not the one that was loaded.
    EXPECT_EQ(readFileBytes(work), after.mid(4327, 30));
}

TEST_F(CCSetupFileTest, SavingRefusesARecordThatMovedOrVanishedAndWritesNothing)
{
    write(ccTrackBytes());
    const track::CCSetup setup = track::loadCCSetupRecord(track, 4327, work).setup;
    struct Case {
        const char* what;
        qint32 pointer;
        int error;
    };
    // The position 4327 was found before the track changed. A pointer of 300 now gives 4427, so
    // the old position is stale; 1000000 gives 1004127, past the end. The two get different error
    // numbers.
    const Case cases[] = { { "moved", 300, 75 }, { "now outside the file", 1000000, 62 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCTrackPlan plan;
        plan.pointer = c.pointer;
        const QByteArray changed = ccTrackBytes(plan);
        write(changed);
        EXPECT_EQ(errorOf([&] { saveCCSetupRecord(track, 4327, work, setup); }), c.error);
        // The whole file is compared, so even a renewed checksum would show as a write.
        EXPECT_EQ(readFileBytes(track), changed);
    }
}

TEST_F(CCSetupFileTest, MissingAndReadOnlyTracksAreErrors)
{
    // The track has not been written yet, so both calls meet a missing file.
    EXPECT_EQ(errorOf([&] { track::locateCCSetupInFile(track); }), 53);
    EXPECT_EQ(errorOf([&] { track::loadCCSetupRecord(track, 4327, work); }), 53);

    const QByteArray bytes = ccTrackBytes();
    write(bytes);
    const track::CCSetup setup = track::loadCCSetupRecord(track, 4327, work).setup;
    // Loading succeeded while the track was writable; only the save meets the read-only file, and
    // it must leave the bytes alone.
    QFile::setPermissions(track, QFileDevice::ReadOwner);
    EXPECT_EQ(errorOf([&] { saveCCSetupRecord(track, 4327, work, setup); }), 70);
    QFile::setPermissions(track, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readFileBytes(track), bytes);
}

TEST_F(CCSetupFileTest, RecordWritesNeverLeaveTheFile)
{
    CCTrackPlan plan;
    plan.size = 5000;
    const QByteArray bytes = ccTrackBytes(plan);
    write(bytes);
    // 4990 plus 30 is 5020, past the end of 5000 bytes, so the write must fail and not lengthen
    // the file. A negative position has a different error number.
    EXPECT_EQ(errorOf([&] { track::writeTrackRecord(track, 4990, QByteArray(30, 'x')); }), 62);
    EXPECT_EQ(errorOf([&] { track::writeTrackRecord(track, -1, QByteArray(30, 'x')); }), 5);
    EXPECT_EQ(readFileBytes(track), bytes);
    EXPECT_EQ(errorOf([&] { track::readTrackRecord(track, 4990, 30); }), 62);
}

} // namespace

} // namespace velmora::test
