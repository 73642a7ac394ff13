/*
 * Covers the 100-byte setup area of a track file: a marker and a flag, then the qual and the race
 * record. Tests write a generated track, store, read or remove setups, and compare the complete
 * file with an expected copy whose checksum has been recomputed. A store or removal must put the
 * area and the checksum in place together, so a refused or failed write has to leave the old bytes
 * and no extra file in the directory. Files too short for the area count as having no setup when
 * asked, but are errors when read or written.
 */
#include "setup/track_setup_area.h"

#include "game/write_checksum.h"
#include "harnix/runtime_error.h"

#include "support/broken_volume.h"
#include "support/file_fixtures.h"
#include "support/qt_gtest_printers.h"
#include "support/recording_messages.h"
#include "support/track_file_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/error_of.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace velmora::test {

namespace {

// The test framework builds a new fixture object for each test, so the directories are fresh and
// no track carries over from one test to the next.
class TrackSetupArea : public ::testing::Test {
protected:
    // Every call writes the same file name, so a later call replaces the track of an earlier one
    // and paths returned before point to the new bytes.
    QString track(const QByteArray& bytes)
    {
        QString path = dir.filePath(QStringLiteral("f1ct01.dat"));
        writeFileBytes(path, bytes);
        return path;
    }

    TestProgramDir program;
    QTemporaryDir dir;
    // Two different patterns, so that swapped qual and race records show up.
    const TrackSetups setups { patternSetup(1), patternSetup(100) };
};

TEST_F(TrackSetupArea, HasSetupNeedsMarkerAndFlag)
{
    // Only marker 12345 together with flag 1 counts. 0x3930 is 12345 (0x3039) with its two bytes
    // swapped and catches a reader with the wrong byte order; the last row has the marker's value
    // in the flag's place.
    const struct {
        quint16 marker;
        quint16 flag;
        bool has;
    } cases[] = {
        { 12345, 1, true },
        { 12345, 0, false },
        { 12345, 2, false },
        { 12344, 1, false },
        { 0x3930, 1, false },
        { 0, 0, false },
        { 1, 12345, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.marker << "/" << c.flag);
        TrackSetups s = setups;
        s.marker = c.marker;
        s.flag = c.flag;
        EXPECT_EQ(setup::HasSetup(track(trackFileBytes(kTrackFixtureSize, s))), c.has);
    }
    EXPECT_FALSE(setup::HasSetup(track(trackFileBytes())));
}

TEST_F(TrackSetupArea, AFileTooShortForTheAreaHasNoSetup)
{
    // Marker and flag are complete in this file, so it is the length alone that decides: one byte
    // less than the minimum means no setup.
    EXPECT_FALSE(setup::HasSetup(track(trackFileBytes(setup::kMinSetupTrackSize - 1, setups))));
    EXPECT_TRUE(setup::HasSetup(track(trackFileBytes(setup::kMinSetupTrackSize, setups))));
    EXPECT_FALSE(setup::HasSetup(track(QByteArray())));
    // A missing file is an error and not simply a track without a setup.
    EXPECT_EQ(errorOf([&] { setup::HasSetup(dir.filePath(QStringLiteral("missing.dat"))); }), 53);
}

TEST_F(TrackSetupArea, ReadsBothRecords)
{
    const QString path = track(trackFileBytes(kTrackFixtureSize, setups));
    EXPECT_EQ(setup::readTrackSetup(path, game::RecordKind::Qual), setups.qual);
    EXPECT_EQ(setup::readTrackSetup(path, game::RecordKind::Race), setups.race);
}

TEST_F(TrackSetupArea, StoringOneKindLeavesTheRestOfTheFileAndFillsAFirstSetupsOtherKind)
{
    const setup::CarSetup fresh = patternSetup(200);
    // Both kinds are stored into a track with and without a setup, because only the first setup of
    // a track also fills the other record.
    for (bool hadSetup : { true, false }) {
        for (game::RecordKind kind : { game::RecordKind::Qual, game::RecordKind::Race }) {
            SCOPED_TRACE(
                testing::Message() << "had setup " << hadSetup << " race " << (kind == game::RecordKind::Race));
            const QByteArray original = hadSetup ? trackFileBytes(kTrackFixtureSize, setups) : trackFileBytes();
            const QString path = track(original);
            StoreSetup(path, kind, fresh);

            QByteArray expected = original;
            // Marker 12345 and flag 1 as little-endian words. The length 4 has to be given because
            // the literal holds a zero byte, at which a plain string would end.
            expected.replace(3996, 4, QByteArray("\x39\x30\x01\x00", 4));
            expected.replace(setup::trackSetupOffset(kind), setup::CarSetup::Size, fresh.toBytes());
            // A first setup gives the other kind the editor's new-setup values, never zeros.
            const game::RecordKind other
                = kind == game::RecordKind::Qual ? game::RecordKind::Race : game::RecordKind::Qual;
            if (!hadSetup)
                expected.replace(
                    setup::trackSetupOffset(other), setup::CarSetup::Size, setup::editorNewSetup().toBytes());
            // The checksum is renewed in the same replacement.
            EXPECT_EQ(readFileBytes(path), withGp2Checksum(expected));
            EXPECT_TRUE(setup::HasSetup(path));
            EXPECT_EQ(setup::readTrackSetup(path, kind), fresh);
        }
    }
}

TEST_F(TrackSetupArea, RemoveZeroesTheWholeArea)
{
    const QByteArray original = trackFileBytes(kTrackFixtureSize, setups);
    const QString path = track(original);
    setup::RemoveSetup(path);
    QByteArray expected = original;
    // 2 + 2 + 48 + 48 = 100 bytes: marker, flag and both records, from 3996 up to 4096.
    expected.replace(3996, 100, QByteArray(100, '\0'));
    EXPECT_EQ(readFileBytes(path), withGp2Checksum(expected));
    EXPECT_FALSE(setup::HasSetup(path));
}

TEST_F(TrackSetupArea, ShortOrMissingFilesAreErrorsAndStayAsTheyWere)
{
    // 3998 ends between marker and flag and 4096 right after the race record; the last size misses
    // the minimum by one byte.
    for (qsizetype size : { qsizetype(0), qsizetype(3998), qsizetype(4096), setup::kMinSetupTrackSize - 1 }) {
        SCOPED_TRACE(size);
        const QByteArray original = trackFileBytes(size, setups);
        const QString path = track(original);
        EXPECT_EQ(errorOf([&] { StoreSetup(path, game::RecordKind::Race, patternSetup(7)); }), 62);
        EXPECT_EQ(errorOf([&] { setup::RemoveSetup(path); }), 62);
        EXPECT_EQ(errorOf([&] { setup::readTrackSetup(path, game::RecordKind::Qual); }), 62);
        // The message names the track and why it cannot take a setup.
        const harnix::RuntimeError error
            = caughtError([&] { StoreSetup(path, game::RecordKind::Qual, patternSetup(7)); });
        EXPECT_TRUE(error.description().contains(path)) << error.what();
        EXPECT_TRUE(error.description().contains(QStringLiteral("too short to hold a car setup"))) << error.what();
        EXPECT_EQ(error.subject(), path);
        // Checked after all the refused calls, so none of them may have padded or touched the
        // file.
        EXPECT_EQ(readFileBytes(path), original);
    }
    const QString missing = dir.filePath(QStringLiteral("missing.dat"));
    EXPECT_EQ(errorOf([&] { StoreSetup(missing, game::RecordKind::Qual, patternSetup(7)); }), 53);
    EXPECT_EQ(errorOf([&] { setup::RemoveSetup(missing); }), 53);
    // A failed store must not create the track it could not find.
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(TrackSetupArea, AReadOnlyTrackIsNotWritten)
{
    const QByteArray original = trackFileBytes(kTrackFixtureSize, setups);
    const QString path = track(original);
    // Replacing a file by renaming needs rights on the directory only, which is still writable
    // here, so the refusal has to come from the track's own permissions.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    EXPECT_EQ(errorOf([&] { StoreSetup(path, game::RecordKind::Qual, patternSetup(9)); }), 70);
    EXPECT_EQ(errorOf([&] { setup::RemoveSetup(path); }), 70);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readFileBytes(path), original);
}

TEST_F(TrackSetupArea, TheSmallestAcceptedTrackKeepsItsRaceRecordThroughTheChecksum)
{
    RecordingMessages messages;
    // The checksum sits in the last four bytes of a track. In a file of 4096 bytes it would
    // overwrite the end of the race record, which is why the smallest accepted track must leave
    // room after it.
    const QString path = track(trackFileBytes(setup::kMinSetupTrackSize));
    StoreSetup(path, game::RecordKind::Race, patternSetup(50));
    game::WriteChecksum(path, messages);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(setup::readTrackSetup(path, game::RecordKind::Race), patternSetup(50));
    const QByteArray bytes = readFileBytes(path);
    // Recomputing the checksum changes nothing, so the one in the file is valid.
    EXPECT_EQ(withGp2Checksum(bytes), bytes);
}

TEST_F(TrackSetupArea, StoringBothKindsIsOneReplacementThatLeavesNoTemporaryFile)
{
    const QString path = track(trackFileBytes());
    // A replacement file starts with a mode of its own; the unusual 0640 shows whether the track's
    // permissions were carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    StoreSetup(path, { game::RecordKind::Race, game::RecordKind::Qual }, patternSetup(60));
    EXPECT_EQ(setup::readTrackSetup(path, game::RecordKind::Qual), patternSetup(60));
    EXPECT_EQ(setup::readTrackSetup(path, game::RecordKind::Race), patternSetup(60));
    const QByteArray bytes = readFileBytes(path);
    EXPECT_EQ(withGp2Checksum(bytes), bytes);
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask drops the file type bits and keeps the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    setup::RemoveSetup(path);
    // Listed after a store and a removal, hidden names included, so a temporary file left by
    // either would appear.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("f1ct01.dat") });
}

TEST_F(TrackSetupArea, AWriteTheVolumeRefusesLeavesTheTrackByteIdentical)
{
    const std::function<void(const QString&)> writes[] = {
        [](const QString& path) { StoreSetup(path, game::RecordKind::Qual, patternSetup(70)); },
        [](const QString& path) { setup::RemoveSetup(path); },
    };
    for (const VolumeFaultCase& c : kVolumeFaults) {
        // Each write gets a new volume, since the fault put on one would also hit the next write.
        for (const auto& write : writes) {
            SCOPED_TRACE(c.name);
            // The track starts with a valid checksum, so the later comparison is against a
            // consistent file.
            const QByteArray original = withGp2Checksum(trackFileBytes(kTrackFixtureSize, setups));
            BrokenVolume volume(QStringLiteral("f1ct01.dat"), original);
            // Skipping returns from the whole test, not just from this fault, when the system
            // cannot provide such a volume.
            if (!volume.available())
                GTEST_SKIP() << volume.skipReason().toStdString();
            // The fault is set only after the track is in place, so it strikes the write under
            // test and not the preparation.
            ASSERT_TRUE(volume.breakWith(c.fault));
            const harnix::RuntimeError error = caughtError([&] { write(volume.file()); });
            EXPECT_EQ(error.number(), c.error) << error.what();
            EXPECT_EQ(error.subject(), volume.file()) << error.what();
            EXPECT_TRUE(error.description().contains(volume.file())) << error.what();
            EXPECT_EQ(readFileBytes(volume.file()), original);
            EXPECT_EQ(volume.entries(), QStringList { QStringLiteral("f1ct01.dat") });
        }
    }
}

} // namespace

} // namespace velmora::test
