/*
 * Exercises the offset tables, the recognition of a game edition from its executable, and the
 * choice of the game folder. The edition tests write an executable into a temporary directory and
 * check the number, 1 to 7, that detection returns and, through DetectEdition, leaves in
 * GameInstall; 0 stands for no recognised edition. The folder tests run SelectGameLocation with
 * scripted answers, recorded messages and a registry kept in a temporary file, then compare the
 * returned path with the stored one.
 */
#include "game/game_install.h"

#include "game/exe_offsets.h"
#include "harnix/file_tools.h"
#include "harnix/registry.h"
#include "harnix/runtime_error.h"

#include "support/file_fixtures.h"
#include "support/gp2_exe_fixture.h"
#include "support/qt_gtest_printers.h"
#include "support/recording_messages.h"
#include "support/scripted_dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

TEST(ExeOffsets, EditionDependentOffsets)
{
    struct Row {
        qint32 (*property)(int);
        const char* name;
        // Index 0 belongs to edition 1, so edition 5 of Text reads offsets[4], which is 5687337.
        std::array<qint32, 7> offsets;
    };
    const Row rows[] = {
        { &game::GP2Info::Laps, "Laps", { 1951848, 1951848, 1951896, 1951900, 1951932, 1951896, 1951960 } },
        { &game::GP2Info::OneAsNull, "OneAsNull", { 1951847, 1951847, 1951895, 1951899, 1951931, 1951895, 1951959 } },
        { &game::GP2Info::Length, "Length", { 1953837, 1953837, 1953885, 1953889, 1953921, 1953885, 1953949 } },
        { &game::GP2Info::Point, "Point", { 1954061, 1954061, 1954109, 1954113, 1954145, 1954109, 1954173 } },
        { &game::GP2Info::Level, "Level", { 5661256, 5661256, 5661381, 5661631, 5671246, 5661834, 5661502 } },
        { &game::GP2Info::Text, "Text", { 5682444, 5682445, 5684786, 5685991, 5687337, 5686683, 5686490 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (int version = 1; version <= 7; ++version)
            EXPECT_EQ(row.property(version), row.offsets[static_cast<size_t>(version - 1)]) << "edition " << version;
        // Both neighbours of the valid range, 0 and 8, are tried along with values further out; an
        // unknown edition gives offset 0 rather than another edition's offset.
        for (int outside : { -1, 0, 8, 100 })
            EXPECT_EQ(row.property(outside), 0) << "edition " << outside;
    }
}

TEST(ExeOffsets, EditionIndependentOffsets)
{
    // These functions take no edition argument, so one expected value per function is enough.
    const std::pair<qint32, qint32> cases[] = {
        { game::GP2Info::Help(), 1224468 },
        { game::GP2Info::Ware(), 1280584 },
        { game::GP2Info::SaveLapTime(), 1029529 },
        { game::GP2Info::SaveLapTime2(), 1078954 },
        { game::GP2Info::NoPitSpeed(), 596851 },
        { game::GP2Info::UseTeam(), 678539 },
        { game::GP2Info::PQPower(), 678559 },
        { game::GP2Info::PRPower(), 678552 },
        { game::GP2Info::CWeight(), 1282252 },
        { game::GP2Info::PGrip(), 1282272 },
        { game::GP2Info::PWeight(), 1282248 },
        { game::GP2Info::PitSpeed(), 1280068 },
        { game::GP2Info::CCFuel(), 937730 },
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

TEST(Edition, EveryEditionIsToldBySizeAndVersionText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The order follows the edition numbers, shifted by one: edition 4 is labels[3], Italian.
    const char* labels[] = { "American", "UK English", "Dutch", "Italian", "Spanish", "French", "German" };
    for (int version = 1; version <= 7; ++version) {
        SCOPED_TRACE(version);
        const QString exe = writeGp2Exe(dir.path(), version);
        EXPECT_EQ(game::detectEditionOf(exe), version);
        EXPECT_EQ(game::editionLabel(version), QString::fromLatin1(labels[version - 1]));
        EXPECT_EQ(game::editionStatusText(version),
            QStringLiteral("Gp2 Version: ") + QString::fromLatin1(labels[version - 1]) + " Version 1.0b");
    }
    EXPECT_EQ(game::editionStatusText(7), QStringLiteral("Gp2 Version: German Version 1.0b"));
    // Numbers outside 1 to 7 produce an empty text, without even the "Gp2 Version: " prefix.
    EXPECT_EQ(game::editionLabel(0), QString());
    EXPECT_EQ(game::editionStatusText(8), QString());
}

TEST(Edition, OnlyTheExactUsTextMakesTheAmericanEdition)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file is written once as edition 2 and only its marker bytes change afterwards, so the
    // text alone decides between editions 1 and 2.
    const QString exe = writeGp2Exe(dir.path(), 2);
    struct Case {
        QByteArray bytes; // the 23 bytes at the marker offset
        int expected;
    };
    // Anything but an exact match falls back to 2: a change of case, a shift by one space, or a
    // final NUL in place of the b.
    const Case cases[] = {
        { QByteArray("US English Version 1.0b"), 1 },
        { QByteArray("us english version 1.0b"), 2 },
        { QByteArray("US English Version 1.0B"), 2 },
        { QByteArray("UK English Version 1.0b"), 2 },
        { QByteArray("US English Version 1.0") + '\0', 2 },
        { QByteArray(" US English Version 1.0"), 2 },
        { QByteArray(23, '\0'), 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        // A shorter entry would leave the end of the previous row's text in the file, and the
        // result would depend on the order of the rows.
        ASSERT_EQ(c.bytes.size(), 23);
        writeBytesAt(exe, game::kUsEnglishMarkerOffset, c.bytes);
        EXPECT_EQ(game::detectEditionOf(exe), c.expected);
    }
}

TEST(Edition, ASizeOneByteOffIsUnrecognisedAndTold)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    RecordingMessages messages;
    for (const game::GameEdition& edition : game::kGameEditions) {
        // One byte to either side of a known size must already fail, so the size is matched
        // exactly and not by range.
        for (qint64 size : { edition.exeSize - 1, edition.exeSize + 1 }) {
            SCOPED_TRACE(size);
            writeSizedFile(dir.filePath("gp2.exe"), size);
            // Starting from edition 4 shows that a failed detection resets the field to 0 instead
            // of keeping the old number.
            game::GameInstall game { dir.path(), 4 };
            // The recorder is shared by all passes, so it is emptied for the count of one and
            // shown[0] to refer to this pass.
            messages.shown.clear();
            // The unqualified call is found by argument-dependent lookup, through the namespace of
            // GameInstall.
            EXPECT_EQ(DetectEdition(game, messages), 0);
            EXPECT_EQ(game.exeVersion, 0);
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0].text,
                QStringLiteral("Velmora was not able to check your Gp2 Version.\n"
                               "You may have to reinstall Gp2 to make this program work."));
            EXPECT_EQ(messages.shown[0].title, QStringLiteral("Gp2 Velmora"));
            EXPECT_EQ(messages.shown[0].icon, harnix::Messages::Icon::Information);
            EXPECT_EQ(messages.shown[0].buttons, harnix::Messages::Buttons::Ok);
        }
    }
}

TEST(Edition, DetectFindsAnUpperCaseExeQuietly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // On a case-sensitive file system this passes only if the lookup ignores the case of the file
    // name.
    writeGp2Exe(dir.path(), 1, QStringLiteral("GP2.EXE"));
    RecordingMessages messages;
    game::GameInstall game { dir.path(), 0 };
    EXPECT_EQ(DetectEdition(game, messages), 1);
    EXPECT_EQ(game.exeVersion, 1);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(Edition, AMissingExeIsFileNotFoundAndForgetsTheEdition)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    RecordingMessages messages;
    // The old edition 3 must be gone even though the call ends in an exception, so the field has
    // to be cleared before the error leaves DetectEdition.
    game::GameInstall game { dir.path(), 3 };
    try {
        DetectEdition(game, messages);
        // FAIL ends the test here; without it a call that returns normally would skip the check of
        // the error number.
        FAIL() << "no error";
    } catch (const harnix::RuntimeError& e) {
        EXPECT_EQ(e.number(), 53);
    }
    EXPECT_EQ(game.exeVersion, 0);
}

// Gives each test a fresh directory with one folder that lacks the executable and one that has it.
// Answers are queued in dialogs and messages before the call, and the same objects record what was
// asked.
class SelectGameLocationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(temp.isValid());
        QDir(temp.path()).mkpath("empty");
        QDir(temp.path()).mkpath("gp2");
        writeGp2Exe(temp.filePath("gp2"), 2, QStringLiteral("Gp2.EXE"));
    }

    // Reads the path back through the registry object that SelectGameLocation was given.
    QString storedPath() const
    {
        return registry.GetValue(harnix::HKEY_CURRENT_USER, game::gameSettingsKey(), game::gp2PathValueName()).toText();
    }

    // Members are built in declaration order: temp must come before registry, which takes its file
    // path from it, and dialogs before files, which is constructed from it.
    QTemporaryDir temp;
    ScriptedDialogs dialogs;
    harnix::FileTools files { dialogs };
    RecordingMessages messages;
    harnix::Registry registry { temp.filePath("registry.reg") };
};

TEST_F(SelectGameLocationTest, AFolderWithTheExeIsStoredAndReturned)
{
    // The picked folder ends in a slash, but the returned and the stored path must both come
    // without it.
    dialogs.folderAnswers << temp.filePath("gp2") + "/";
    EXPECT_EQ(game::SelectGameLocation(files, messages, nullptr, registry), temp.filePath("gp2"));
    EXPECT_EQ(dialogs.folderTitles, QStringList { "Select Gp2 Location" });
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(storedPath(), temp.filePath("gp2"));
}

TEST_F(SelectGameLocationTest, RetryAsksAgainUntilTheExeIsFound)
{
    // Two folders and one Retry make two rounds: the empty folder raises the message, the second
    // folder ends the loop.
    dialogs.folderAnswers << temp.filePath("empty") << temp.filePath("gp2");
    messages.answers << harnix::Messages::Answer::Retry;
    EXPECT_EQ(game::SelectGameLocation(files, messages, nullptr, registry), temp.filePath("gp2"));
    ASSERT_EQ(messages.shown.size(), 1);
    // The fixed line, and the folder it looked in.
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Gp2.exe not found!\n") + temp.filePath("empty"));
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Gp2 Velmora"));
    // The second picker starts where the first one was left.
    ASSERT_EQ(dialogs.folderStartDirs.size(), 2);
    EXPECT_EQ(dialogs.folderStartDirs.at(1), temp.filePath("empty"));
    EXPECT_EQ(messages.shown[0].icon, harnix::Messages::Icon::Critical);
    EXPECT_EQ(messages.shown[0].buttons, harnix::Messages::Buttons::RetryCancel);
    EXPECT_EQ(dialogs.folderTitles.size(), 2);
}

TEST_F(SelectGameLocationTest, GivingUpStoresNothing)
{
    // An earlier path is stored first, so that an untouched value can be told from one that was
    // overwritten or cleared.
    registry.SaveValue(
        harnix::HKEY_CURRENT_USER, harnix::REG_SZ, game::gameSettingsKey(), game::gp2PathValueName(), "/old/gp2");
    // Cancelling the picker, and cancelling after "Gp2.exe not found!".
    EXPECT_EQ(game::SelectGameLocation(files, messages, nullptr, registry), QString());
    // The first call had no folder queued and ended at the picker; this one gets past it and is
    // cancelled at the message instead.
    dialogs.folderAnswers << temp.filePath("empty");
    messages.answers << harnix::Messages::Answer::Cancel;
    EXPECT_EQ(game::SelectGameLocation(files, messages, nullptr, registry), QString());
    // The single message comes from the second call, so cancelling the picker itself shows none.
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(storedPath(), QStringLiteral("/old/gp2"));
}

} // namespace

} // namespace velmora::test
