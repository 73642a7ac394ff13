// Export.bat run in the real DOSBox, with a stand-in for gp2hipic.exe that prints the file it is
// given: its output shows which bytes DOS read by each name Export.bat holds. Also the lines DOS
// cannot take, which are refused before the game is written, and runs that are stopped.
#include "workflow/export_batch_run.h"
#include "workflow/season_export.h"

#include "game/dos_drive.h"
#include "game/dos_runner.h"
#include "game/dos_settings.h"
#include "game/game_install.h"
#include "game/restore_point_store.h"
#include "harnix/file_tools.h"
#include "harnix/runtime_error.h"
#include "sample/sample_installation.h"
#include "season/profile.h"
#include "season/season_file.h"

#include "support/dos_fixture.h"
#include "support/error_of.h"
#include "support/file_fixtures.h"
#include "support/no_dialogs.h"
#include "support/qt_gtest_printers.h"
#include "support/recording_messages.h"
#include "support/tree_snapshot.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::test {

namespace {

// Our DOS work folders (VELMnnnn) anywhere under `root`.
QStringList workFoldersUnder(const QString& root)
{
    QStringList found;
    // Looks at every depth and returns full paths, so a comparison with an empty list names the
    // folder that was left behind.
    QDirIterator it(root, { QStringLiteral("VELM*") }, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

// A relative path of folders with 8.3 names that is exactly `length` characters long.
QString folderChain(int length)
{
    // Fills the length with names of eight characters and a separator, then one shorter last name.
    // For 47 there are five times 8 + 1 = 45 characters and a last name "E0" of two. The length
    // must be at least 1.
    QStringList parts;
    int left = length;
    // A rest of 8 or less fits into the last name. With a rest of 9 the loop takes 7, and 9 - 7 -
    // 1 leaves one character for it, as in "D000000/E".
    while (left > 8) {
        // Nine would leave nothing after the separator.
        const int take = left == 9 ? 7 : 8;
        parts << QStringLiteral("D%1").arg(parts.size() + 1, 7, 10, QLatin1Char('0')).left(take);
        left -= take + 1;
    }
    parts << QStringLiteral("E%1").arg(parts.size() + 1, 7, 10, QLatin1Char('0')).left(left);
    QString chain = parts.join(QLatin1Char('/'));
    EXPECT_EQ(chain.size(), length);
    return chain;
}

// The block finish() wrote to the log for one line: "[line N: subject]" and what the line printed.
QByteArray logBlock(const QByteArray& log, int line)
{
    const qsizetype at = log.indexOf("[line " + QByteArray::number(line) + ": ");
    if (at < 0)
        return {};
    // The search pattern begins with the line break before a header, so the block's own header is
    // not found again. The last block has no successor and runs to the end of the log.
    const qsizetype next = log.indexOf("\r\n[line ", at);
    return log.mid(at, next < 0 ? -1 : next - at);
}

// The sample game is written once and copied for each case: the builder syncs every file.
QString sampleGame()
{
    // Both are static, so the folder lasts until the program ends and later tests in the same
    // process copy from it.
    static QTemporaryDir store;
    static QString written;
    if (written.isEmpty()) {
        const QString path = store.filePath(QStringLiteral("gp2"));
        writeSampleInstallation(path, sample::SampleInstallationOptions {});
        // The menu pictures' index; the stand-in prints it for the -d line.
        writeFileBytes(path + QStringLiteral("/bitmaps/f1pcsvga.bin"), "menu picture index");
        // Set last: if the builder throws, the path stays empty and the next call starts again.
        written = path;
    }
    return written;
}

// Returns void because ASSERT_TRUE needs that. A failed copy leaves this function only; the
// calling test goes on, marked as failed.
void copyFolder(const QString& from, const QString& to)
{
    // Lists files only, so an empty folder in the source is not copied; the other folders come
    // from mkpath below.
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The part cut from the source path keeps its leading slash: /a/gp2/bitmaps/x with from =
        // /a/gp2 gives /bitmaps/x.
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy does not overwrite, so the target folder must not hold these files yet.
        ASSERT_TRUE(QFile::copy(source, target)) << target.toStdString();
    }
}

// Slots count from 1 and the array from 0: slot 16 sets index 15. A slot of 0 would become a huge
// index, so callers must pass 1 or more.
workflow::ExportOptions optionsFor(int slot, std::initializer_list<workflow::ExportData> data)
{
    workflow::ExportOptions options;
    options.slots[static_cast<size_t>(slot - 1)] = true;
    for (const workflow::ExportData kind : data)
        options.check(kind, true);
    return options;
}

// A GP2Edit patch that marks gp2.exe (%1 is the game folder) and then never ends.
const QByteArray kEndlessPatch = "@ECHO OFF\r\nECHO PATCHED>>%1GP2.EXE\r\n:L\r\nGOTO L\r\n";

// Holds one season and one game per test. install() comes first, as exe(), tool() and run() build
// on the folder it sets; set() and setMisc() then change the season, run() exports it and
// runBatch() takes the result through DOSBox. An export that is refused throws out of run(), so
// those tests wrap the call in caughtError().
class ExportBatchDosTest : public ::testing::Test {
protected:
    // A skip here keeps the test body from running, so the tests need no check of their own for
    // DOSBox.
    void SetUp() override
    {
        if (!dosboxInstalled())
            GTEST_SKIP() << "DOSBox is not installed (scripts/setup installs it)";
        ASSERT_TRUE(dir.isValid());
        season = dir.filePath(QStringLiteral("season.vls"));
        // The season is a copy in the temporary folder, so the tests can set keys in it freely.
        ASSERT_TRUE(QFile::copy(program.file(QStringLiteral("Mall.lda")), season));
        // The game has no gp2hipic.exe: the export copies the stand-in from here.
        writeFileBytes(program.file(QStringLiteral("Gp2Utils/gp2hipic.exe")), dosCatProgram());
    }

    // Can be called again with another folder, as the tests with several cases do; gp2 and game
    // then point to the newest copy.
    void install(const QString& folder)
    {
        gp2 = folder;
        copyFolder(sampleGame(), gp2);
        game = game::GameInstall { gp2, 0 };
    }
    QString exe() const { return gp2 + QStringLiteral("/gp2.exe"); }
    // The sample game comes without this file. Its presence shows that an export has written to
    // the game.
    QString tool() const { return gp2 + QStringLiteral("/gp2hipic.exe"); }

    void set(int slot, const char* key, const QString& value) const
    {
        season::SaveIniValue(season::slotSection(slot), QLatin1String(key), value, season);
    }
    void setMisc(const char* key, const QString& value) const
    {
        season::SaveIniValue(QStringLiteral("Misc"), QLatin1String(key), value, season);
    }
    // Makes the folders on the way and returns the path, so a call can stand as the value of a
    // season key.
    QString newFile(const QString& path, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeFileBytes(path, bytes);
        return path;
    }

    workflow::ExportResult run(const workflow::ExportOptions& options)
    {
        return exportSeason(season, options, game, program.path(), messages, files);
    }
    // Export.bat of `result` run in DOSBox as velmtool --run-dos runs it.
    workflow::BatchRunOutcome runBatch(const workflow::ExportResult& result, const game::DosSettings& dos)
    {
        // The runner comes first because the batch needs its drive. The batch then supplies the
        // job, and finish() turns what the runner reports into the outcome and the log.
        game::DosRunner runner(dos, gp2);
        workflow::ExportBatchRun batch(result, runner.drive(), gp2);
        return batch.finish(runner.run(batch.job()));
    }
    // Read this after finish(), which writes the blocks that logBlock() looks for. The path does
    // not depend on a test or runner, so it is the log of the latest run.
    static QByteArray lastLog() { return readFileBytes(game::DosRunner::logFilePath()); }

    // The pictures of slot 3 and the endless patch, exported and ready to run.
    workflow::ExportResult exportEndlessPatch()
    {
        // Gives two batch lines: the first prints the picture and ends, the second marks gp2.exe
        // and loops. A run stopped in between has one finished line and one unfinished line to
        // report.
        install(dir.filePath(QStringLiteral("gp2")));
        set(3, "BPic", newFile(dir.filePath(QStringLiteral("menu.bmp")), "slot three picture"));
        patch = newFile(dir.filePath(QStringLiteral("endless.bat")), kEndlessPatch);
        setMisc("ExePath", patch);
        setMisc("Exe", QStringLiteral("CC "));
        workflow::ExportOptions options
            = optionsFor(3, { workflow::ExportData::Pictures, workflow::ExportData::Gp2Edit });
        options.runBatchWith = game::DosSettings { QStringLiteral("dosbox"), {}, {} };
        workflow::ExportResult result = run(options);
        EXPECT_EQ(result.batchLines.size(), 2);
        return result;
    }

    TestProgramDir program;
    DosSandbox sandbox; // after the program folder: its data folder is the one in use
    QTemporaryDir dir;
    QString season;
    QString gp2;
    QString patch;
    game::GameInstall game;
    RecordingMessages messages;
    // Must be declared before files, which is initialised with it: members are built in this order
    // and destroyed in reverse.
    NoDialogs dialogs;
    harnix::FileTools files { dialogs };
};

// What the export may do with a picture: name it by its own DOS path, name a copy in a work
// folder, or throw before it has written anything.
enum class Naming { Direct, Copied, Refused };

// One picture export and the outcome expected of it. The game, the picture and the twin get
// different bytes or places under the case's folder, so the log can tell which file DOS opened.
struct NamingCase {
    const char* name;
    QString drive; // drive C:, relative to the case's folder; "" is the game folder itself
    QString game; // relative to the case's folder
    QString picture; // the season's large picture of slot 16, relative to the case's folder
    QString twin; // a file DOS might open instead, "" for none
    Naming naming;
    const char* refusal = ""; // what the refusal says
    QString keptBatch = {}; // Export.bat kept here with its copies, "" for none
};

// Each case exports one picture. Where that is allowed the batch is run, and the log must show the
// picture's own bytes and not the twin's; where it is refused the case's folder must be unchanged.
TEST_F(ExportBatchDosTest, DosReadsExactlyTheSeasonsPictureOrTheExportIsRefusedUntouched)
{
    const QString root = dir.filePath(QStringLiteral("cases"));
    // Drive C: as a folder of exactly n bytes in its path, for DOSBox's mount limit.
    const auto paddedTo = [&](int bytes) {
        // The limit counts bytes, hence encodeName(). "/cNN/" takes 5 of them: with a root of 20
        // bytes, 238 - 20 - 5 leaves a folder name of 213. A name must have at least one byte and
        // stay within the 255 that file systems commonly allow; otherwise the result is empty and
        // the test is skipped.
        const auto pad = static_cast<int>(bytes - QFile::encodeName(root).size() - QStringLiteral("/cNN/").size());
        return pad > 0 && pad < 256 ? QString(pad, QLatin1Char('d')) : QString();
    };
    const QString at238 = paddedTo(game::kMountPathLimit);
    const QString at239 = paddedTo(game::kMountPathLimit + 1);
    if (at238.isEmpty() || at239.isEmpty())
        GTEST_SKIP() << "the temporary folder's path is too long for a drive C: of 238 bytes";

    // Drive C: a folder up from a deep game: "C:\" + 47 = 50 characters for the game, 60 for the
    // picture. Named directly the picture line's tail would be 3 + 4 + (1 + 50 + 21) + (1 + 60) =
    // 140; with a copy (C:\VELM0001\P0001.BMP) it is 101.
    const QString deepGame = QStringLiteral("drive/") + folderChain(47);
    // 3 + 49 + 8 = 60 characters is well below the 79 DOS allows for a path, so the length of the
    // command line alone forces the copy.
    const QString deepPicture = QStringLiteral("drive/") + folderChain(49) + QStringLiteral("/PIC.BMP");
    // The twins that differ in case come in both orders, since DOS may open either of the two.
    // They need a file system that tells case apart: elsewhere the twin would overwrite the
    // picture.
    const NamingCase cases[] = {
        { "a lower-case name beside its upper-case twin", {}, QStringLiteral("gp2"), QStringLiteral("gp2/PICS/pic.bmp"),
            QStringLiteral("gp2/PICS/PIC.BMP"), Naming::Copied },
        { "an upper-case name beside its lower-case twin", {}, QStringLiteral("gp2"),
            QStringLiteral("gp2/PICS/PIC.BMP"), QStringLiteral("gp2/PICS/pic.bmp"), Naming::Copied },
        { "a folder beside its upper-case twin", {}, QStringLiteral("gp2"), QStringLiteral("gp2/Pics/A.BMP"),
            QStringLiteral("gp2/PICS/A.BMP"), Naming::Copied },
        { "an upper-case folder beside its mixed-case twin", {}, QStringLiteral("gp2"),
            QStringLiteral("gp2/PICS/A.BMP"), QStringLiteral("gp2/Pics/A.BMP"), Naming::Copied },
        { "a real ~1 name beside a long name", {}, QStringLiteral("gp2"), QStringLiteral("gp2/PICS/PICTUR~1.BMP"),
            QStringLiteral("gp2/PICS/Picture long.bmp"), Naming::Copied },
        { "a long name beside a real ~1 name", {}, QStringLiteral("gp2"), QStringLiteral("gp2/PICS/Picture long.bmp"),
            QStringLiteral("gp2/PICS/PICTUR~1.BMP"), Naming::Copied },
        { "a plain 8.3 name on the drive", {}, QStringLiteral("gp2"), QStringLiteral("gp2/pics/plain.bmp"), {},
            Naming::Direct },
        // "C:\" + 68 + "\PIC.BMP" is 79 characters; one more is too long for DOS.
        { "a DOS path of 79 characters", {}, QStringLiteral("gp2"),
            QStringLiteral("gp2/") + folderChain(68) + QStringLiteral("/PIC.BMP"), {}, Naming::Direct },
        { "a DOS path of 80 characters", {}, QStringLiteral("gp2"),
            QStringLiteral("gp2/") + folderChain(69) + QStringLiteral("/PIC.BMP"), {}, Naming::Copied },
        { "a line that fits DOS's command tail only with a copy", QStringLiteral("drive"), deepGame, deepPicture, {},
            Naming::Copied },
        // "C:\" + 56 + "\BITMAPS\F1PCSVGA.BIN" is 80 characters.
        { "a game too deep for DOS to reach its bitmaps", QStringLiteral("drive"),
            QStringLiteral("drive/") + folderChain(56), QStringLiteral("drive/PICS/PLAIN.BMP"), {}, Naming::Refused,
            "cannot be reached from DOS" },
        // The copies beside a kept Export.bat: 3 + 4 + (1 + 40 + 21) + (1 + 50 + 19) = 139, even with
        // the picture copied.
        { "a line too long for DOS even with a copy", QStringLiteral("drive"),
            QStringLiteral("drive/") + folderChain(37), QStringLiteral("drive/PICS/Picture long.bmp"), {},
            Naming::Refused, "characters after its name; DOS passes on only 126",
            QStringLiteral("drive/") + folderChain(47) },
        { "drive C: of 239 bytes", at239, at239 + QStringLiteral("/GP2"), at239 + QStringLiteral("/PICS/PLAIN.BMP"), {},
            Naming::Refused, "DOSBox mounts folders of at most 238" },
        { "drive C: of 238 bytes", at238, at238 + QStringLiteral("/GP2"), at238 + QStringLiteral("/PICS/PLAIN.BMP"), {},
            Naming::Direct },
    };
    int number = 0;
    for (const NamingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Two digits, as in "c01", to match the "/cNN/" counted in paddedTo(); a longer name would
        // push drive C: past its planned length. A folder for each case also keeps their files
        // apart.
        const QString base = root + QStringLiteral("/c%1").arg(++number, 2, 10, QLatin1Char('0'));
        // Without a drive of its own the case uses the game folder as drive C:, and paths in the
        // batch start there.
        const QString drive = c.drive.isEmpty() ? base + QLatin1Char('/') + c.game : base + QLatin1Char('/') + c.drive;
        install(base + QLatin1Char('/') + c.game);
        const QString picture = base + QLatin1Char('/') + c.picture;
        // The number makes the bytes unique to the case, so output of an earlier run cannot pass
        // for this one.
        const QByteArray pictureBytes = "season picture " + QByteArray::number(number);
        newFile(picture, pictureBytes);
        if (!c.twin.isEmpty())
            newFile(base + QLatin1Char('/') + c.twin, "twin picture " + QByteArray::number(number));
        set(16, "BPic", picture);
        set(16, "Laps", QStringLiteral("61"));

        const game::DosSettings dos { QStringLiteral("dosbox"), {}, c.drive.isEmpty() ? QString() : drive };
        // Laps is exported as well, so a refusal is tested with a change to the game pending that
        // must not be made.
        workflow::ExportOptions options
            = optionsFor(16, { workflow::ExportData::Pictures, workflow::ExportData::Laps });
        // With these settings the export knows its batch will be run in DOSBox, and checks
        // beforehand whether that can work.
        options.runBatchWith = dos;
        options.dosDriveFolder = dos.driveFolder;
        // The copies then lie beside Export.bat, in a folder whose long path makes the names of
        // the copies long too.
        if (!c.keptBatch.isEmpty()) {
            options.batchDir = base + QLatin1Char('/') + c.keptBatch;
            options.keepCopiesWithBatch = true;
            QDir().mkpath(options.batchDir);
        }

        if (c.naming == Naming::Refused) {
            // Taken after the picture, the twin and the batch folder were made, so any difference
            // comes from the export.
            const Snapshot before = snapshot(base);
            const harnix::RuntimeError error = caughtError([&] { run(options); });
            EXPECT_NE(error.number(), 0);
            EXPECT_TRUE(error.description().contains(QString::fromLatin1(c.refusal))) << error.what();
            EXPECT_TRUE(snapshot(base) == before);
            EXPECT_FALSE(QFileInfo::exists(tool()));
            // A restore point would mean that the export had got as far as preparing to write.
            EXPECT_TRUE(game::RestorePointStore(gp2).list().empty());
            EXPECT_EQ(workFoldersUnder(base), QStringList());
            continue;
        }

        workflow::ExportResult result = run(options);
        ASSERT_EQ(result.batchLines.size(), 2);
        const QString line = result.batchLines.first();
        // The picture is the last word of its line. DOS names hold no spaces here, so splitting at
        // the last space gives the whole path.
        const QString named = line.section(QLatin1Char(' '), -1);
        // The first word is the program's name, which does not count towards the tail, so mid(1)
        // drops it.
        EXPECT_LE(game::commandTailLength(line.split(QLatin1Char(' ')).mid(1)), game::kCommandTailLimit)
            << line.toStdString();
        if (c.naming == Naming::Direct) {
            // The path relative to drive C:, with backslashes and in upper case:
            // gp2/pics/plain.bmp with the game as the drive becomes C:\PICS\PLAIN.BMP.
            const QString expected = QStringLiteral("C:\\")
                + QDir(drive).relativeFilePath(picture).replace(QLatin1Char('/'), QLatin1Char('\\')).toUpper();
            EXPECT_EQ(named, expected);
            EXPECT_TRUE(result.copiedFrom.empty());
        } else {
            ASSERT_TRUE(result.workFolder != nullptr);
            EXPECT_TRUE(named.startsWith(result.workFolder->dosPath() + QLatin1Char('\\'))) << named.toStdString();
            // The map leads from the DOS name of a copy back to the file it was made from.
            EXPECT_EQ(result.copiedFrom[named], picture);
        }
        EXPECT_EQ(readFileBytes(tool()), dosCatProgram());

        const workflow::BatchRunOutcome outcome = runBatch(result, dos);
        EXPECT_TRUE(outcome.ok) << outcome.failure.toStdString();
        const QByteArray log = lastLog();
        EXPECT_TRUE(logBlock(log, 1).contains(pictureBytes)) << log.toStdString();
        EXPECT_FALSE(log.contains("twin picture")) << log.toStdString();
        // The work folder goes when the result that holds it is dropped. The batch in runBatch()
        // is already gone, so nothing of it may remain after this.
        result = {};
        EXPECT_EQ(workFoldersUnder(base), QStringList());
    }
}

TEST_F(ExportBatchDosTest, WithoutDosBoxAPicturesExportIsRefusedBeforeWriting)
{
    install(dir.filePath(QStringLiteral("gp2")));
    set(16, "BPic", newFile(dir.filePath(QStringLiteral("menu.bmp")), "picture"));
    set(16, "Laps", QStringLiteral("61"));
    workflow::ExportOptions options = optionsFor(16, { workflow::ExportData::Pictures, workflow::ExportData::Laps });
    // No program has this name, so the check fails even though DOSBox itself is installed, as
    // SetUp() requires.
    options.runBatchWith = game::DosSettings { QStringLiteral("no-such-dosbox"), {}, {} };
    const Snapshot before = snapshot(gp2);
    const harnix::RuntimeError error = caughtError([&] { run(options); });
    EXPECT_EQ(error.number(), 53);
    EXPECT_TRUE(error.description().contains(QStringLiteral("there is no program \"no-such-dosbox\""))) << error.what();
    EXPECT_TRUE(error.description().contains(QStringLiteral("Nothing was exported."))) << error.what();
    EXPECT_TRUE(snapshot(gp2) == before);
    EXPECT_FALSE(QFileInfo::exists(tool()));
    EXPECT_TRUE(game::RestorePointStore(gp2).list().empty());
    EXPECT_EQ(workFoldersUnder(gp2), QStringList());

    // Not run in DOSBox, the same export writes.
    options.runBatchWith.reset();
    // The same season and options now succeed, which shows that the refusal came from the missing
    // program alone. A real write also brings a restore point.
    const workflow::ExportResult written = run(options);
    EXPECT_EQ(readFileBytes(tool()), dosCatProgram());
    EXPECT_FALSE(written.restorePointId.isEmpty());
}

TEST_F(ExportBatchDosTest, ALineDosCannotStartIsNamedWithItsSubject)
{
    install(dir.filePath(QStringLiteral("gp2")));
    const QString picture = newFile(dir.filePath(QStringLiteral("menu.bmp")), "picture");
    set(3, "BPic", picture);
    workflow::ExportOptions options = optionsFor(3, { workflow::ExportData::Pictures });
    const game::DosSettings dos { QStringLiteral("dosbox"), {}, {} };
    options.runBatchWith = dos;
    const workflow::ExportResult result = run(options);
    ASSERT_EQ(result.batchLineSubjects.size(), 1);
    // Removed after the export, which had put it there: the batch line is still correct, but DOS
    // finds no program to start.
    ASSERT_TRUE(QFile::remove(tool()));

    const workflow::BatchRunOutcome outcome = runBatch(result, dos);
    EXPECT_FALSE(outcome.ok);
    // The failure must carry the line's number, its subject and, below, the picture in the
    // notation of the host system, not just the DOS name.
    EXPECT_TRUE(outcome.failure.contains(
        QStringLiteral("Line 1 (%1): DOS could not start").arg(result.batchLineSubjects.first())))
        << outcome.failure.toStdString();
    EXPECT_TRUE(outcome.failure.contains(QDir::toNativeSeparators(picture))) << outcome.failure.toStdString();
}

TEST_F(ExportBatchDosTest, AGp2EditLineDosCannotRunIsRefusedBeforeWriting)
{
    // A game deep below drive C:, for a line whose section codes leave no room in DOS's tail.
    const QString drive = dir.filePath(QStringLiteral("drive"));
    // As a DOS path the game is 3 + 70 = 73 characters long, within what DOS can reach. Only the
    // codes make the line too long.
    const QString deep = drive + QLatin1Char('/') + folderChain(70);
    const struct {
        const char* name;
        QString gameFolder;
        QString patchName;
        QString codes;
        const char* refusal;
    } cases[] = {
        { "a data file as the patch", dir.filePath(QStringLiteral("gp2")), QStringLiteral("patch.dat"),
            QStringLiteral("CC "), "is no DOS program" },
        // 1 + 73 + 1 + 53 = 128 characters after the patch's name: no copy shortens the game's path.
        { "codes beyond DOS's command tail", deep, QStringLiteral("patch.exe"), QStringLiteral("CC ").repeated(18),
            "characters after its name; DOS passes on only 126" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        install(c.gameFolder);
        setMisc("ExePath", newFile(dir.filePath(c.patchName), "patch"));
        setMisc("Exe", c.codes);
        set(16, "Laps", QStringLiteral("61"));
        // The laps could be written without DOS, so an unchanged snapshot shows that the bad line
        // was found before any part of the export began.
        workflow::ExportOptions options = optionsFor(16, { workflow::ExportData::Gp2Edit, workflow::ExportData::Laps });
        // Only the deep game has a drive above it. The other case leaves the folder empty and has
        // the game folder as drive C:.
        options.runBatchWith
            = game::DosSettings { QStringLiteral("dosbox"), {}, c.gameFolder == deep ? drive : QString() };
        options.dosDriveFolder = options.runBatchWith->driveFolder;
        const Snapshot before = snapshot(gp2);
        const harnix::RuntimeError error = caughtError([&] { run(options); });
        EXPECT_EQ(error.number(), 5);
        EXPECT_TRUE(error.description().contains(QString::fromLatin1(c.refusal))) << error.what();
        EXPECT_TRUE(snapshot(gp2) == before);
        EXPECT_TRUE(game::RestorePointStore(gp2).list().empty());
        EXPECT_EQ(workFoldersUnder(drive) + workFoldersUnder(gp2), QStringList());
    }
}

TEST_F(ExportBatchDosTest, ACancelAfterALineRanTellsWhatRanAndWhatChanged)
{
    const workflow::ExportResult result = exportEndlessPatch();
    const qint64 exeSize = QFileInfo(exe()).size();
    game::DosRunner runner(game::DosSettings { QStringLiteral("dosbox"), {}, {} }, gp2);
    // Held by pointer so that the test can destroy the batch at a chosen moment and see its work
    // folder go.
    auto batch = std::make_unique<workflow::ExportBatchRun>(result, runner.drive(), gp2);
    // The path is copied now because it is still needed after batch.reset().
    const QString work = batch->job().workFolder->hostPath();

    std::optional<game::DosRunResult> ended;
    QEventLoop loop;
    const auto end = [&](const game::DosRunResult& run) {
        ended = run;
        loop.quit();
    };
    // Both signals lead to the same handler: whichever way the run ends, its result is kept and
    // the loop quits. They are connected before start() so that an early end is not missed.
    QObject::connect(&runner, &game::DosRunner::finished, &loop, end);
    QObject::connect(&runner, &game::DosRunner::failed, &loop, end);
    // Cancelled once line 1 has ended and the patch has marked gp2.exe.
    const QDeadlineTimer deadline(60000);
    bool waitedInVain = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        const bool patched = QFileInfo::exists(work + QStringLiteral("/E001.TXT"))
            && QFileInfo::exists(work + QStringLiteral("/O002.TXT")) && QFileInfo(exe()).size() > exeSize;
        if (!patched && !deadline.hasExpired())
            return;
        waitedInVain = !patched;
        poll.stop();
        runner.cancel();
    });
    ASSERT_TRUE(runner.start(batch->job()));
    // Looks every 50 ms. The timer and the runner's signals are both served by loop.exec(), so
    // polling does not block the run.
    poll.start(50);
    loop.exec();
    ASSERT_TRUE(ended.has_value());
    EXPECT_FALSE(waitedInVain) << "the patch line did not begin within a minute";
    EXPECT_EQ(ended->status, game::DosRunStatus::Cancelled);

    // finish() is called for a cancelled run too: it works out which lines ran, which one was
    // interrupted and what has changed in the game.
    const workflow::BatchRunOutcome outcome = batch->finish(*ended);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.signal, 0);
    EXPECT_TRUE(outcome.failure.startsWith(QStringLiteral("The DOS program was stopped.")))
        << outcome.failure.toStdString();
    EXPECT_TRUE(outcome.failure.contains(QStringLiteral("Ran without an error: line 1.")))
        << outcome.failure.toStdString();
    EXPECT_TRUE(outcome.failure.contains(QStringLiteral("Line 2 (the Gp2Edit file %1) was running when DOSBox was "
                                                        "stopped.")
                                             .arg(QDir::toNativeSeparators(patch))))
        << outcome.failure.toStdString();
    // Paths are relative to the game folder. The patch is the only line that wrote there before
    // the cancel.
    EXPECT_EQ(outcome.changedFiles, QStringList { QStringLiteral("gp2.exe") });
    EXPECT_TRUE(outcome.failure.contains(QStringLiteral("changed gp2.exe in the game")))
        << outcome.failure.toStdString();
    EXPECT_TRUE(logBlock(lastLog(), 1).contains("slot three picture")) << lastLog().toStdString();
    // finish() leaves the work folder in place; it goes with the batch, although the export's
    // result is still alive.
    EXPECT_TRUE(QFileInfo(work).isDir());
    batch.reset();
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_EQ(dosboxesNaming(gp2), QStringList());
}

TEST_F(ExportBatchDosTest, ARunThatDoesNotEndInTimeIsStoppedAndClearedAway)
{
    const workflow::ExportResult result = exportEndlessPatch();
    game::DosRunner runner(game::DosSettings { QStringLiteral("dosbox"), {}, {} }, gp2);
    // The last argument is the time limit in milliseconds, and the failure text below gives it as
    // 2 seconds. The endless patch makes sure that it is reached.
    auto batch = std::make_unique<workflow::ExportBatchRun>(result, runner.drive(), gp2, 2000);
    const QString work = batch->job().workFolder->hostPath();
    const game::DosRunResult ran = runner.run(batch->job());
    EXPECT_EQ(ran.status, game::DosRunStatus::TimedOut);
    EXPECT_EQ(ran.signal, 0);
    EXPECT_FALSE(runner.isRunning());
    // Checked before finish(), as run() itself must have stopped DOSBox by the time it returns.
    EXPECT_EQ(dosboxesNaming(gp2), QStringList());

    const workflow::BatchRunOutcome outcome = batch->finish(ran);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.failure.contains(QStringLiteral("did not end within 2 seconds; DOSBox was stopped")))
        << outcome.failure.toStdString();
    // The patch may have changed the game before the stop, so the message names the restore point
    // this export made.
    EXPECT_TRUE(outcome.failure.contains(QStringLiteral("Restore point %1").arg(result.restorePointId)))
        << outcome.failure.toStdString();
    batch.reset();
    EXPECT_FALSE(QFileInfo::exists(work));
}

} // namespace

} // namespace velmora::test
