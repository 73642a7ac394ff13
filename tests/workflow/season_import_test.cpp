/*
 * Tests workflow::importSeason by building a sample game and a season file full of known old
 * values in a temporary folder, importing, and reading the season back. Most checks compare a
 * snapshot of the season file taken before the import with its state afterwards, so a key the
 * import should have left alone shows up as well as a key it should have written. Order matters in
 * a test: changes to the sample game's files come before the import, and the snapshot comes after
 * the season is filled. The failing imports are checked by error number and by the season file
 * staying the same byte for byte.
 */
#include "workflow/season_import.h"

#include "game/game_install.h"
#include "game/game_paths.h"
#include "game/game_state_file.h"
#include "harnix/runtime_error.h"
#include "sample/sample_installation.h"
#include "season/profile.h"
#include "season/season_file.h"

#include "support/directory_listings.h"
#include "support/file_fixtures.h"
#include "support/gp2_exe_fixture.h"
#include "support/qt_gtest_printers.h"
#include "support/recording_messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace velmora::test {

namespace {

// Every value of a season file by lower-cased section and key, as the bytes hold it.
using SeasonValues = std::map<std::pair<QString, QString>, QByteArray>;

// Reads the file itself instead of going through season::GetIniValue, so blanks at the end of a
// value and keys no loader asks for stay visible. Section and key are lower-cased to make lookups
// independent of case, which means callers must ask for "track 3", not "Track 3". When a key is
// repeated within a section, the last one wins.
SeasonValues seasonValues(const QString& file)
{
    SeasonValues values;
    QString section;
    for (const QByteArray& line : readFileBytes(file).split('\n')) {
        // Only one carriage return is cut off, so files with either line ending give the same
        // values while blanks before the line end survive.
        const QByteArray text = line.endsWith('\r') ? line.chopped(1) : line;
        if (text.startsWith('[')) {
            // For "[Track 3]" the closing bracket is at index 8, so 7 characters are taken from
            // index 1, giving "track 3" once lowered.
            section = QString::fromLatin1(text.mid(1, text.indexOf(']') - 1)).toLower();
            continue;
        }
        const qsizetype eq = text.indexOf('=');
        // The first '=' ends the key, so later ones belong to the value. Without any '=' the index
        // is -1, and at 0 there would be no key; both kinds of line are skipped.
        if (eq > 0)
            values[{ section, QString::fromLatin1(text.left(eq)).toLower() }] = text.mid(eq + 1);
    }
    return values;
}

// The (section, key) pairs whose values differ or exist in one file only.
std::vector<std::pair<QString, QString>> changedKeys(const SeasonValues& before, const SeasonValues& after)
{
    // New and altered keys come first, in the map's sorted order, and keys missing from the second
    // file are appended after them. A test that compares the whole vector relies on this order.
    std::vector<std::pair<QString, QString>> changed;
    for (const auto& [key, value] : after) {
        const auto old = before.find(key);
        if (old == before.end() || old->second != value)
            changed.push_back(key);
    }
    for (const auto& [key, value] : before) {
        if (after.find(key) == after.end())
            changed.push_back(key);
    }
    return changed;
}

// Holds what the tests share: the temporary folder, the files of the last sample game written, and
// the messages recorded. GoogleTest builds a new fixture for each test, so nothing carries over
// between them.
class SeasonImportTest : public ::testing::Test {
protected:
    // A season whose every key holds a value of its own, so any key the import writes shows.
    QString filledSeason()
    {
        QString file = m_dir.filePath(QStringLiteral("velm1.lda"));
        // A test may call this more than once, as the loop over editions does. Removing the file
        // first keeps anything an earlier import wrote out of the next snapshot.
        QFile::remove(file);
        for (int slot = 1; slot <= 16; ++slot) {
            const QString n = QString::number(slot);
            // The values are matched to fields by position, so their order must follow the struct.
            // Tests look for some of these texts later: "2:01.000" must still be the qualifying
            // time when lap times are not imported, and "R Driver" must be gone when they are.
            season::SaveTrackData(slot,
                { QStringLiteral("/old/track") + n + QStringLiteral(".dat"), QStringLiteral("10"), QStringLiteral("1"),
                    QStringLiteral("1000"), QStringLiteral("Old ") + n, QStringLiteral("Land ") + n,
                    QStringLiteral("Oldish"), QStringLiteral("2:00.000"), QStringLiteral("2:01.000"),
                    QStringLiteral("2000-01-01"), QStringLiteral("2000-01-02"), QStringLiteral("R Driver"),
                    QStringLiteral("Q Driver"), QStringLiteral("R Team"), QStringLiteral("Q Team"),
                    QStringLiteral("/old/big.bmp"), QStringLiteral("/old/small.bmp") },
                file);
        }
        // These values tell an import from no import: 40 must stay when there is no state file to
        // read it from, the 1000 of rPower must give way to 740, and ccFuel must stay on because
        // the season import does not read it.
        season::MiscSettings misc;
        misc.year = 2001;
        misc.quick = 40;
        misc.rPower = 1000;
        misc.ccFuel = true;
        misc.useTeamPower = false;
        SaveMiscData(misc, file);
        season::SaveIniValue(QStringLiteral("Misc"), QStringLiteral("Point"), QString(52, QLatin1Char('9')), file);
        return file;
    }

    game::GameInstall install(
        const sample::SampleInstallationOptions& options = {}, const QString& name = QStringLiteral("gp2"))
    {
        // Replaces m_sample, so after a second call it describes only the newest game. Tests that
        // damage a game file take its path from here.
        m_sample = writeSampleInstallation(m_dir.filePath(name), options);
        return { m_dir.filePath(name), 0 };
    }

    QTemporaryDir m_dir;
    sample::SampleInstallation m_sample;
    RecordingMessages m_messages;
};

TEST_F(SeasonImportTest, DefaultsReadTheCircuitsAndPointsOfEveryEdition)
{
    struct Case {
        int edition;
        bool upperCase;
    };
    for (const Case& c : { Case { 1, false }, Case { 2, true }, Case { 7, false } }) {
        SCOPED_TRACE(c.edition);
        sample::SampleInstallationOptions options;
        options.edition = c.edition;
        options.upperCaseNames = c.upperCase;
        // Each edition gets a folder of its own, such as gp2-1 or gp2-7, so files with capital and
        // small names never mix in one game.
        game::GameInstall game = install(options, QStringLiteral("gp2-%1").arg(c.edition));
        const QString season = filledSeason();
        // Taken per edition, after the season has been filled anew, so the comparison below sees
        // this import alone.
        const SeasonValues before = seasonValues(season);

        const workflow::ImportResult result = importSeason(game, season, workflow::ImportOptions(), m_messages);

        EXPECT_EQ(result.exeVersion, c.edition);
        // The edition found is expected in the install passed in as well as in the result;
        // install() started it from 0.
        EXPECT_EQ(game.exeVersion, c.edition);
        EXPECT_TRUE(m_messages.shown.isEmpty());
        for (int slot = 1; slot <= 16; ++slot) {
            SCOPED_TRACE(slot);
            // Slots count from 1 and the calendar from 0, so slot 3 is compared with entry 2.
            const sample::SampleCircuit& circuit = sample::sampleCalendar()[static_cast<std::size_t>(slot - 1)];
            const season::SlotData data = season::LoadTrackData(slot, season);
            EXPECT_EQ(data.name, QLatin1String(circuit.name));
            EXPECT_EQ(data.country, QLatin1String(circuit.country));
            // The imported adjective keeps a trailing blank in the file, as the test for slot
            // three shows from the raw bytes. The loaded value is compared with the trimmed text.
            EXPECT_EQ(data.adjective, QString::fromLatin1(circuit.adjective).trimmed());
            EXPECT_EQ(data.laps, QString::number(circuit.laps));
            EXPECT_EQ(data.length, QString::number(circuit.metres));
            EXPECT_EQ(data.ware, QString::number(circuit.wear));
            EXPECT_EQ(data.path, m_sample.circuits.at(slot - 1)); // the file as it is named on disk
            EXPECT_TRUE(QFileInfo(data.path).isFile());
            EXPECT_TRUE(result.occupied[static_cast<std::size_t>(slot - 1)]);
            EXPECT_EQ(data.qTime, QStringLiteral("2:01.000")); // lap times are not among the defaults
        }
        // Relies on the points being the first entry of sampleSettings(), so reordering that table
        // would break this check.
        EXPECT_EQ(season::GetIniValue(QStringLiteral("Misc"), QStringLiteral("Point"), season),
            QLatin1String(sample::sampleSettings()[0].value));
        const SeasonValues after = seasonValues(season);
        // The checks above cover the keys that should change. This one catches any other: with
        // default options only track sections and the points may differ.
        for (const auto& [section, key] : changedKeys(before, after))
            EXPECT_TRUE(section.startsWith(QLatin1String("track ")) || key == QLatin1String("point"))
                << section.toStdString() << '/' << key.toStdString();
    }
}

TEST_F(SeasonImportTest, SlotThreeNamesAloneChangeOnlyItsTextsAndTrack)
{
    game::GameInstall game = install();
    const QString season = filledSeason();
    const SeasonValues before = seasonValues(season);
    workflow::ImportOptions options;
    // Index 2 is slot 3. With the numbers and points switched off, what the defaults still import
    // is the texts and the track path.
    options.slots.fill(false);
    options.slots[2] = true;
    options.laps = options.trackLength = options.wear = options.points = false;

    const workflow::ImportResult result = importSeason(game, season, options, m_messages);

    const SeasonValues after = seasonValues(season);
    // Listed in the order changedKeys returns them, sorted by key within the one section. An equal
    // vector also proves that no other slot changed and no key was lost.
    const std::vector<std::pair<QString, QString>> expected { { QStringLiteral("track 3"),
                                                                  QStringLiteral("adjective") },
        { QStringLiteral("track 3"), QStringLiteral("country") }, { QStringLiteral("track 3"), QStringLiteral("name") },
        { QStringLiteral("track 3"), QStringLiteral("tpath") } };
    EXPECT_EQ(changedKeys(before, after), expected);
    // Reads the raw bytes, since loading could hide the trailing blank. Keys must be given in
    // lower case, and at() throws on a missing one, which fails the test instead of comparing an
    // empty value.
    const auto value = [&after](const char* key) {
        return after.at({ QStringLiteral("track 3"), QLatin1String(key) });
    };
    EXPECT_EQ(value("name"), "Autodromo Enzo e Dino Ferrari");
    EXPECT_EQ(value("country"), "San Marino");
    // The game's own adjective, its trailing blank included.
    EXPECT_EQ(value("adjective"), "San Marino ");
    EXPECT_EQ(
        QString::fromLatin1(value("tpath")), game::resolveGamePath(game.gp2Dir, QStringLiteral("Circuits/f1ct03.dat")));
    // The other slots must stay false although their circuits exist in the game: a slot that was
    // not chosen is not reported as occupied.
    std::array<bool, 16> occupied {};
    occupied[2] = true;
    EXPECT_EQ(result.occupied, occupied);
}

TEST_F(SeasonImportTest, LapTimesAndQuickRaceComeFromTheStateFile)
{
    game::GameInstall game = install();
    // Slot 2's qualifying driver field all zero bytes: no name at all.
    writeBytesAt(m_sample.stateFile, lapRecordOffset(game::kStateFileLapRecordBase, 2, game::RecordKind::Qual),
        QByteArray(23, '\0'));
    const QString season = filledSeason();
    workflow::ImportOptions options;
    options.lapTimes = true;
    options.settings = true;

    importSeason(game, season, options, m_messages);

    for (int slot = 1; slot <= 16; ++slot) {
        SCOPED_TRACE(slot);
        const sample::SampleCircuit& circuit = sample::sampleCalendar()[static_cast<std::size_t>(slot - 1)];
        const season::SlotData data = season::LoadTrackData(slot, season);
        EXPECT_EQ(data.qTime, QLatin1String(circuit.qualifyingRecord));
        EXPECT_EQ(data.rTime, QLatin1String(circuit.raceRecord));
        EXPECT_EQ(data.rDate, QLatin1String(circuit.raceDate));
        EXPECT_FALSE(data.rDriver.isEmpty());
        // The season was filled with "R Driver", so a name that is merely not empty would not
        // prove that one was read.
        EXPECT_NE(data.rDriver, QStringLiteral("R Driver"));
        EXPECT_FALSE(data.qTeam.isEmpty());
        // Slot 2 must end up empty, so a blank name in the state file replaces the old "Q Driver"
        // instead of leaving it there. The other slots must have a name.
        EXPECT_EQ(data.qDriver.isEmpty(), slot == 2);
    }
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Misc"), QStringLiteral("Quick"), season),
        QString::number(sample::kSampleQuickRace));
}

TEST_F(SeasonImportTest, SettingsComeFromGp2ExeExceptTheFuelDisplay)
{
    game::GameInstall game = install();
    const QString season = filledSeason();
    workflow::ImportOptions options;
    options.settings = true;

    importSeason(game, season, options, m_messages);

    for (const sample::SampleSetting& s : sample::sampleSettings()) {
        SCOPED_TRACE(s.key);
        const QString value = season::GetIniValue(QLatin1String(s.section), QLatin1String(s.key), season);
        // The 1 is what filledSeason() stored through ccFuel, so it shows that the import left the
        // key alone.
        if (QLatin1String(s.key) == QLatin1String("CCFuel"))
            EXPECT_EQ(value, QStringLiteral("1")); // read by the Misc page's Import only
        else
            EXPECT_EQ(value, QLatin1String(s.value));
    }
}

TEST_F(SeasonImportTest, WithoutStateFileNoRecordIsReadAndNothingCreated)
{
    sample::SampleInstallationOptions noState;
    noState.withStateFile = false;
    game::GameInstall game = install(noState);
    const QString season = filledSeason();
    const SeasonValues before = seasonValues(season);
    workflow::ImportOptions options;
    options.lapTimes = true;
    options.settings = true;

    importSeason(game, season, options, m_messages);

    for (const auto& [section, key] : changedKeys(before, seasonValues(season))) {
        // Record keys start with q or r, as in qtime and rdriver, and so does quick, which must
        // not change either. The two power settings share those letters but come from gp2.exe, so
        // they are let through.
        EXPECT_FALSE(key.startsWith(QLatin1Char('q')) && key != QLatin1String("qpower")) << key.toStdString();
        EXPECT_FALSE(key.startsWith(QLatin1Char('r')) && key != QLatin1String("rpower")) << key.toStdString();
    }
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Misc"), QStringLiteral("Quick"), season), QStringLiteral("40"));
    // Changed from 1000, which shows that a missing state file does not stop the settings from
    // being read.
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Player"), QStringLiteral("RPower"), season), QStringLiteral("740"));
    EXPECT_FALSE(QFileInfo::exists(game::resolveGamePath(game.gp2Dir, QStringLiteral("f1gstate.sav"))));
}

TEST_F(SeasonImportTest, UnknownEditionReadsOnlyTheStateFile)
{
    game::GameInstall game = install();
    // Writing at the file's size appends one byte, which is enough for the edition not to be
    // recognised.
    writeBytesAt(m_sample.gp2Exe, QFileInfo(m_sample.gp2Exe).size(), QByteArray(1, '\0'));
    // Read after the extra byte was added, so the comparison at the end shows whether the import
    // itself wrote to the game's program.
    const QByteArray exe = readFileBytes(m_sample.gp2Exe);
    const QString season = filledSeason();
    const SeasonValues before = seasonValues(season);
    workflow::ImportOptions options;
    options.lapTimes = true;
    options.settings = true;

    const workflow::ImportResult result = importSeason(game, season, options, m_messages);

    EXPECT_EQ(result.exeVersion, 0);
    // Told after the import, in one message with everything else left out.
    EXPECT_TRUE(m_messages.texts().isEmpty());
    // Stops the test on a wrong count, because the lines below index into the list.
    ASSERT_EQ(result.notes.size(), 2);
    EXPECT_EQ(result.notes.first(), game::unknownEditionText());
    EXPECT_TRUE(result.notes.at(1).startsWith(QStringLiteral("Nothing was read from gp2.exe")));
    const std::array<bool, 16> none {};
    EXPECT_EQ(result.occupied, none);
    for (const auto& [section, key] : changedKeys(before, seasonValues(season))) {
        const bool record = key.endsWith(QLatin1String("time")) || key.endsWith(QLatin1String("date"))
            || key.endsWith(QLatin1String("driver")) || key.endsWith(QLatin1String("team"));
        EXPECT_TRUE(record || key == QLatin1String("quick")) << section.toStdString() << '/' << key.toStdString();
    }
    // The loop above would also pass if nothing had been imported; this shows that the records
    // really were read.
    EXPECT_EQ(season::LoadTrackData(1, season).qTime, QLatin1String(sample::sampleCalendar()[0].qualifyingRecord));
    EXPECT_EQ(readFileBytes(m_sample.gp2Exe), exe);
}

TEST_F(SeasonImportTest, FailureLeavesTheWorkingCopyAsItWas)
{
    game::GameInstall game = install();
    // Long enough for the first slots' records, not for slot 16's.
    QFile::resize(m_sample.stateFile, lapRecordOffset(game::kStateFileLapRecordBase, 16, game::RecordKind::Qual) + 10);
    const QString season = filledSeason();
    const QByteArray before = readFileBytes(season);
    workflow::ImportOptions options;
    options.lapTimes = true;

    try {
        importSeason(game, season, options, m_messages);
        // FAIL() returns from the test, so the checks after the catch run only when the expected
        // error was thrown.
        FAIL() << "a short state file was read";
    } catch (const harnix::RuntimeError& e) {
        EXPECT_EQ(e.number(), static_cast<int>(harnix::ErrorCode::InputPastEndOfFile));
    }
    EXPECT_EQ(readFileBytes(season), before);
    // Only plain files are listed, so the game's folder does not count. Any working file left next
    // to the season would appear here.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("velm1.lda") });
}

// A game of a DOS copy names its files in capitals, so every name the import asks for is found in
// another case: each folder is still listed once.
TEST_F(SeasonImportTest, AnImportListsEachGameFolderOnce)
{
    sample::SampleInstallationOptions upper;
    upper.upperCaseNames = true;
    game::GameInstall game = install(upper);
    const QString season = filledSeason();
    workflow::ImportOptions options;
    options.lapTimes = true;
    options.settings = true;
    // Created after the game and the season are written, directly before the import whose folder
    // listings are to be counted.
    const DirectoryListings listings;
    importSeason(game, season, options, m_messages);
    int listed = 0;
    for (auto it = listings.all().cbegin(); it != listings.all().cend(); ++it) {
        // The season lies in the parent folder, outside the game, so listings of that folder are
        // not held to the limit.
        if (!it.key().startsWith(game.gp2Dir))
            continue;
        ++listed;
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    }
    EXPECT_GE(listed, 2); // the game folder and CIRCUITS/ were read from their listings
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("Laps"), season).isEmpty(), false);
}

TEST_F(SeasonImportTest, MissingGp2ExeIsFileNotFound)
{
    // The folder is never created, so there is no program to find. The season must come through
    // this early failure unchanged too.
    game::GameInstall game { m_dir.filePath(QStringLiteral("nowhere")), 2 };
    const QString season = filledSeason();
    const QByteArray before = readFileBytes(season);
    try {
        importSeason(game, season, workflow::ImportOptions(), m_messages);
        FAIL() << "imported without gp2.exe";
    } catch (const harnix::RuntimeError& e) {
        EXPECT_EQ(e.number(), static_cast<int>(harnix::ErrorCode::FileNotFound));
    }
    EXPECT_EQ(readFileBytes(season), before);
}

} // namespace

} // namespace velmora::test
