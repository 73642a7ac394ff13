/*
 * These tests move a season's settings into a generated game installation and back again, and
 * check both ends byte by byte or key by key. install() has to run first in a test, because it
 * fills m_sample, whose paths lead to the game's executable and its state file. filledSeason()
 * then writes the table kSeason into a season file, which the export reads. An import writes
 * either into a new file or over that same one, and the table tells what must have come through or
 * stayed.
 */
#include "workflow/settings_transfer.h"

#include "game/restore_game_files.h"
#include "game/restore_point_store.h"

#include "game/device_region.h"
#include "game/exe_offsets.h"
#include "game/game_install.h"
#include "game/game_state_file.h"
#include "harnix/runtime_error.h"
#include "sample/sample_installation.h"
#include "season/profile.h"
#include "season/season_file.h"

#include "support/file_fixtures.h"
#include "support/gp2_exe_fixture.h"
#include "support/qt_gtest_printers.h"
#include "support/recording_messages.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// One value of a season file, found by ini section and key. The value is kept as text, because the
// tests compare exactly what the ini functions read back.
struct Key {
    const char* section;
    const char* key;
    const char* value;
};

// GoogleTest builds a new fixture for each test, so no test sees the folder, season or game files
// of another.
class SettingsTransferTest : public ::testing::Test {
protected:
    // Every setting the two transfers carry, each away from the sample's value and from the defaults.
    static constexpr Key kSeason[] = {
        { "Misc", "Aids", "10101010101010101010101010101010101" },
        { "Misc", "CWeight", "1500" },
        { "Misc", "Year", "2003" },
        { "Misc", "0as1", "1" },
        { "Misc", "SaveLap", "1" },
        { "Player", "Grip", "321" },
        { "Player", "QPower", "900" },
        { "Player", "RPower", "850" },
        { "Player", "Weight", "1400" },
        { "Player", "UseTeam", "0" },
        { "Player", "NoSpeed", "1" },
        { "Player", "Speed", "120" },
        { "Misc", "CCFuel", "1" },
        { "Misc", "Quick", "37" },
    };

    // Generates the game folder and returns it with 2 as the edition. m_sample is replaced on each
    // call, so bytes read through its paths before a second call belong to the earlier
    // installation, though the folder is the same.
    game::GameInstall install(bool withStateFile = true)
    {
        sample::SampleInstallationOptions options;
        options.withStateFile = withStateFile;
        m_sample = writeSampleInstallation(m_dir.filePath(QStringLiteral("gp2")), options);
        return { m_dir.filePath(QStringLiteral("gp2")), 2 };
    }

    // Names a file beside the gp2 folder without creating it, so a season never lies among the
    // game's files.
    QString season(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

    // Writes the whole table into settings.vls and returns its path. That path is the same on each
    // call, so a test holding an earlier result sees its file replaced.
    QString filledSeason() const
    {
        QString file = season("settings.vls");
        // The old file goes first, so that nothing a test saved in it beyond the table lives on.
        // On the first call there is none, and remove() just returns false.
        QFile::remove(file);
        for (const Key& k : kSeason)
            season::SaveIniValue(QLatin1String(k.section), QLatin1String(k.key), QLatin1String(k.value), file);
        return file;
    }

    // Reads the state file anew on each call, so it shows the last write. It needs install() with
    // a state file, as at() must not be given an offset beyond the bytes read. The cast keeps
    // values from 128 up from turning negative where char is signed.
    quint8 quickRaceByte() const
    {
        return static_cast<quint8>(readFileBytes(m_sample.stateFile).at(game::kQuickRaceOffset));
    }

    TestProgramDir m_programDir; // Corvex renews the state file's checksum
    QTemporaryDir m_dir;
    // Empty until install() has run; its file paths mean nothing before that.
    sample::SampleInstallation m_sample;
    RecordingMessages m_messages;
};

// Both files are read before the export, since afterwards only the restore point holds their old
// contents.
TEST_F(SettingsTransferTest, TheExportKeepsARestorePointThatPutsBothFilesBack)
{
    const game::GameInstall game = install();
    const QByteArray exe = readFileBytes(m_sample.gp2Exe);
    const QByteArray state = readFileBytes(m_sample.stateFile);
    // The third argument is the season's name as the restore point records it. It differs from the
    // real file name settings.vls, so the check on point->season shows that the given name was
    // used and not the path.
    const workflow::SettingsTransfer exported
        = workflow::exportSettings(game, filledSeason(), QStringLiteral("Mine.vls"));
    ASSERT_FALSE(exported.restorePointId.isEmpty());
    const std::optional<game::RestorePoint> point = game::RestorePointStore(game.gp2Dir).find(exported.restorePointId);
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(point->items, QStringList { QStringLiteral("settings") });
    EXPECT_EQ(point->season, QStringLiteral("Mine.vls"));
    restoreGameFiles(*point, game.gp2Dir);
    EXPECT_EQ(readFileBytes(m_sample.gp2Exe), exe);
    EXPECT_EQ(readFileBytes(m_sample.stateFile), state);
}

// The import goes into a file that does not exist yet, so whatever is found there can only have
// come out of the game files.
TEST_F(SettingsTransferTest, ExportThenImportGivesTheSeasonBack)
{
    const game::GameInstall game = install();
    const QString source = filledSeason();

    const workflow::SettingsTransfer exported = workflow::exportSettings(game, source);
    EXPECT_TRUE(exported.gp2Exe);
    EXPECT_TRUE(exported.stateFile);
    EXPECT_EQ(quickRaceByte(), 37);
    const QByteArray state = readFileBytes(m_sample.stateFile);
    // Setting the checksum again changes nothing only if the export had already left the right one
    // in the file.
    EXPECT_EQ(withGp2Checksum(state), state);

    const QString target = season("back.vls");
    const workflow::SettingsTransfer imported = workflow::importSettings(game, target);
    EXPECT_TRUE(imported.gp2Exe);
    EXPECT_TRUE(imported.stateFile);
    for (const Key& k : kSeason) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(season::GetIniValue(QLatin1String(k.section), QLatin1String(k.key), target), QLatin1String(k.value));
    }
    EXPECT_TRUE(m_messages.shown.isEmpty());
}

// Each case puts one bad value into an otherwise full season and expects the export to throw
// before either game file is touched. For example, a weight of 40000 is over the upper limit of
// 32767, and a quick race of 150 is over 100; both are numbers, so they give Overflow, while "abc"
// gives TypeMismatch.
TEST_F(SettingsTransferTest, BadValueWritesNeitherFile)
{
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        harnix::ErrorCode error;
        const char* said; // "" for the codec's own words
    };
    // Each fails after Aids, the first value written, would already have gone in. A number out of
    // range is named with its key and range; the quick race was once cut to 100 % without a word.
    for (const Case& c : { Case { "Player", "Grip", "abc", harnix::ErrorCode::TypeMismatch, "" },
             Case { "Player", "Weight", "40000", harnix::ErrorCode::Overflow,
                 "The player's car weight 40000 lb is out of range; the export takes -32768 to 32767 lb (Weight in "
                 "[Player] of the season). Nothing was exported." },
             Case { "Player", "Speed", "fast", harnix::ErrorCode::TypeMismatch, "" },
             Case { "Misc", "Quick", "x", harnix::ErrorCode::TypeMismatch, "" },
             Case { "Misc", "Quick", "150", harnix::ErrorCode::Overflow,
                 "The quick race length 150% is out of range; the export takes 1\u2013100% (Quick in [Misc] of the "
                 "season). Nothing was exported." } }) {
        SCOPED_TRACE(c.key);
        // Each case gets its own installation and season, so the bad value of one case is gone
        // before the next is tried.
        const game::GameInstall game = install();
        const QString file = filledSeason();
        season::SaveIniValue(QLatin1String(c.section), QLatin1String(c.key), QLatin1String(c.value), file);
        const QByteArray exe = readFileBytes(m_sample.gp2Exe);
        const QByteArray state = readFileBytes(m_sample.stateFile);
        try {
            workflow::exportSettings(game, file);
            // Records the failure without leaving the test, so the file checks below still tell
            // whether anything was written.
            ADD_FAILURE() << "exported " << c.value;
        } catch (const harnix::RuntimeError& e) {
            EXPECT_EQ(e.number(), static_cast<int>(c.error));
            if (*c.said != '\0') {
                EXPECT_EQ(e.description(), QString::fromUtf8(c.said));
            }
        }
        // Compared inside EXPECT_TRUE, because EXPECT_EQ would print the whole executable when the
        // two differ.
        EXPECT_TRUE(readFileBytes(m_sample.gp2Exe) == exe);
        EXPECT_EQ(readFileBytes(m_sample.stateFile), state);
    }
}

// The two game files are handled apart: an executable that can't be recognised is left alone,
// while the quick race still goes to and from the state file.
TEST_F(SettingsTransferTest, UnknownEditionLeavesGp2ExeAndStillMovesTheQuickRace)
{
    game::GameInstall game = install();
    game.exeVersion = 0;
    // Writing at the offset equal to the file's size appends one byte, so the executable is no
    // longer that of the sample. With exeVersion at 0 the edition has to be found from the file.
    writeBytesAt(m_sample.gp2Exe, QFileInfo(m_sample.gp2Exe).size(), QByteArray(1, '\0'));
    const QByteArray exe = readFileBytes(m_sample.gp2Exe);
    const QString file = filledSeason();

    const workflow::SettingsTransfer exported = workflow::exportSettings(game, file);
    EXPECT_FALSE(exported.gp2Exe);
    EXPECT_TRUE(exported.stateFile);
    EXPECT_TRUE(readFileBytes(m_sample.gp2Exe) == exe);
    EXPECT_EQ(quickRaceByte(), 37);
    const QByteArray state = readFileBytes(m_sample.stateFile);
    EXPECT_EQ(withGp2Checksum(state), state);

    // 0x0B is 11, unlike the 37 just exported, so finding "11" in the season proves that the
    // import read the state file.
    writeBytesAt(m_sample.stateFile, game::kQuickRaceOffset, QByteArray(1, '\x0B'));
    const workflow::SettingsTransfer imported = workflow::importSettings(game, file);
    EXPECT_FALSE(imported.gp2Exe);
    EXPECT_TRUE(imported.stateFile);
    for (const Key& k : kSeason) {
        SCOPED_TRACE(k.key);
        const bool quick = QLatin1String(k.key) == QLatin1String("Quick");
        EXPECT_EQ(season::GetIniValue(QLatin1String(k.section), QLatin1String(k.key), file),
            quick ? QStringLiteral("11") : QString::fromLatin1(k.value));
    }
}

TEST_F(SettingsTransferTest, WithoutStateFileTheQuickRaceStaysAndNothingIsCreated)
{
    const game::GameInstall game = install(false);
    const QString file = filledSeason();

    EXPECT_FALSE(workflow::exportSettings(game, file).stateFile);
    // The season now says 12 where the export was given 37, so an import that wrote any quick race
    // of its own would show.
    season::SaveIniValue(QStringLiteral("Misc"), QStringLiteral("Quick"), QStringLiteral("12"), file);
    EXPECT_FALSE(workflow::importSettings(game, file).stateFile);

    EXPECT_EQ(season::GetIniValue(QStringLiteral("Misc"), QStringLiteral("Quick"), file), QStringLiteral("12"));
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Player"), QStringLiteral("Grip"), file), QStringLiteral("321"));
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("gp2/f1gstate.sav"))));
}

TEST_F(SettingsTransferTest, ImportStoresWhatNoControlShowsAndKeepsUndecidedSwitches)
{
    const game::GameInstall game = install();
    writeBytesAt(m_sample.gp2Exe, game::GP2Info::PWeight(), game::uint16LE(300));
    // The cast turns -5 into 65531, which is the same 16 bits; the import has to read them as
    // signed to store "-5".
    writeBytesAt(m_sample.gp2Exe, game::GP2Info::PGrip(), game::uint16LE(static_cast<quint16>(-5)));
    // 7 here and 9 below stand for neither on nor off, so the season keeps the 0 and the 1 that
    // the table gave it.
    writeBytesAt(m_sample.gp2Exe, game::GP2Info::UseTeam(), QByteArray(1, '\x07'));
    writeBytesAt(m_sample.gp2Exe, game::GP2Info::CCFuel(), QByteArray(1, '\x09'));
    writeBytesAt(m_sample.gp2Exe, game::GP2Info::NoPitSpeed(), QByteArray(1, '\x01'));
    const QString file = filledSeason();

    workflow::importSettings(game, file);

    EXPECT_EQ(season::GetIniValue(QStringLiteral("Player"), QStringLiteral("Weight"), file), QStringLiteral("300"));
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Player"), QStringLiteral("Grip"), file), QStringLiteral("-5"));
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Player"), QStringLiteral("UseTeam"), file), QStringLiteral("0"));
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Misc"), QStringLiteral("CCFuel"), file), QStringLiteral("1"));
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Player"), QStringLiteral("NoSpeed"), file), QStringLiteral("1"));
    // The table had put 120 here, so the 50 was stored by the import.
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Player"), QStringLiteral("Speed"), file), QStringLiteral("50"));
}

} // namespace

} // namespace velmora::test
