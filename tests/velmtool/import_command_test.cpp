/*
 * Runs the season import, settings import and settings export commands against a sample game
 * installation, then reads the season file, gp2.exe and game state file to see what was really
 * changed. The fixture builds a new installation before each test, so a test may alter its files
 * freely. Season files are read and written through the season functions, independently of the
 * command under test. Refusals are checked by exit code, 2 for wrong arguments and 1 for a failed
 * operation, and by files that stay untouched.
 */
#include "support/velmtool_run.h"
#include "velmtool/command.h"

#include "game/exe_offsets.h"
#include "game/game_paths.h"
#include "game/game_state_file.h"
#include "sample/sample_installation.h"
#include "season/profile.h"
#include "season/season_file.h"

#include "support/file_fixtures.h"
#include "support/gp2_exe_fixture.h"
#include "support/qt_gtest_printers.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// SetUp writes the installation into a subdirectory of m_dir, and m_sample keeps the paths of what
// was written. Season files lie beside that directory, not in it, and exist only once a test or a
// command makes them.
class ImportCommandTest : public ::testing::Test {
protected:
    void SetUp() override { m_sample = writeSampleInstallation(gp2(), sample::SampleInstallationOptions()); }

    QString gp2() const { return m_dir.filePath(QStringLiteral("gp2")); }
    QString file(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
    // A missing entry is seen here as an empty string, which several tests use to show that
    // something was not written.
    QString value(const QString& season, const QString& section, const char* key) const
    {
        return season::GetIniValue(section, QLatin1String(key), season);
    }

    TestProgramDir m_programDir; // Mall.lda and Corvex
    QTemporaryDir m_dir;
    sample::SampleInstallation m_sample;
};

// Neither "--slots" nor "--data" is given, so this fixes the defaults: all 16 slots, with names,
// laps and track paths.
TEST_F(ImportCommandTest, SeasonImportMakesAMissingSeasonFromTheTemplate)
{
    const QString season = file("new.vls");
    const ToolRun run
        = velmtool({ QStringLiteral("season"), QStringLiteral("import"), QStringLiteral("--gp2"), gp2(), season });

    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_TRUE(readFileBytes(season).startsWith("[Track 1]\r\nTPath="));
    for (int slot = 1; slot <= 16; ++slot) {
        SCOPED_TRACE(slot);
        // Slots count from 1 and the calendar from 0, so slot 16 reads element 15.
        const sample::SampleCircuit& c = sample::sampleCalendar()[static_cast<std::size_t>(slot - 1)];
        const season::SlotData data = season::LoadTrackData(slot, season);
        EXPECT_EQ(data.name, QLatin1String(c.name));
        EXPECT_EQ(data.laps, QString::number(c.laps));
        EXPECT_EQ(data.path, m_sample.circuits.at(slot - 1));
        EXPECT_TRUE(data.qTime.isEmpty()); // the dialog's defaults take no lap times
    }
    EXPECT_EQ(value(season, QStringLiteral("Misc"), "Point"), QLatin1String(sample::sampleSettings()[0].value));
    EXPECT_EQ(value(season, QStringLiteral("Player"), "RPower"), QStringLiteral("780")); // the template's: no settings
}

TEST_F(ImportCommandTest, SeasonImportTakesTheSlotsAndDataAsked)
{
    const QString season = file("old.vls");
    // Each slot begins with values the sample game doesn't have, so anything imported can be told
    // from what was kept.
    season::SlotData old;
    old.path = QStringLiteral("/t.dat");
    old.laps = QStringLiteral("9");
    old.name = QStringLiteral("Old");
    for (int slot = 1; slot <= 16; ++slot)
        SaveTrackData(slot, old, season);
    const ToolRun run = velmtool({ QStringLiteral("season"), QStringLiteral("import"), QStringLiteral("--gp2"), gp2(),
        season, QStringLiteral("--slots"), QStringLiteral("3,16"), QStringLiteral("--data"),
        QStringLiteral("laps,times,settings") });

    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    for (int slot = 1; slot <= 16; ++slot) {
        SCOPED_TRACE(slot);
        // Only slots 3 and 16 may change, and in them only the laps and times. Slot 4, for
        // example, must still have "9" laps and an empty race record.
        const bool asked = slot == 3 || slot == 16;
        const sample::SampleCircuit& c = sample::sampleCalendar()[static_cast<std::size_t>(slot - 1)];
        const season::SlotData data = season::LoadTrackData(slot, season);
        EXPECT_EQ(data.laps, asked ? QString::number(c.laps) : QStringLiteral("9"));
        EXPECT_EQ(data.rTime, asked ? QString::fromLatin1(c.raceRecord) : QString());
        // Names and paths were not in "--data", so even the two chosen slots keep the old ones.
        EXPECT_EQ(data.name, QStringLiteral("Old"));
        EXPECT_EQ(data.path, QStringLiteral("/t.dat"));
    }
    // 740 comes from the game; a season made from the template without importing settings has 780,
    // as the test above shows.
    EXPECT_EQ(value(season, QStringLiteral("Player"), "RPower"), QStringLiteral("740"));
    EXPECT_EQ(value(season, QStringLiteral("Misc"), "Quick"), QString::number(sample::kSampleQuickRace));
    // The season existed already, so no template filled this in, and "--data" didn't ask for it.
    EXPECT_TRUE(value(season, QStringLiteral("Misc"), "Point").isEmpty());
}

TEST_F(ImportCommandTest, SeasonImportRefusesBeforeWritingAnything)
{
    const QString season = file("never.vls");
    struct Case {
        QStringList args;
        int code;
    };
    const QStringList base { QStringLiteral("season"), QStringLiteral("import") };
    // In order: no "--gp2", a slot below 1, an empty item in the slot list, a data list that isn't
    // accepted, and a game directory that doesn't exist. Only the last has well-formed arguments,
    // hence its code 1.
    const Case cases[] = {
        { { season }, 2 },
        { { QStringLiteral("--gp2"), gp2(), season, QStringLiteral("--slots"), QStringLiteral("0") }, 2 },
        { { QStringLiteral("--gp2"), gp2(), season, QStringLiteral("--slots"), QStringLiteral("1,,2") }, 2 },
        { { QStringLiteral("--gp2"), gp2(), season, QStringLiteral("--data"), QStringLiteral("names,pictures") }, 2 },
        { { QStringLiteral("--gp2"), m_dir.filePath(QStringLiteral("nowhere")), season }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const ToolRun run = velmtool(base + c.args);
        EXPECT_EQ(run.code, c.code);
        EXPECT_FALSE(run.err.isEmpty());
        // All cases share one path, so this also shows that no season is created before the
        // arguments and the game directory have been checked.
        EXPECT_FALSE(QFileInfo::exists(season));
    }
}

TEST_F(ImportCommandTest, SettingsExportThenImportRoundTrip)
{
    const QString source = file("source.vls");
    season::MiscSettings misc;
    misc.year = 2011;
    misc.quick = 42;
    misc.grip = 333;
    misc.pitSpeed = 77;
    misc.noSpeedLimit = true;
    misc.ccFuel = true;
    SaveMiscData(misc, source);

    const ToolRun out
        = velmtool({ QStringLiteral("settings"), QStringLiteral("export"), source, QStringLiteral("--gp2"), gp2() });
    ASSERT_EQ(out.code, 0) << out.err.toStdString();
    const QByteArray state = readFileBytes(m_sample.stateFile);
    // The cast matters because char may be signed: a byte above 127 would otherwise compare as a
    // negative number.
    EXPECT_EQ(quint8(state.at(game::kQuickRaceOffset)), 42);
    // Computing the checksum again changes nothing, which shows that the export stored a matching
    // one after altering the file.
    EXPECT_EQ(withGp2Checksum(state), state);

    const QString target = file("target.vls");
    const ToolRun in
        = velmtool({ QStringLiteral("settings"), QStringLiteral("import"), target, QStringLiteral("--gp2"), gp2() });
    ASSERT_EQ(in.code, 0) << in.err.toStdString();
    season::MiscSettings back;
    // The exported value is true, so starting from false makes the comparison pass only if loading
    // really sets it.
    back.ccFuel = false;
    LoadMiscData(target, back);
    back.aids = misc.aids; // read as text; compared below
    EXPECT_EQ(back, misc);
    EXPECT_EQ(value(target, QStringLiteral("Misc"), "Aids"), misc.aids);
}

// A converted foreign season has no [Misc]/[Player]: its empty values once blanked the year and
// set switches to 255 in gp2.exe.
TEST_F(ImportCommandTest, SettingsExportRefusesASeasonWithoutSettings)
{
    // Both files are kept as they were, because a refused export must not change either of them,
    // not even in part.
    const QByteArray exe = readFileBytes(m_sample.gp2Exe);
    const QByteArray state = readFileBytes(m_sample.stateFile);
    const QString season = file("converted.vls");
    writeFileBytes(season, "[Track 1]\r\nName=Monza\r\n");
    const ToolRun run
        = velmtool({ QStringLiteral("settings"), QStringLiteral("export"), season, QStringLiteral("--gp2"), gp2() });
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Misc/Year"))) << run.err.toStdString();
    // EXPECT_TRUE with == keeps a failure short; EXPECT_EQ would print the contents of both files.
    EXPECT_TRUE(readFileBytes(m_sample.gp2Exe) == exe);
    EXPECT_TRUE(readFileBytes(m_sample.stateFile) == state);
}

TEST_F(ImportCommandTest, SeasonImportFromAnUnknownEditionDoesNotClaimSlots)
{
    // Writing at the offset equal to the file's size appends one byte. The longer gp2.exe is no
    // longer recognised as a known edition.
    writeBytesAt(m_sample.gp2Exe, QFileInfo(m_sample.gp2Exe).size(), QByteArray(1, '\0'));
    const QString season = file("season.vls");
    const ToolRun run
        = velmtool({ QStringLiteral("season"), QStringLiteral("import"), QStringLiteral("--gp2"), gp2(), season });
    EXPECT_EQ(run.code, 1);
    EXPECT_FALSE(run.out.contains(QStringLiteral("Imported"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("no slot was imported"))) << run.out.toStdString();
    // The season must not point to tracks that the command reports as not imported.
    EXPECT_TRUE(value(season, QStringLiteral("Track 1"), "TPath").isEmpty());
}

TEST_F(ImportCommandTest, SettingsExportWithUnknownEditionMovesOnlyTheQuickRace)
{
    writeBytesAt(m_sample.gp2Exe, QFileInfo(m_sample.gp2Exe).size(), QByteArray(1, '\0'));
    // Read after the byte was appended, so the later comparison shows only what the export did.
    const QByteArray exe = readFileBytes(m_sample.gp2Exe);
    const QString season = file("season.vls");
    season::MiscSettings misc;
    misc.quick = 61;
    misc.year = 2020;
    SaveMiscData(misc, season);

    const ToolRun run
        = velmtool({ QStringLiteral("settings"), QStringLiteral("export"), season, QStringLiteral("--gp2"), gp2() });

    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Velmora was not able to check your Gp2 Version.")))
        << run.err.toStdString();
    EXPECT_TRUE(readFileBytes(m_sample.gp2Exe) == exe);
    // The quick race value lies in the state file, not in gp2.exe, so it is still written although
    // the command exits with 1. A caller can't take that code to mean that nothing changed.
    EXPECT_EQ(quint8(readFileBytes(m_sample.stateFile).at(game::kQuickRaceOffset)), 61);
}

} // namespace

} // namespace velmora::test
