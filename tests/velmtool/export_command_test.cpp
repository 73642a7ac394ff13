/*
 * Runs "velmtool season export" against a sample game installation and checks what reaches the
 * game, what is refused and what can be put back. The fixture writes the game folder and a season
 * file; fill() and set() then prepare the slots, exportWith() runs the command, and shown() asks
 * the tool what the game now holds. Tests take values or bytes from the game before the export,
 * because an unchanged part can be proved only against them. Other tests cover the Export.bat
 * written for DOS tools, the restore points and a run in DOSBox.
 */
#include "support/velmtool_run.h"

#include "sample/sample_installation.h"
#include "season/profile.h"
#include "season/season_file.h"

#include "support/dos_fixture.h"
#include "support/file_fixtures.h"
#include "support/qt_gtest_printers.h"
#include "support/tree_snapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace velmora::test {

namespace {

class ExportCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        gp2 = dir.filePath(QStringLiteral("gp2"));
        sample::SampleInstallationOptions options;
        // One track for each of the 16 slots, but a single picture per size, which is all these
        // tests use.
        options.sampleTracks = 16;
        options.picturesPerSize = 1;
        sample = writeSampleInstallation(gp2, options);
        season = dir.filePath(QStringLiteral("season.vls"));
        // The season starts as a copy of the program's Mall.lda, so the original stays as it was.
        ASSERT_TRUE(QFile::copy(program.file(QStringLiteral("Mall.lda")), season));
    }

    // Slot n holds custom track n with data of its own; written in one go.
    void fill(std::initializer_list<int> slots) const
    {
        // Slot numbers run from 1 to 16 and the lists from 0: slot 9 takes tracks.at(8), "Ring 9",
        // 49 laps and tyre wear 30009. Since every value depends on the slot, data exported to the
        // wrong one is noticed.
        QByteArray content = readFileBytes(season);
        for (const int n : slots) {
            const auto put = [&](const char* key, const QString& value) {
                // profileWrite returns the changed text, so the four values of each slot pile up
                // in memory and the file is written just once, after the loop.
                content = season::profileWrite(content, season::slotSection(n).toLatin1(), key, value.toLatin1());
            };
            put("TPath", sample.tracks.at(n - 1));
            put("Name", QStringLiteral("Ring %1").arg(n));
            put("Laps", QString::number(40 + n));
            put("Ware", QString::number(30000 + n));
        }
        writeFileBytes(season, content);
    }
    // Changes one value in the season file on disk at once and leaves what fill() wrote in place.
    void set(int slot, const char* key, const QString& value) const
    {
        season::SaveIniValue(season::slotSection(slot), QLatin1String(key), value, season);
    }

    // What `game show` reads from the game for one slot.
    QJsonObject shown(int slot) const
    {
        // Reads the game through the tool, not the season file, so a value seen here has really
        // been exported. A slot that is missing in the reply gives an empty object.
        const ToolRun run = velmtool({ QStringLiteral("game"), QStringLiteral("show"), gp2, QStringLiteral("--json") });
        return QJsonDocument::fromJson(run.out.toUtf8()).object().value(season::slotSection(slot)).toObject();
    }

    // Exports the fixture's season into the fixture's game; options in more go after the fixed
    // arguments.
    ToolRun exportWith(const QStringList& more = {}) const
    {
        return velmtool(
            QStringList { QStringLiteral("season"), QStringLiteral("export"), season, QStringLiteral("--gp2"), gp2 }
            + more);
    }

    TestProgramDir program;
    QTemporaryDir dir;
    QString gp2;
    // Holds the paths of what was written: circuits.at(n - 1) is the game's file for slot n, and
    // tracks.at(n - 1) the custom track that fill() gives that slot.
    sample::SampleInstallation sample;
    QString season;
};

TEST_F(ExportCommandTest, DefaultsTakeTheDialogBoxesOfTheOccupiedSlots)
{
    fill({ 2, 9 });
    // Taken before the export, as slot 3 is empty in the season and has to come out of it
    // unchanged.
    const QJsonObject slotThree = shown(3);
    const QString wearTwo = shown(2).value(QStringLiteral("Ware")).toString();

    const ToolRun run = exportWith();
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("2 track files copied"))) << run.out.toStdString();
    for (const int slot : { 2, 9 }) {
        SCOPED_TRACE(slot);
        // The custom track replaces the contents of the game's own circuit file, whose path stays
        // the same.
        EXPECT_EQ(readFileBytes(sample.circuits.at(slot - 1)), readFileBytes(sample.tracks.at(slot - 1)));
        EXPECT_EQ(shown(slot).value(QStringLiteral("Name")).toString(), QStringLiteral("Ring %1").arg(slot));
        EXPECT_EQ(shown(slot).value(QStringLiteral("Laps")).toString(), QString::number(40 + slot));
    }
    // Tyre wear is no initial box; slot 3 was empty.
    EXPECT_EQ(shown(2).value(QStringLiteral("Ware")).toString(), wearTwo);
    EXPECT_EQ(shown(3), slotThree);
}

TEST_F(ExportCommandTest, SlotsAndDataChooseWhatGoes)
{
    fill({ 2, 9 });
    const QByteArray circuitNine = readFileBytes(sample.circuits.at(8));
    const QString nameNine = shown(9).value(QStringLiteral("Name")).toString();

    // Two choices are combined: only slot 9 of the two filled ones, and of its data only laps and
    // tyre wear. Name and track file must therefore keep what the game had.
    const ToolRun run = exportWith(
        { QStringLiteral("--slots"), QStringLiteral("9"), QStringLiteral("--data"), QStringLiteral("laps,wear") });
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    const QJsonObject nine = shown(9);
    EXPECT_EQ(nine.value(QStringLiteral("Laps")).toString(), QStringLiteral("49"));
    EXPECT_EQ(nine.value(QStringLiteral("Ware")).toString(), QStringLiteral("30009"));
    EXPECT_EQ(nine.value(QStringLiteral("Name")).toString(), nameNine);
    EXPECT_EQ(readFileBytes(sample.circuits.at(8)), circuitNine);
    // Slot 2 would show 42 laps, 40 + 2, had it been exported too.
    EXPECT_NE(shown(2).value(QStringLiteral("Laps")).toString(), QStringLiteral("42"));
}

TEST_F(ExportCommandTest, ExportBatGoesToTheBatFolderAndIsNeverRun)
{
    set(16, "BPic", sample.largePictures.first());
    // These bytes are no program. The tool has to exist for the export to name it, and a later
    // check finds it unchanged.
    writeFileBytes(gp2 + QStringLiteral("/gp2hipic.exe"), "tool");
    const QStringList args { QStringLiteral("--slots"), QStringLiteral("16"), QStringLiteral("--data"),
        QStringLiteral("pictures") };

    // The picture lies where DOS cannot open it, so Export.bat reads a copy, kept beside it: a
    // folder outside drive C: could not hold it, and nothing is written.
    const QString outside = dir.filePath(QStringLiteral("batch"));
    // Batch files are written in this test but not run, so the game's file for slot 16 must be the
    // same at the end.
    const QByteArray circuits = readFileBytes(sample.circuits.at(15));
    const ToolRun refused = exportWith(args + QStringList { QStringLiteral("--bat"), outside });
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("must lie on DOS drive C:"))) << refused.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(outside + QStringLiteral("/Export.bat")));
    // A refused export may not leave a folder for picture copies in the game either.
    EXPECT_TRUE(QDir(gp2).entryList({ QStringLiteral("VELM*") }, QDir::Dirs).isEmpty());

    const QString batchDir = gp2 + QStringLiteral("/batch");
    // A file of the user's in the target folder, which has to survive both exports into it.
    writeFileBytes(batchDir + QStringLiteral("/notes.txt"), "mine");
    const ToolRun kept = exportWith(args + QStringList { QStringLiteral("--bat"), batchDir });
    EXPECT_EQ(kept.code, 0) << kept.err.toStdString();
    const QByteArray bytes = readFileBytes(batchDir + QStringLiteral("/Export.bat"));
    const QList<QByteArray> lines = bytes.split('\n');
    // split() gives one more piece than there are line ends, so two complete lines make three. The
    // assertion also guards the at() calls below.
    ASSERT_EQ(lines.size(), 3); // two lines and the end of the last
    // Splitting at \n leaves the \r on each line, which proves the DOS line ends.
    EXPECT_TRUE(lines.at(0).contains(" -q #16 ") && lines.at(0).endsWith('\r'));
    // The game folder appears as drive C:, so batch/VELM0001/P0001.BMP inside it becomes
    // C:\BATCH\VELM0001\P0001.BMP, with names short enough for DOS.
    EXPECT_TRUE(lines.at(0).contains(" C:\\BATCH\\VELM0001\\P0001.BMP")) << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(1).contains(" -d ") && lines.at(1).endsWith('\r'));
    // The copy must hold the same bytes as the picture the season names, since it is what the tool
    // will read.
    EXPECT_EQ(
        readFileBytes(batchDir + QStringLiteral("/VELM0001/P0001.BMP")), readFileBytes(sample.largePictures.first()));
    EXPECT_TRUE(kept.out.contains(QStringLiteral("kept beside it"))) << kept.out.toStdString();
    // A folder of the user's is not emptied; the tool was never started.
    EXPECT_EQ(readFileBytes(batchDir + QStringLiteral("/notes.txt")), QByteArray("mine"));
    EXPECT_EQ(readFileBytes(gp2 + QStringLiteral("/gp2hipic.exe")), QByteArray("tool"));
    // The next Export.bat there replaces the copies of the last.
    EXPECT_EQ(exportWith(args + QStringList { QStringLiteral("--bat"), batchDir }).code, 0);
    // One folder after two exports: the second did not pile up another beside the first.
    EXPECT_EQ(QDir(batchDir).entryList({ QStringLiteral("VELM*") }, QDir::Dirs).size(), 1);

    // Without --bat the commands are only printed; neither an Export.bat nor picture copies may
    // appear on disk.
    const ToolRun shownOnly = exportWith(args);
    EXPECT_EQ(shownOnly.code, 0);
    EXPECT_TRUE(shownOnly.out.contains(QStringLiteral(" -d "))) << shownOnly.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + QStringLiteral("/Export.bat")));
    EXPECT_TRUE(QDir(gp2).entryList({ QStringLiteral("VELM*") }, QDir::Dirs).isEmpty());
    EXPECT_EQ(readFileBytes(sample.circuits.at(15)), circuits);
}

TEST_F(ExportCommandTest, StateFileKindsWithoutAStateFileAreSkipped)
{
    fill({ 4 });
    // The lap times and the qualifying setup go into this file; the laps do not, which is why they
    // can still be exported below.
    ASSERT_TRUE(QFile::remove(sample.stateFile));
    const ToolRun run = exportWith({ QStringLiteral("--data"), QStringLiteral("laps,times,qsetup") });
    // Skipping is no failure: the exit code stays 0 and each kind left out is named on standard
    // error.
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("times skipped"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("qsetup skipped")));
    // The export must not create a state file just to have somewhere to put the times.
    EXPECT_FALSE(QFileInfo::exists(sample.stateFile));
    EXPECT_EQ(shown(4).value(QStringLiteral("Laps")).toString(), QStringLiteral("44"));
}

TEST_F(ExportCommandTest, Failures)
{
    fill({ 2 });
    const QString missing = dir.filePath(QStringLiteral("gone.dat"));
    const QString ampersand = dir.filePath(QStringLiteral("a&b.exe"));
    // The file has to exist, so that the case fails over its "&" and not because nothing is found
    // there.
    writeFileBytes(ampersand, "x");
    const QString notSeason = dir.filePath(QStringLiteral("notes.txt"));
    writeFileBytes(notSeason, "hello");
    // The cases share one season file and run in this order, so what a prepare step writes stays
    // for those after it. Slot 3 keeps its missing track, but the next case exports only gp2edit
    // data and so meets its own error. The remaining ones have wrong arguments and end with 2.
    const struct {
        const char* name;
        std::function<void()> prepare;
        QStringList args;
        int code;
        QString err;
    } cases[] = {
        { "a missing track", [&] { set(3, "TPath", missing); }, {}, 1,
            QStringLiteral("Track Nr 3, ") + missing + QStringLiteral(", was not found.") },
        { "codes that carry a command",
            [&] {
                season::SaveIniValue(QStringLiteral("Misc"), QStringLiteral("ExePath"), ampersand, season);
                season::SaveIniValue(
                    QStringLiteral("Misc"), QStringLiteral("Exe"), QStringLiteral("TD & del *.*"), season);
            },
            { QStringLiteral("--data"), QStringLiteral("gp2edit") }, 1, QStringLiteral("cannot go into Export.bat") },
        { "slot 0", [] {}, { QStringLiteral("--slots"), QStringLiteral("0") }, 2, QStringLiteral("--slots") },
        { "slot 17", [] {}, { QStringLiteral("--slots"), QStringLiteral("2,17") }, 2, QStringLiteral("--slots") },
        { "an unknown kind", [] {}, { QStringLiteral("--data"), QStringLiteral("laps,wings") }, 2,
            QStringLiteral("wings") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // prepare has to run first, since the command reads the season file from disk.
        const ToolRun run = exportWith(c.args);
        EXPECT_EQ(run.code, c.code);
        EXPECT_TRUE(run.err.contains(c.err)) << run.err.toStdString();
    }
    EXPECT_EQ(velmtool({ QStringLiteral("season"), QStringLiteral("export"), season }).code, 2);
    // This file exists but is no season file, so the arguments are in order and the code is 1, not
    // 2.
    const ToolRun wrongFile
        = velmtool({ QStringLiteral("season"), QStringLiteral("export"), notSeason, QStringLiteral("--gp2"), gp2 });
    EXPECT_EQ(wrongFile.code, 1);
    EXPECT_TRUE(wrongFile.err.contains(QStringLiteral("is not a season file")));
}

// The error line carries the whole refusal, as the window's error box does: slot, track, field,
// value, range and key. The game is left as it was.
TEST_F(ExportCommandTest, AValueOutOfRangeIsRefusedNamingItsSlot)
{
    fill({ 3 });
    set(3, "Length", QStringLiteral("99999"));
    // Covers the whole game folder, so a stray new file would be noticed as well as a changed one.
    const Snapshot before = snapshot(gp2);
    const ToolRun run = exportWith();
    EXPECT_EQ(run.code, 1);
    // Compared in full, not by a part of it: 99999 lies above 19967, and the message has to name
    // the slot, the track, the range and the place in the season file.
    EXPECT_EQ(run.err,
        QStringLiteral("velmtool: Slot 3, Ring 3: the track length 99999 m is out of range; the export takes "
                       "0\u201319967 m (Length in [Track 3] of season.vls). Nothing was exported. (error 6)\n"));
    // Nothing may be reported as done when the export was refused.
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(snapshot(gp2) == before) << diff(before, snapshot(gp2));
}

TEST_F(ExportCommandTest, TheRestorePointOfAnExportIsListedAndPutBack)
{
    fill({ 2 });
    // Both files are changed by the export, so both are needed to show that the restore is
    // complete.
    const QByteArray circuitBefore = readFileBytes(sample.circuits.at(1));
    const QByteArray exeBefore = readFileBytes(sample.gp2Exe);
    const ToolRun exported = exportWith();
    ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
    // The id is known only from the tool's own output; \S+ takes it up to the next space.
    const QRegularExpressionMatch made
        = QRegularExpression(QStringLiteral("Restore point (\\S+) keeps")).match(exported.out);
    ASSERT_TRUE(made.hasMatch()) << exported.out.toStdString();
    const QString id = made.captured(1);

    const ToolRun listed = velmtool({ QStringLiteral("game"), QStringLiteral("restore-points"), gp2 });
    EXPECT_EQ(listed.code, 0);
    // The id opens the line, so a user can copy it from the list into the restore command.
    EXPECT_TRUE(listed.out.startsWith(id)) << listed.out.toStdString();
    EXPECT_TRUE(listed.out.contains(QStringLiteral("season.vls")));
    const ToolRun json
        = velmtool({ QStringLiteral("game"), QStringLiteral("restore-points"), gp2, QStringLiteral("--json") });
    const QJsonArray points = QJsonDocument::fromJson(json.out.toUtf8()).array();
    // Asserted because at(0) is used next; one export makes one restore point.
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(points.at(0).toObject().value(QStringLiteral("id")).toString(), id);
    // gp2.exe and slot 2's file; the state file took nothing new.
    EXPECT_EQ(points.at(0).toObject().value(QStringLiteral("files")).toArray().size(), 2);

    // Without --yes nothing is written.
    const ToolRun asked = velmtool({ QStringLiteral("game"), QStringLiteral("restore"), gp2 });
    EXPECT_EQ(asked.code, 1);
    // Still different from the old bytes: this shows both that the export changed the file and
    // that the refused restore did not touch it.
    EXPECT_TRUE(readFileBytes(sample.circuits.at(1)) != circuitBefore);

    const ToolRun restored
        = velmtool({ QStringLiteral("game"), QStringLiteral("restore"), gp2, id, QStringLiteral("--yes") });
    EXPECT_EQ(restored.code, 0) << restored.err.toStdString();
    EXPECT_TRUE(readFileBytes(sample.circuits.at(1)) == circuitBefore);
    EXPECT_TRUE(readFileBytes(sample.gp2Exe) == exeBefore);

    // An id of the right form that no export made. Even with --yes it must fail instead of falling
    // back to the point that does exist.
    const ToolRun unknown = velmtool({ QStringLiteral("game"), QStringLiteral("restore"), gp2,
        QStringLiteral("19990101-000000"), QStringLiteral("--yes") });
    EXPECT_EQ(unknown.code, 1);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("No restore point 19990101-000000"))) << unknown.err.toStdString();
}

TEST_F(ExportCommandTest, RunDosRunsExportBatInDosBoxAndWaits)
{
    // DOSBox is an outside program, so without it the test is skipped and not failed.
    if (!dosboxInstalled())
        GTEST_SKIP() << "DOSBox is not installed (scripts/setup installs it)";
    QTemporaryDir home; // DOSBox writes its default configuration there
    EnvOverride environment;
    // Set before the first run, so that DOSBox finds the temporary folder as its home and the
    // user's own configuration is left alone.
    environment.set("HOME", home.path());
    fill({ 16 });
    set(16, "BPic", sample.largePictures.first());
    const QStringList pictures { QStringLiteral("--data"), QStringLiteral("pictures") };

    // A small DOS program that prints a text takes the tool's place, so the test sees whether
    // Export.bat really started it.
    writeFileBytes(gp2 + QStringLiteral("/gp2hipic.exe"), dosEchoProgram("hipic ran"));
    const ToolRun ran = exportWith(pictures + QStringList { QStringLiteral("--run-dos") });
    EXPECT_EQ(ran.code, 0) << ran.err.toStdString();
    // The same two lines as in the Export.bat test: one with -q and one with -d.
    EXPECT_TRUE(ran.out.contains(QStringLiteral("Export.bat ran in DOSBox: 2 line(s)"))) << ran.out.toStdString();

    // This one prints a refusal and is given 2 as well, and the run has to count as failed.
    writeFileBytes(gp2 + QStringLiteral("/gp2hipic.exe"), dosEchoProgram("hipic refused", 2));
    const ToolRun failed = exportWith(pictures + QStringList { QStringLiteral("--run-dos") });
    EXPECT_EQ(failed.code, 1);
    // What the DOS program printed is passed on, so the user learns the reason and not just that
    // something failed.
    EXPECT_TRUE(failed.err.contains(QStringLiteral("hipic refused"))) << failed.err.toStdString();
    // The folder with the picture copies must go after a failed run too.
    EXPECT_TRUE(QDir(gp2).entryList({ QStringLiteral("VELM*") }, QDir::Dirs).isEmpty());

    // The refusing tool is still in place from the step before, so the working one is put back
    // first.
    writeFileBytes(gp2 + QStringLiteral("/gp2hipic.exe"), dosEchoProgram("hipic ran"));
    // A kept Export.bat keeps the copies it reads beside it, also after a run, so that it can be
    // run again by hand; the run's own folder goes.
    const QString batchDir = gp2 + QStringLiteral("/bat");
    const ToolRun kept
        = exportWith(pictures + QStringList { QStringLiteral("--bat"), batchDir, QStringLiteral("--run-dos") });
    EXPECT_EQ(kept.code, 0) << kept.err.toStdString();
    // One folder remains beside the kept Export.bat, while the check after it finds none in the
    // game folder itself.
    EXPECT_EQ(QDir(batchDir).entryList({ QStringLiteral("VELM*") }, QDir::Dirs).size(), 1);
    EXPECT_TRUE(QDir(gp2).entryList({ QStringLiteral("VELM*") }, QDir::Dirs).isEmpty());
}

} // namespace

} // namespace velmora::test
