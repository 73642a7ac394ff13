/*
 * Checks the copying of a car setup from a track file into the record of one slot in a game state.
 * Each test lays out a state in memory, runs the copy on a device over it and compares the whole
 * state with the original patched by a helper, so a stray write anywhere shows. The setup comes
 * from the track's record of the requested kind, or from the default setup when the track has
 * none. Error cases check the number raised and, for short states and missing tracks, that the
 * state stayed as it was.
 */
#include "setup/setup_to_game_state.h"

#include "harnix/runtime_error.h"
#include "setup/car_setup.h"

#include "support/failing_device.h"
#include "support/file_fixtures.h"
#include "support/qt_gtest_printers.h"
#include "support/state_file_fixture.h"
#include "support/track_file_fixture.h"

#include <QBuffer>
#include <QTemporaryDir>

#include "support/error_of.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace velmora::test {

namespace {

// The state file after copying `setup` into the slot's record: bytes 0-7, 9 and 16-47 only.
QByteArray withSetupBytes(QByteArray state, qint64 at, const setup::CarSetup& setup)
{
    for (int i = 0; i < setup::CarSetup::Size; ++i) {
        // The seven skipped bytes keep what the state held before, which leaves 48 - 7 = 41 bytes
        // that are copied.
        if (i == 8 || (i >= 10 && i <= 15))
            continue;
        state[at + i] = static_cast<char>(setup.byteAt(i));
    }
    return state;
}

TEST(SetupToGameStateLayout, RecordsPerSlot)
{
    EXPECT_EQ(setup::gameStateSetupOffset(1, game::RecordKind::Race), 11250);
    EXPECT_EQ(setup::gameStateSetupOffset(1, game::RecordKind::Qual), 11298);
    // A slot takes 96 bytes, a race record and then a qual record of 48 each. Slot 16 thus starts
    // 15 strides in, at 11250 + 1440 = 12690.
    EXPECT_EQ(setup::gameStateSetupOffset(16, game::RecordKind::Race), 11250 + 96 * 15);
    EXPECT_EQ(setup::gameStateSetupOffset(16, game::RecordKind::Qual), 11298 + 96 * 15);
    // Slots count from 1 to 16; the numbers just outside raise error 9 instead of giving an offset
    // into other data.
    EXPECT_EQ(errorOf([] { setup::gameStateSetupOffset(0, game::RecordKind::Qual); }), 9);
    EXPECT_EQ(errorOf([] { setup::gameStateSetupOffset(17, game::RecordKind::Race); }), 9);
}

TEST(SetupToGameStateCopy, OnlyTheGamesSetupBytesOfTheSlotChange)
{
    QTemporaryDir dir;
    const TrackSetups setups { patternSetup(11), patternSetup(77) };
    // The marker stays valid and only the flag is cleared, so the records are present but must not
    // be used.
    TrackSetups unflagged = setups;
    unflagged.flag = 0;
    const struct {
        const char* name;
        std::optional<TrackSetups> track;
        bool usesTrack;
    } tracks[] = {
        { "with setup", setups, true },
        { "without setup", std::nullopt, false },
        { "marker without flag", unflagged, false },
    };
    const QByteArray original = stateFileBytes();
    for (const auto& t : tracks) {
        const QString path = dir.filePath(QString::fromLatin1(t.name) + QStringLiteral(".dat"));
        writeFileBytes(path, trackFileBytes(kTrackFixtureSize, t.track));
        for (int slot : { 1, 7, 16 }) {
            for (game::RecordKind kind : { game::RecordKind::Qual, game::RecordKind::Race }) {
                SCOPED_TRACE(
                    testing::Message() << t.name << " slot " << slot << " race " << (kind == game::RecordKind::Race));
                QByteArray state = original;
                QBuffer buffer(&state);
                buffer.open(QIODevice::ReadWrite);
                setup::SetupToGameState(buffer, slot, kind, path);
                buffer.close();
                // Without a usable setup both kinds receive the same default record.
                const setup::CarSetup source = !t.usesTrack ? setup::DefaultCarSetup()
                    : kind == game::RecordKind::Qual        ? setups.qual
                                                            : setups.race;
                EXPECT_EQ(state, withSetupBytes(original, setup::gameStateSetupOffset(slot, kind), source));
                // The track is only a source and must come out of the copy unchanged.
                EXPECT_EQ(readFileBytes(path), trackFileBytes(kTrackFixtureSize, t.track));
            }
        }
    }
}

TEST(SetupToGameStateCopy, AShortStateFileOrAMissingTrackWritesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.dat"));
    writeFileBytes(path, trackFileBytes(kTrackFixtureSize, TrackSetups { patternSetup(2), patternSetup(3) }));
    // End of the last record in the state: 12738 + 48 = 12786.
    const qint64 end = setup::gameStateSetupOffset(16, game::RecordKind::Qual) + setup::CarSetup::Size;

    // 12785 lacks a single byte of the last record. The copy must notice before its first write,
    // or the state would be left half changed.
    for (qsizetype size : { qsizetype(0), qsizetype(11250), qsizetype(end - 1) }) {
        SCOPED_TRACE(size);
        const QByteArray original = stateFileBytes(size);
        QByteArray state = original;
        QBuffer buffer(&state);
        buffer.open(QIODevice::ReadWrite);
        EXPECT_EQ(errorOf([&] { setup::SetupToGameState(buffer, 16, game::RecordKind::Qual, path); }), 62);
        buffer.close();
        EXPECT_EQ(state, original);
    }

    // The state is long enough here, so the error can only come from the missing track.
    const QByteArray original = stateFileBytes(end);
    QByteArray state = original;
    QBuffer buffer(&state);
    buffer.open(QIODevice::ReadWrite);
    EXPECT_EQ(errorOf([&] {
        setup::SetupToGameState(buffer, 3, game::RecordKind::Race, dir.filePath(QStringLiteral("gone.dat")));
    }),
        53);
    EXPECT_EQ(state, original);
    // The last record ending exactly at the end of the file fits.
    setup::SetupToGameState(buffer, 16, game::RecordKind::Qual, path);
    buffer.close();
    EXPECT_EQ(state, withSetupBytes(original, end - setup::CarSetup::Size, patternSetup(2)));
}

TEST(SetupToGameStateCopy, AFullDiskFailsTheCopyAsPathFileAccess)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.dat"));
    writeFileBytes(path, trackFileBytes(kTrackFixtureSize, TrackSetups { patternSetup(4), patternSetup(5) }));
    // The copy writes bytes 0-7, 9 and 16-47 of the record, 41 bytes: each of the three writes
    // meets the full disk once, at its start or inside it.
    for (qint64 goodBytes : { 0, 5, 8, 9, 20, 40 }) {
        SCOPED_TRACE(goodBytes);
        QByteArray state = stateFileBytes();
        FailingDevice device(&state, goodBytes);
        ASSERT_TRUE(device.open(QIODevice::ReadWrite));
        EXPECT_EQ(errorOf([&] { setup::SetupToGameState(device, 2, game::RecordKind::Race, path); }), 75);
        // The device took exactly what it had room for, so the copy really reached the failing
        // write.
        EXPECT_EQ(device.written(), goodBytes);
    }
}

} // namespace

} // namespace velmora::test
