/*
 * Checks how the 52-byte pit-stop record is found in a track, turned into sixteen values and
 * written back. The record has no fixed place: locatePitStop looks for the last pair of zero bytes
 * in a window near the end of the file and takes the record to start 324 bytes before it. Reading,
 * changing and saving then work from that position. The later tests go through files on disk,
 * first with one built track and then with the tracks of a sample installation.
 */
#include "track/pit_stop.h"

#include "sample/sample_installation.h"
#include "support/cc_track_fixture.h"
#include "support/error_of.h"
#include "support/file_fixtures.h"
#include "support/qt_gtest_printers.h"
#include "track/cc_setup.h"
#include "track/track_record_file.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// Runs the search through a QIODevice instead of a byte array. The local copy is needed because
// QBuffer wants a pointer to a non-const array, and it must outlive the buffer.
track::PitStopLocation locatePitStopThroughDevice(const QByteArray& track)
{
    QByteArray copy = track;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return track::locatePitStop(buffer);
}

// Gives -1 for an unknown control name, so the name must be spelled right before the result is
// used as an index.
int field(const char* control)
{
    return track::pitStopFieldIndex(control);
}

TEST(PitStop, TheRecordLiesBeforeTheLastZeroPairOfTheWindow)
{
    constexpr qint64 L = 20000;
    struct Case {
        const char* what;
        qint64 size;
        qint64 pairFromEnd; // 0: none
        std::vector<qint64> moreZerosFromEnd;
        track::PitStopSearch result;
        qint64 zeroPair; // from the start, -1 for none
    };
    // The window holds 3000 bytes, from L - 3016 up to the final 16, and both zeros must lie in
    // it: a pair at L - 18 ends at L - 17 and counts, one at L - 17 does not. The record may not
    // start before the file: 200 - 324 is negative. Nor may it cover byte 4116: a pair at 4440
    // gives a start of 4116 and fails, while a start of 4064 ends just before it, 4064 + 52 =
    // 4116, and is fine.
    const Case cases[] = {
        { "pair at L - 400", L, 400, {}, track::PitStopSearch::Found, L - 400 },
        { "last pair wholly in the window", L, 18, {}, track::PitStopSearch::Found, L - 18 },
        { "pair reaching into the final 16", L, 17, {}, track::PitStopSearch::NoZeroPair, -1 },
        { "pair at the window's first byte", L, 3016, {}, track::PitStopSearch::Found, L - 3016 },
        { "pair starting before the window", L, 3017, {}, track::PitStopSearch::NoZeroPair, -1 },
        { "no pair", L, 0, {}, track::PitStopSearch::NoZeroPair, -1 },
        { "three zeros: the later pair", L, 400, { 398 }, track::PitStopSearch::Found, L - 399 },
        { "two pairs: the later one", L, 1000, { 400, 399 }, track::PitStopSearch::Found, L - 400 },
        { "a zero pair in the final 16 is no marker", L, 400, { 10, 9 }, track::PitStopSearch::Found, L - 400 },
        { "record before byte 0", 600, 400, {}, track::PitStopSearch::BeforeFileStart, 200 },
        { "record covering the CC pointer", 5000, 5000 - 4116 - 324, {}, track::PitStopSearch::OverCCPointer, 4440 },
        { "record ending at the CC pointer", 5000, 5000 - (4116 - 52) - 324, {}, track::PitStopSearch::Found,
            4116 - 52 + 324 },
        { "file of 17 bytes", 17, 0, { 17, 16 }, track::PitStopSearch::NoZeroPair, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCTrackPlan plan;
        plan.size = c.size;
        plan.zeroPairFromEnd = c.pairFromEnd;
        QByteArray track = ccTrackBytes(plan);
        // Written after the plan's own pair, so the extra zeros can extend it. Zeros at 400, 399
        // and 398 from the end form two overlapping pairs, and the later one starts at L - 399.
        for (qint64 fromEnd : c.moreZerosFromEnd)
            track[track.size() - fromEnd] = '\0';
        for (const track::PitStopLocation& found : { track::locatePitStop(track), locatePitStopThroughDevice(track) }) {
            EXPECT_EQ(found.result, c.result);
            // The pair is reported even when the record before it is rejected, whereas the
            // position is -1 unless the result is Found.
            EXPECT_EQ(found.zeroPair, c.zeroPair);
            EXPECT_EQ(found.position, c.result == track::PitStopSearch::Found ? c.zeroPair - 324 : -1);
        }
    }
    // The case the game's files are known by.
    EXPECT_EQ(track::locatePitStop(ccTrackBytes()).position, L - 724);
}

TEST(PitStop, EachReasonForNotFindingTheRecordHasItsOwnText)
{
    QStringList texts;
    for (track::PitStopSearch why : { track::PitStopSearch::NoZeroPair, track::PitStopSearch::BeforeFileStart,
             track::PitStopSearch::OverCCPointer }) {
        const harnix::RuntimeError error = pitStopNotFound(why);
        // The number and the opening words are shared, so only the rest of the text tells the
        // reasons apart.
        EXPECT_EQ(error.number(), 62);
        EXPECT_TRUE(error.description().startsWith(QLatin1String("The pit-stop record of this track cannot be found")));
        texts << error.description();
    }
    texts.removeDuplicates();
    EXPECT_EQ(texts.size(), 3);
}

TEST(PitStop, ReadsAndWritesTheSixteenFields)
{
    const track::PitStopStrategy expected { 60, 50, 27, 6, 30, 18, 5, 37, 5, 20, 13, 4, 28, 4, 43, 4 };
    const QByteArray record = samplePitStopRecord();
    EXPECT_EQ(track::readPitStop(record), expected);
    // Writing back the values just read must reproduce the record byte for byte.
    EXPECT_EQ(track::writePitStop(record, expected), record);

    track::PitStopStrategy changed;
    // The values run from 100 down to 85. They are all different, so two swapped fields would
    // show, and all within the limits that reading accepts.
    for (int i = 0; i < track::kPitStopFieldCount; ++i)
        changed[i] = 100 - i;
    const QByteArray after = track::writePitStop(record, changed);
    // Stops the test here on a wrong size, since the loop below indexes all 52 bytes.
    ASSERT_EQ(after.size(), 52);
    EXPECT_EQ(track::readPitStop(after), changed);
    QList<qsizetype> fieldBytes;
    // Every field takes two bytes. The bytes outside the fields must pass through a write
    // untouched.
    for (const track::PitStopField& f : track::pitStopFields())
        fieldBytes << f.offset << f.offset + 1;
    for (int i = 0; i < 52; ++i) {
        if (!fieldBytes.contains(i)) {
            EXPECT_EQ(after[i], record[i]) << "other data at " << i;
        }
    }
    EXPECT_EQ(field("updStart22"), 7);
    // Fields are not packed one after another: index 7 would then be at offset 14, not 28.
    EXPECT_EQ(track::pitStopFields()[field("updStart22")].offset, 28);
    EXPECT_EQ(field("updNone"), -1);
}

TEST(PitStop, ValuesNoControlCanShowAreErrors)
{
    struct Case {
        const char* control;
        int value;
        int error;
    };
    // The limits differ by field: 126 for laps and ranges, 100 for the stop percentages, and
    // nothing below zero.
    const Case cases[] = {
        { "updLaps", 126, 0 },
        { "updLaps", 127, 380 },
        { "upd1Stops", 100, 0 },
        { "upd2Stops", 101, 380 },
        { "updStart33", -1, 380 },
        { "updRange11", 126, 0 },
        { "updRange21", 32767, 380 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.control << " = " << c.value);
        track::PitStopStrategy values = track::readPitStop(samplePitStopRecord());
        values[field(c.control)] = c.value;
        // Writing lies outside errorOf on purpose of the check: it accepts anything that fits the
        // field, even -1 or 32767, and only reading applies the limits.
        const QByteArray record = track::writePitStop(samplePitStopRecord(), values);
        EXPECT_EQ(errorOf([&] { track::readPitStop(record); }), c.error);
    }
    track::PitStopStrategy tooLarge = track::readPitStop(samplePitStopRecord());
    // 40000 is above 32767, the largest signed 16-bit value, so this time the write itself fails.
    tooLarge[0] = 40000;
    EXPECT_EQ(errorOf([&] { track::writePitStop(samplePitStopRecord(), tooLarge); }), 6);
    EXPECT_EQ(errorOf([] { track::readPitStop(samplePitStopRecord().left(51)); }), 62);
}

TEST(PitStop, SaveIsAllowedWhenThePercentagesMakeAHundred)
{
    struct Case {
        const char* text;
        int other;
        int another;
        bool allowed;
    };
    // An empty text never allows saving, even when the other two already make 100. A leading zero
    // does no harm: "050" counts as 50.
    const Case cases[] = {
        { "50", 30, 20, true },
        { "31", 50, 20, false },
        { "", 30, 20, false },
        { "", 100, 0, false },
        { "100", 0, 0, true },
        { "0", 60, 40, true },
        { "050", 30, 20, true },
        { "99", 0, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" + " << c.other << " + " << c.another);
        EXPECT_EQ(track::percentagesAllowSave(QString::fromLatin1(c.text), c.other, c.another), c.allowed);
    }
}

TEST(PitStop, SavingChangesOnlyTheRecord)
{
    QTemporaryDir dir;
    const QString track = dir.filePath(QStringLiteral("track.dat"));
    const QString work = dir.filePath(QStringLiteral("File/PitStop.tmp"));
    const QByteArray before = ccTrackBytes();
    writeFileBytes(track, before);
    // Found once and then used for both loading and saving, which take the position from the
    // caller.
    const qint64 position = track::locatePitStopInFile(track).position;
    ASSERT_EQ(position, before.size() - 724);

    track::PitStopStrategy values = track::loadPitStopRecord(track, position, work);
    // Loading also leaves a copy of the untouched record in the work file.
    EXPECT_EQ(readFileBytes(work), samplePitStopRecord());
    values[field("upd1Stops")] = 40;
    values[field("upd2Stops")] = 40;
    values[field("updRange33")] = 0;
    track::savePitStopRecord(track, position, work, values);

    const QByteArray after = readFileBytes(track);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.mid(position, 52), track::writePitStop(samplePitStopRecord(), values));
    EXPECT_EQ(after.left(position), before.left(position));
    // The rest but the checksum, which is renewed in the same replacement.
    EXPECT_EQ(after.mid(position + 52).chopped(4), before.mid(position + 52).chopped(4));
    // Computing the checksum again changes nothing, so the one in the saved file, its last four
    // bytes, already fits the new content.
    EXPECT_EQ(withGp2Checksum(after), after);
}

TEST(PitStop, SampleTracksCarryBothRecordsAsTheyAreRead)
{
    QTemporaryDir dir;
    sample::SampleInstallationOptions options;
    options.sampleTracks = 24;
    const sample::SampleInstallation sample = writeSampleInstallation(dir.path(), options);
    // Without this an empty installation would let the loop pass with nothing checked.
    ASSERT_FALSE(sample.tracks.isEmpty());
    for (const QString& track : sample.tracks + sample.circuits) {
        SCOPED_TRACE(track.toStdString());
        const std::optional<qint64> cc = track::locateCCSetupInFile(track);
        ASSERT_TRUE(cc.has_value());
        const track::CCSetupReading reading
            = track::readCCSetup(track::readTrackRecord(track, *cc, track::kCCSetupSize));
        EXPECT_TRUE(reading.notes.isEmpty());

        const track::PitStopLocation pit = track::locatePitStopInFile(track);
        ASSERT_TRUE(pit.found());
        const track::PitStopStrategy values
            = track::readPitStop(track::readTrackRecord(track, pit.position, track::kPitStopSize));
        // The same rule that percentagesAllowSave applies, so each generated track could be saved
        // again without a change.
        EXPECT_EQ(values[field("upd1Stops")] + values[field("upd2Stops")] + values[field("upd3Stops")], 100);
        EXPECT_GT(values[field("updLaps")], 0);
    }
}

} // namespace

} // namespace velmora::test
