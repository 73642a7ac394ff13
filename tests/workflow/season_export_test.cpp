/*
 * Exports seasons into copies of a synthetic game installation and checks the files byte by byte.
 * A test edits a season file on disk, ticks slots and kinds of data, runs the export and then
 * compares the game folder, Export.bat, the result and the messages with what they should be. Many
 * tests take a snapshot of the game folder first, because a refused or failed export must leave it
 * as it was. The later tests go through restore points, which must give back the files an export
 * changed. The fixture owns the folders and the message recorder, so runs within one test build on
 * each other's files.
 */
#include "workflow/season_export.h"

#include "corvex/gp2_checksum.h"
#include "game/device_region.h"
#include "game/exe_offsets.h"
#include "game/exe_tables.h"
#include "game/game_install.h"
#include "game/game_paths.h"
#include "game/game_state_file.h"
#include "game/restore_game_files.h"
#include "game/restore_point_store.h"
#include "harnix/file_tools.h"
#include "harnix/runtime_error.h"
#include "sample/sample_installation.h"
#include "season/misc_settings.h"
#include "season/profile.h"
#include "season/season_file.h"
#include "setup/setup_to_game_state.h"

#include "support/directory_listings.h"
#include "support/error_of.h"
#include "support/file_fixtures.h"
#include "support/full_file_system.h"
#include "support/gp2_exe_fixture.h"
#include "support/no_dialogs.h"
#include "support/qt_gtest_printers.h"
#include "support/recording_messages.h"
#include "support/tree_snapshot.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace velmora::test {

namespace {

// Both write bits are cleared because Qt reports the owner's and the current user's permissions
// separately. The other bits stay as they are.
void makeReadOnly(const QString& path)
{
    QFile::setPermissions(path, QFile::permissions(path) & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser));
}

// Reads through the same table code for any edition, which must match the executable since it
// decides where the texts are looked for. The open is checked with EXPECT because ASSERT cannot be
// used in a function that returns a value.
game::TrackTexts textsOf(const QString& exe, int edition)
{
    QFile file(exe);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return game::ExeTables(file, edition).ReadTrackTexts();
}

QString trackItemOf(const QString& exe, int edition, int slot, game::TrackItem item)
{
    QFile file(exe);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return game::ExeTables(file, edition).ReadTrackItem(slot, item);
}

QByteArray bytesAt(const QString& path, qint64 offset, qint64 count)
{
    return readFileBytes(path).mid(offset, count);
}

// The last four bytes hold the sum and then the cyclic value, each 16 bits with the low byte
// first. They are left out of the computation, so the input must be at least four bytes long.
bool checksumValid(const QByteArray& bytes)
{
    const corvex::Gp2Checksum c = corvex::computeGp2Checksum(
        reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<size_t>(bytes.size() - 4));
    return game::readUInt16LE(bytes, bytes.size() - 4) == c.sum
        && game::readUInt16LE(bytes, bytes.size() - 2) == c.cyclic;
}

// Every line ends in a carriage return and line feed, the last one too, so an expected batch file
// can be compared byte for byte.
QByteArray batchBytes(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines)
        out += line.toLatin1() + "\r\n";
    return out;
}

// Copies keep the synthetic gp2.exe sparse: it is mostly zeros.
void copySparse(const QString& source, const QString& target)
{
    const QByteArray bytes = readFileBytes(source);
    QFile out(target);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    constexpr qsizetype block = 64 * 1024;
    for (qsizetype at = 0; at < bytes.size(); at += block) {
        // The last piece may be shorter than 64 KB; the minimum keeps the slice within the data.
        const QByteArrayView piece = QByteArrayView(bytes).sliced(at, std::min(block, bytes.size() - at));
        if (piece.count('\0') == piece.size())
            continue;
        // The position is set for each piece because skipped blocks do not move it. Writing beyond
        // the current end leaves a gap that reads as zeros.
        out.seek(at);
        out.write(piece.data(), piece.size());
    }
    // A file that ends in skipped zero blocks would otherwise come out too short, and the size
    // matters because the edition of gp2.exe is not recognised once a byte is added.
    out.resize(bytes.size());
    out.setPermissions(QFile::permissions(source));
}

// Keeps each file's place below the source folder by replacing the front of its path. Hidden files
// are included. Folders are made as files need them, so an empty folder is not copied.
void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        copySparse(source, target);
    }
}

// Cuts as many characters as the old folder has and puts the new folder in front. Nothing checks
// that a path really begins with the old folder; the caller must make sure of it.
QStringList rebased(const QStringList& paths, const QString& from, const QString& to)
{
    QStringList out;
    for (const QString& path : paths)
        out << to + path.mid(from.size());
    return out;
}

// The builder syncs every file it writes, so each layout is written once and copied for each test.
sample::SampleInstallation copyOfSample(const sample::SampleInstallationOptions& options, const QString& to)
{
    // Both statics last until the test program ends, so the stored layouts serve every test in the
    // process. Tests get copies and must not change the stored files, or later tests would start
    // from the change.
    static QTemporaryDir store;
    static std::map<std::pair<int, bool>, sample::SampleInstallation> written;
    // Edition and letter case are enough to tell layouts apart because install() sets the numbers
    // of tracks and pictures to fixed values. A test that varies another option must add it to the
    // key, or it may be handed a layout written for different options.
    const std::pair key { options.edition, options.upperCaseNames };
    const QString from = store.filePath(QStringLiteral("%1-%2").arg(key.first).arg(key.second));
    if (!written.count(key))
        written[key] = writeSampleInstallation(from, options);
    const sample::SampleInstallation& original = written.at(key);
    copyTree(from, to);
    // The record starts as a copy of the stored one and then has its paths moved to the new
    // folder. A path member added to the record must be moved here as well, or a test would write
    // into the shared store.
    sample::SampleInstallation copy = original;
    copy.gp2Exe = rebased({ original.gp2Exe }, from, to).first();
    copy.stateFile = rebased({ original.stateFile }, from, to).first();
    copy.circuits = rebased(original.circuits, from, to);
    copy.tracks = rebased(original.tracks, from, to);
    copy.largePictures = rebased(original.largePictures, from, to);
    copy.smallPictures = rebased(original.smallPictures, from, to);
    return copy;
}

// Slots are given as the game counts them, 1 to 16, and stored from index 0. A number outside that
// range would index outside the array.
workflow::ExportOptions optionsFor(std::initializer_list<int> slots, std::initializer_list<workflow::ExportData> data)
{
    workflow::ExportOptions options;
    for (const int slot : slots)
        options.slots[static_cast<size_t>(slot - 1)] = true;
    for (const workflow::ExportData kind : data)
        options.check(kind, true);
    return options;
}

workflow::ExportOptions allSlots(std::initializer_list<workflow::ExportData> data)
{
    workflow::ExportOptions options = optionsFor({}, data);
    options.slots.fill(true);
    return options;
}

// Ticks every box there is, so a kind of data added later is exported by these tests without a
// change here.
workflow::ExportOptions everything()
{
    workflow::ExportOptions options;
    options.slots.fill(true);
    options.checked.fill(true);
    return options;
}

// Gives each test its own game folder, season file and program folder. SetUp() installs edition 2
// with the default names; a test that needs another layout or place calls install() again, and the
// helpers then work on the new installation.
class SeasonExportTest : public ::testing::Test {
protected:
    void SetUp() override { install(sample::SampleInstallationOptions {}); }

    void install(sample::SampleInstallationOptions options, const QString& folder = QStringLiteral("gp2"))
    {
        ASSERT_TRUE(dir.isValid());
        // Overrides whatever the caller asked for: sixteen tracks give each slot a file of its
        // own, and the fixed counts keep the stored layouts interchangeable.
        options.sampleTracks = 16;
        options.picturesPerSize = 1;
        edition = options.edition;
        // An absolute folder is taken as it stands, which lets a test put the game on another
        // volume while the season stays in the temporary folder.
        gp2 = QDir::isAbsolutePath(folder) ? folder : dir.filePath(folder);
        sample = copyOfSample(options, gp2);
        season = dir.filePath(QStringLiteral("season.vls"));
        // QFile::copy() does not overwrite, so a second install() in the same test would fail on
        // the season left by the first.
        QFile::remove(season);
        ASSERT_TRUE(QFile::copy(program.file(QStringLiteral("Mall.lda")), season));
        // A recognisable text stands in for the picture tool, so a test can tell that the copy in
        // the game folder came from here.
        writeFileBytes(program.file(QStringLiteral("Gp2Utils/gp2hipic.exe")), "picture tool");
        game = game::GameInstall { gp2, 0 };
    }

    QString exe() const { return sample.gp2Exe; }
    QString bat() const { return program.dataFile(QStringLiteral("Bat/Export.bat")); }

    // Changes one key in the season file on disk. The export reads that file when it runs, so an
    // edit takes effect with the next run().
    void set(int slot, const char* key, const QString& value) const
    {
        season::SaveIniValue(season::slotSection(slot), QLatin1String(key), value, season);
    }
    void setMisc(const char* key, const QString& value) const
    {
        season::SaveIniValue(QStringLiteral("Misc"), QLatin1String(key), value, season);
    }
    // Slots carry custom track n and data of their own, every text shorter than the stock ones.
    // Written in one go: each single write of the season syncs the file.
    void fillSlots(std::initializer_list<int> slots) const
    {
        // The edits are made to the bytes in memory and written back once at the end. Slot numbers
        // start at 1 and pick the track at index n - 1. For slot 5 this gives 45 laps, 4005
        // metres, wear 20005 and the race record 1:15.250, the figures the tests look for later.
        QByteArray content = readFileBytes(season);
        for (const int n : slots) {
            const auto put = [&](const char* key, const QString& value) {
                content = season::profileWrite(content, season::slotSection(n).toLatin1(), key, value.toLatin1());
            };
            put("TPath", sample.tracks.at(n - 1));
            put("Laps", QString::number(40 + n));
            put("Length", QString::number(4000 + n));
            put("Ware", QString::number(20000 + n));
            put("Name", QStringLiteral("Ring %1").arg(n));
            put("Country", QStringLiteral("Land %1").arg(n));
            put("Adjective", QStringLiteral("Adj %1").arg(n));
            put("RTime", QStringLiteral("1:%1.250").arg(10 + n));
            put("RDate", QStringLiteral("1999-06-%1").arg(n, 2, 10, QLatin1Char('0')));
            put("RDriver", QStringLiteral("Driver %1").arg(n));
            put("RTeam", QStringLiteral("Team %1").arg(n));
        }
        writeFileBytes(season, content);
    }
    void fillAll() const { fillSlots({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 }); }
    QString newFile(const QString& name, const QByteArray& bytes = "x") const
    {
        QString path = dir.filePath(name);
        writeFileBytes(path, bytes);
        return path;
    }

    // Nothing is reset between calls: messages pile up in the recorder, and the game folder and
    // the program's Bat folder keep what the last run left there.
    workflow::ExportResult run(const workflow::ExportOptions& options)
    {
        return exportSeason(season, options, game, program.path(), messages, files);
    }

    TestProgramDir program;
    QTemporaryDir dir;
    int edition = 2;
    QString gp2;
    sample::SampleInstallation sample;
    QString season;
    game::GameInstall game;
    RecordingMessages messages;
    NoDialogs dialogs;
    // Built from the dialogs member, which is why that member is declared before it.
    harnix::FileTools files { dialogs };
};

struct LayoutCase {
    int edition;
    bool upperCase;
};

// GoogleTest finds this by the argument's namespace and uses it to name the parameter in a
// failure, where it would otherwise print raw bytes.
void PrintTo(const LayoutCase& layout, std::ostream* os)
{
    *os << "edition " << layout.edition << (layout.upperCase ? ", upper-case names" : "");
}

class ExportLayoutTest : public SeasonExportTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    // Replaces the base SetUp() without calling it, so only the layout under test is installed.
    void SetUp() override
    {
        sample::SampleInstallationOptions options;
        options.edition = GetParam().edition;
        options.upperCaseNames = GetParam().upperCase;
        install(options);
    }
};

TEST_P(ExportLayoutTest, OnlyTheExportedSlotChanges)
{
    fillAll();
    // Both files the export has to write are made read-only first, to show that it clears the
    // attribute itself.
    makeReadOnly(exe());
    makeReadOnly(sample.circuits.at(4));
    const QByteArray before = readFileBytes(exe());
    const game::TrackTexts textsBefore = textsOf(exe(), edition);
    std::vector<QByteArray> circuitsBefore;
    for (const QString& circuit : sample.circuits)
        circuitsBefore.push_back(readFileBytes(circuit));

    const workflow::ExportResult result = run(optionsFor({ 5 },
        { workflow::ExportData::Track, workflow::ExportData::TrackName, workflow::ExportData::Laps,
            workflow::ExportData::Length, workflow::ExportData::Wear }));
    EXPECT_EQ(result.exeVersion, edition);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();

    // Outside slot 5's three numbers and the text block, gp2.exe is as it was.
    const QByteArray after = readFileBytes(exe());
    ASSERT_EQ(after.size(), before.size());
    // The offsets are those of slot 5, index 4. Laps take one byte per slot, so the index is added
    // as it is; lengths lie seven bytes apart, which gives 28; wear values lie two apart, which
    // gives 8. The text block counts as a whole, because its texts may shift when one of them
    // changes length.
    const struct {
        qint64 start;
        qint64 size;
    } owned[] = { { game::GP2Info::Laps(edition) + 4, 1 }, { game::GP2Info::Length(edition) + 7 * 4, 2 },
        { game::GP2Info::Ware() + 2 * 4, 2 }, { game::GP2Info::Text(edition), textsBefore.blockLength } };
    // Stray bytes are counted and checked once, since an assertion for each byte would flood the
    // output if a table were written in the wrong place.
    qsizetype strayChanges = 0;
    for (qsizetype i = 0; i < after.size(); ++i) {
        if (after.at(i) == before.at(i))
            continue;
        bool inOwned = false;
        for (const auto& region : owned)
            inOwned = inOwned || (i >= region.start && i < region.start + region.size);
        strayChanges += inOwned ? 0 : 1;
    }
    EXPECT_EQ(strayChanges, 0);

    EXPECT_EQ(trackItemOf(exe(), edition, 5, game::TrackItem::Laps), QStringLiteral("45"));
    EXPECT_EQ(trackItemOf(exe(), edition, 5, game::TrackItem::Length), QStringLiteral("4005"));
    EXPECT_EQ(trackItemOf(exe(), edition, 5, game::TrackItem::Ware), QStringLiteral("20005"));
    const game::TrackTexts texts = textsOf(exe(), edition);
    // Index 4 is slot 5 and must show the season's values; the other fifteen must read as before,
    // even though their texts share the rewritten block. The adjective comes back with a blank at
    // its end although the season has none.
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(texts.names.at(i), i == 4 ? QStringLiteral("Ring 5") : textsBefore.names.at(i));
        EXPECT_EQ(texts.countries.at(i), i == 4 ? QStringLiteral("Land 5") : textsBefore.countries.at(i));
        EXPECT_EQ(texts.adjectives.at(i), i == 4 ? QStringLiteral("Adj 5 ") : textsBefore.adjectives.at(i));
        EXPECT_EQ(readFileBytes(sample.circuits.at(i)),
            i == 4 ? readFileBytes(sample.tracks.at(4)) : circuitsBefore.at(static_cast<size_t>(i)));
    }
    // The list names the game's slot file that was written, not the track it was copied from.
    EXPECT_EQ(result.copiedTracks, QStringList { sample.circuits.at(4) });
    // Read-only was cleared where the export wrote.
    EXPECT_TRUE(QFileInfo(exe()).isWritable());
    EXPECT_TRUE(QFileInfo(sample.circuits.at(4)).isWritable());
}

// Each layout gets a readable test name such as Edition7UpperCase. GoogleTest takes only letters,
// digits and underscores here, and the names must differ from each other.
INSTANTIATE_TEST_SUITE_P(Layouts, ExportLayoutTest,
    ::testing::Values(LayoutCase { 2, false }, LayoutCase { 7, true }, LayoutCase { 1, true }),
    [](const ::testing::TestParamInfo<LayoutCase>& layout) {
        return "Edition" + std::to_string(layout.param.edition) + (layout.param.upperCase ? "UpperCase" : "LowerCase");
    });

TEST_F(SeasonExportTest, ExportBatHoldsThePictureAndGp2EditLines)
{
    // Outside drive C: (the game folder), or with names DOS cannot take or a batch could misread:
    // each is copied into the work folder under a name of ours, once however often it is used.
    const QString big = newFile(QStringLiteral("Menu Pics/Large & One.BMP"));
    const QString small = newFile(QStringLiteral("Menu Pics/50%.bmp"));
    const QString patch = newFile(QStringLiteral("Patch Dir/My\"Patch.EXE"), "patch program");
    // Two slots share the same two pictures, so the expected lines show whether a file used twice
    // is copied once.
    for (const int slot : { 3, 16 }) {
        set(slot, "BPic", big);
        set(slot, "SPic", small);
    }
    setMisc("ExePath", patch);
    setMisc("Exe", QStringLiteral("CC DD "));

    const QString tool = QStringLiteral("C:\\GP2HIPIC.EXE");
    const QString bin = QStringLiteral("C:\\BITMAPS\\F1PCSVGA.BIN");
    // A slot's large picture goes by the slot number and its small one by that number plus 16:
    // slot 3 uses 3 and 19, slot 16 uses 16 and 32. The second argument is the number of the copy
    // in the work folder, padded to four digits.
    const auto picture = [&](int number, int staged) {
        return tool + QStringLiteral(" -q #%1 ").arg(number) + bin
            + QStringLiteral(" C:\\VELM0001\\P%1.BMP").arg(staged, 4, 10, QLatin1Char('0'));
    };
    // Expected once, after the pictures, in the cases that export slot 16. Slot 3 alone does not
    // bring it.
    const QString lineD = tool + QStringLiteral(" -d ") + bin;
    // Copies are numbered in the order they are first needed. With both slots the pictures are
    // P0001 and P0002, used again for slot 16, so the patch becomes P0003; alone it is P0001. The
    // codes lose the blank they end with in the season.
    const struct {
        const char* name;
        workflow::ExportOptions options;
        QStringList lines;
    } cases[] = {
        { "slot 3 pictures", optionsFor({ 3 }, { workflow::ExportData::Pictures }), { picture(3, 1), picture(19, 2) } },
        { "slot 16 pictures", optionsFor({ 16 }, { workflow::ExportData::Pictures }),
            { picture(16, 1), picture(32, 2), lineD } },
        { "both slots and the patch",
            optionsFor({ 3, 16 }, { workflow::ExportData::Pictures, workflow::ExportData::Gp2Edit }),
            { picture(3, 1), picture(19, 2), picture(16, 1), picture(32, 2), lineD,
                QStringLiteral("C:\\VELM0001\\P0003.EXE C:\\ CC DD") } },
        { "the patch alone", optionsFor({ 3 }, { workflow::ExportData::Gp2Edit }),
            { QStringLiteral("C:\\VELM0001\\P0001.EXE C:\\ CC DD") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is not const, because the test empties it further down to release the work
        // folder.
        workflow::ExportResult result = run(c.options);
        EXPECT_EQ(result.batchLines, c.lines);
        EXPECT_EQ(readFileBytes(bat()), batchBytes(c.lines));
        EXPECT_EQ(result.batchFile, bat());
        EXPECT_TRUE(result.openBatch);
        // The copies stay while the result holds them, for the batch to run.
        ASSERT_TRUE(result.workFolder != nullptr);
        // The path has to be taken before the result is emptied. The folder's parent is the game
        // folder here, since that is drive C: unless the options name another.
        const QString work = result.workFolder->hostPath();
        EXPECT_EQ(QFileInfo(work).absolutePath(), QFileInfo(gp2).absoluteFilePath());
        // Dropping the last hold on the work folder deletes it, so a caller must keep the result
        // until the batch has run.
        result = {};
        EXPECT_FALSE(QFileInfo::exists(work));
    }
    // The tool came from the program's own copy.
    EXPECT_EQ(readFileBytes(gp2 + QStringLiteral("/gp2hipic.exe")), QByteArray("picture tool"));
}

TEST_F(SeasonExportTest, FilesOnDriveCAreNamedByTheirDosPaths)
{
    // Drive C: one folder up, as a user with C:\GP2 in an existing DOSBox setup has it.
    const QString picture = newFile(QStringLiteral("pics/Big3.bmp"));
    set(16, "BPic", picture);
    set(16, "SPic", newFile(QStringLiteral("pics/a long name.bmp")));
    workflow::ExportOptions options = optionsFor({ 16 }, { workflow::ExportData::Pictures });
    // With drive C: one level up, the game's own folder becomes part of every DOS path, as in
    // C:\GP2\BITMAPS.
    options.dosDriveFolder = dir.path();
    const workflow::ExportResult result = run(options);
    ASSERT_EQ(result.batchLines.size(), 3);
    // Case as on disk does not matter to DOS; a name DOS cannot take is copied.
    EXPECT_EQ(result.batchLines.at(0),
        QStringLiteral("C:\\GP2\\GP2HIPIC.EXE -q #16 C:\\GP2\\BITMAPS\\F1PCSVGA.BIN C:\\PICS\\BIG3.BMP"));
    // The long name is the first file that needs a copy and so becomes P0001; the large picture is
    // named where it lies and uses up no number.
    EXPECT_EQ(result.batchLines.at(1),
        QStringLiteral("C:\\GP2\\GP2HIPIC.EXE -q #32 C:\\GP2\\BITMAPS\\F1PCSVGA.BIN C:\\VELM0001\\P0001.BMP"));
    ASSERT_TRUE(result.workFolder != nullptr);
    // The work folder has moved along with drive C: and now lies beside the game folder, where DOS
    // can reach it.
    EXPECT_EQ(QFileInfo(result.workFolder->hostPath()).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
}

TEST_F(SeasonExportTest, ExportBatHoldsOnlyTheLastExport)
{
    const QString picture = sample.largePictures.first();
    set(16, "BPic", picture);
    set(3, "BPic", picture);
    // A foreign file in the Bat folder shows that an export clears the folder and does not merely
    // overwrite Export.bat.
    writeFileBytes(program.dataFile(QStringLiteral("Bat/left over.txt")), "old");

    run(optionsFor({ 16 }, { workflow::ExportData::Pictures }));
    const workflow::ExportResult second = run(optionsFor({ 3 }, { workflow::ExportData::Pictures }));
    // One line is all that slot 3 needs with a large picture alone. A second line would mean that
    // something of the slot 16 export had survived.
    EXPECT_EQ(second.batchLines.size(), 1);
    EXPECT_EQ(readFileBytes(bat()), batchBytes(second.batchLines));
    EXPECT_FALSE(QFileInfo::exists(program.dataFile(QStringLiteral("Bat/left over.txt"))));

    // An export without batch lines leaves no Export.bat to open.
    const workflow::ExportResult third = run(optionsFor({ 3 }, { workflow::ExportData::Laps }));
    EXPECT_FALSE(QFileInfo::exists(bat()));
    EXPECT_FALSE(third.openBatch);
}

TEST_F(SeasonExportTest, RefusedValuesLeaveEverythingAsItWas)
{
    fillAll();
    set(16, "BPic", sample.largePictures.first());
    setMisc("ExePath", newFile(QStringLiteral("patch.exe")));
    setMisc("Exe", QStringLiteral("TD "));
    writeFileBytes(program.dataFile(QStringLiteral("Bat/left over.txt")), "old");
    // With the picture tool gone from the game folder, a refused export that had already copied it
    // in would show up in the snapshot.
    QFile::remove(gp2 + QStringLiteral("/gp2hipic.exe"));

    // Each entry spoils the season in one way and gives the error number expected. The entries are
    // functions because they must run inside the loop, after the good season has been set aside.
    const struct {
        const char* name;
        std::function<void()> spoil;
        int error;
        const char* named; // what the message names, "" for nothing in particular
    } cases[] = {
        { "names too long for the text block",
            [&] {
                for (int slot = 1; slot <= 16; ++slot)
                    set(slot, "Name", QString(200, QLatin1Char('x')));
            },
            6, "" },
        { "laps that are no number", [&] { set(5, "Laps", QStringLiteral("abc")); }, 13, "Laps in [Track 5]" },
        { "a lap record date that is no date", [&] { set(9, "RDate", QStringLiteral("someday")); }, 13,
            "RDate in [Track 9]" },
        { "codes with a command", [&] { setMisc("Exe", QStringLiteral("TD & del *.*")); }, 5, "" },
        { "a code nobody knows", [&] { setMisc("Exe", QStringLiteral("TD XX ")); }, 5, "" },
        { "codes in small letters", [&] { setMisc("Exe", QStringLiteral("td ")); }, 5, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The good season is kept beside the spoilt one and brought back after each case, so that
        // every case has a single fault. Both copies need the target removed first, as
        // QFile::copy() will not replace a file.
        const QString saved = season + QStringLiteral(".saved");
        QFile::remove(saved);
        QFile::copy(season, saved);
        c.spoil();
        // The snapshots are taken after the season is spoilt and just before the run, so a
        // difference can come from the export alone. The Bat folder is compared too: even the old
        // batch files must survive a refusal.
        const Snapshot before = snapshot(gp2);
        const Snapshot batBefore = snapshot(program.dataFile(QStringLiteral("Bat")));
        const harnix::RuntimeError error = caughtError([&] { run(everything()); });
        EXPECT_EQ(error.number(), c.error);
        EXPECT_TRUE(error.description().contains(QString::fromLatin1(c.named))) << error.what();
        EXPECT_TRUE(snapshot(gp2) == before);
        EXPECT_TRUE(snapshot(program.dataFile(QStringLiteral("Bat"))) == batBefore);
        QFile::remove(season);
        QFile::copy(saved, season);
    }
    // Unspoilt, the same export writes.
    const Snapshot before = snapshot(gp2);
    // Without this counter-check the cases above could pass for a reason that has nothing to do
    // with the spoilt value.
    EXPECT_EQ(errorOf([&] { run(everything()); }), 0);
    EXPECT_FALSE(snapshot(gp2) == before);
    EXPECT_FALSE(QFileInfo::exists(program.dataFile(QStringLiteral("Bat/left over.txt"))));
}

// Each number the export writes, just outside what the game takes and just inside: outside, the
// export stops before its first write and names the slot, its track, the field, the value and the
// range; inside, it writes.
TEST_F(SeasonExportTest, NumbersOutOfRangeStopTheExportNamingThem)
{
    fillSlots({ 3 });
    using workflow::ExportData;
    // Some limits follow from the width of a number. The time 71582:47.295 is 71582 x 60000 +
    // 47295 = 4294967295 milliseconds, the largest unsigned 32-bit value. The date 2157-06-06 is
    // 65535 days after 1978-01-01, the largest unsigned 16-bit value. The limits -32768 and 32767
    // are those of a signed 16-bit number. Grip and the two weights are accepted with ordinary
    // values, not at the edge.
    const struct {
        ExportData kind;
        const char* section;
        const char* key;
        const char* refused;
        const char* taken;
        const char* told; // the sentence of the refusal
    } cases[] = {
        { ExportData::Laps, "Track 3", "Laps", "2", "3",
            "Slot 3, Ring 3: the lap count 2 is out of range; the export takes 3\u2013126 (Laps in [Track 3] of the "
            "season)." },
        { ExportData::Laps, "Track 3", "Laps", "127", "126",
            "Slot 3, Ring 3: the lap count 127 is out of range; the export takes 3\u2013126 (Laps in [Track 3] of the "
            "season)." },
        { ExportData::Wear, "Track 3", "Ware", "65536", "65535",
            "Slot 3, Ring 3: the tyre wear 65536 is out of range; the export takes 0\u201365535 (Ware in [Track 3] of "
            "the season)." },
        { ExportData::Wear, "Track 3", "Ware", "-1", "0",
            "Slot 3, Ring 3: the tyre wear -1 is out of range; the export takes 0\u201365535 (Ware in [Track 3] of "
            "the season)." },
        { ExportData::Length, "Track 3", "Length", "99999", "19967",
            "Slot 3, Ring 3: the track length 99999 m is out of range; the export takes 0\u201319967 m (Length in "
            "[Track 3] of the season)." },
        { ExportData::Length, "Track 3", "Length", "19968", "0",
            "Slot 3, Ring 3: the track length 19968 m is out of range; the export takes 0\u201319967 m (Length in "
            "[Track 3] of the season)." },
        { ExportData::Times, "Track 3", "RTime", "71582:47.296", "71582:47.295",
            "Slot 3, Ring 3: the race lap record time 71582:47.296 is out of range; the export takes 0:00.000 to "
            "71582:47.295 (RTime in [Track 3] of the season)." },
        { ExportData::Times, "Track 3", "QTime", "99999:00.000", "0:00.000",
            "Slot 3, Ring 3: the qualifying lap record time 99999:00.000 is out of range; the export takes 0:00.000 "
            "to 71582:47.295 (QTime in [Track 3] of the season)." },
        { ExportData::Times, "Track 3", "RDate", "2157-06-07", "2157-06-06",
            "Slot 3, Ring 3: the race lap record date 2157-06-07 is out of range; the export takes 1978-01-01 to "
            "2157-06-06 (RDate in [Track 3] of the season)." },
        { ExportData::Times, "Track 3", "QDate", "1977-12-31", "1978-01-01",
            "Slot 3, Ring 3: the qualifying lap record date 1977-12-31 is out of range; the export takes 1978-01-01 "
            "to 2157-06-06 (QDate in [Track 3] of the season)." },
        { ExportData::Settings, "Misc", "Quick", "0", "1",
            "The quick race length 0% is out of range; the export takes 1\u2013100% (Quick in [Misc] of the "
            "season)." },
        { ExportData::Settings, "Misc", "Quick", "101", "100",
            "The quick race length 101% is out of range; the export takes 1\u2013100% (Quick in [Misc] of the "
            "season)." },
        { ExportData::Settings, "Player", "QPower", "32768", "32767",
            "The player's qualifying power 32768 is out of range; the export takes -32768 to 32767 (QPower in "
            "[Player] of the season)." },
        { ExportData::Settings, "Player", "RPower", "-32769", "-32768",
            "The player's race power -32769 is out of range; the export takes -32768 to 32767 (RPower in [Player] "
            "of the season)." },
        { ExportData::Settings, "Player", "Grip", "40000", "1000",
            "The player's grip 40000 is out of range; the export takes -32768 to 32767 (Grip in [Player] of the "
            "season)." },
        { ExportData::Settings, "Player", "Weight", "40000", "4000",
            "The player's car weight 40000 lb is out of range; the export takes -32768 to 32767 lb (Weight in "
            "[Player] of the season)." },
        { ExportData::Settings, "Misc", "CWeight", "40000", "401",
            "The car weight of all cars 40000 lb is out of range; the export takes -32768 to 32767 lb (CWeight in "
            "[Misc] of the season)." },
        { ExportData::Settings, "Player", "Speed", "6628035", "6628034",
            "The pit lane speed limit 6628035 mph is out of range; the export takes -6628037 to 6628034 mph (Speed "
            "in [Player] of the season)." },
        { ExportData::Settings, "Player", "Speed", "-6628038", "-6628037",
            "The pit lane speed limit -6628038 mph is out of range; the export takes -6628037 to 6628034 mph "
            "(Speed in [Player] of the season)." },
    };
    // All cases share one season file. Each ends by storing its accepted value, so the next starts
    // from a season the export takes and has one refusal to report.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.refused);
        const QString section = QLatin1String(c.section);
        const QString key = QLatin1String(c.key);
        // With a single kind ticked, the accepted run shows that this kind's numbers are fine
        // without depending on the rest of the season.
        const workflow::ExportOptions options = optionsFor({ 3 }, { c.kind });
        season::SaveIniValue(section, key, QLatin1String(c.refused), season);
        const Snapshot before = snapshot(gp2);
        const Snapshot batBefore = snapshot(program.dataFile(QStringLiteral("Bat")));
        const harnix::RuntimeError error = caughtError([&] { run(options); });
        EXPECT_EQ(error.number(), 6);
        // The whole message is compared, including the dash in the range, which is why the
        // expected text is read as UTF-8. The options name no season here, so the message speaks
        // of "the season".
        EXPECT_EQ(error.description(), QString::fromUtf8(c.told) + QStringLiteral(" Nothing was exported."));
        EXPECT_EQ(error.subject(), key + QStringLiteral(" in [") + section + QStringLiteral("] of the season"));
        EXPECT_TRUE(snapshot(gp2) == before) << diff(before, snapshot(gp2));
        EXPECT_TRUE(snapshot(program.dataFile(QStringLiteral("Bat"))) == batBefore);

        season::SaveIniValue(section, key, QLatin1String(c.taken), season);
        EXPECT_EQ(errorOf([&] { run(options); }), 0);
    }
}

// Every value out of range is told at once, each by its slot: the track's name, else its file.
TEST_F(SeasonExportTest, NumbersOutOfRangeAreToldTogether)
{
    // Slot 3 keeps its name, slot 4 loses it and is told by its file, and slot 5 was never filled
    // and has no track at all. Slot 6 is exported too but has nothing wrong and must not be
    // mentioned.
    fillSlots({ 3, 4 });
    set(4, "Name", QString());
    set(3, "Length", QStringLiteral("20000"));
    set(4, "Length", QStringLiteral("30000"));
    set(5, "Length", QStringLiteral("40000"));
    set(5, "Laps", QStringLiteral("200"));
    workflow::ExportOptions options;
    options.seasonName = QStringLiteral("My Season.vls");
    options.slots = optionsFor({ 3, 4, 5, 6 }, {}).slots;
    options.check(workflow::ExportData::Length, true);
    options.check(workflow::ExportData::Laps, true);
    const Snapshot before = snapshot(gp2);

    const harnix::RuntimeError error = caughtError([&] { run(options); });
    EXPECT_EQ(error.number(), 6);
    const QString track4 = QDir::toNativeSeparators(sample.tracks.at(3));
    // The order is part of the check: slots rise, and within slot 5 the laps come before the
    // length although the test set them the other way round.
    EXPECT_EQ(error.description(),
        QStringLiteral("Slot 3, Ring 3: the track length 20000 m is out of range; the export takes 0\u201319967 m "
                       "(Length in [Track 3] of My Season.vls). Slot 4, ")
            + track4
            + QStringLiteral(": the track length 30000 m is out of range; the export takes 0\u201319967 m (Length in "
                             "[Track 4] of My Season.vls). Slot 5 (no track): the lap count 200 is out of range; the "
                             "export takes 3\u2013126 (Laps in [Track 5] of My Season.vls). Slot 5 (no track): the "
                             "track length 40000 m is out of range; the export takes 0\u201319967 m (Length in "
                             "[Track 5] of My Season.vls). Nothing was exported."));
    // The subject holds one place, that of the first value in the message.
    EXPECT_EQ(error.subject(), QStringLiteral("Length in [Track 3] of My Season.vls"));
    EXPECT_TRUE(snapshot(gp2) == before);

    // A box that is not ticked, or a slot that is not exported, takes nothing and refuses nothing.
    options.check(workflow::ExportData::Length, false);
    // The lengths of slots 3 and 4 are still too large, but their box is now off. Slot 5 has to go
    // as well, because laps are still ticked and its 200 would be refused.
    options.slots = optionsFor({ 3, 4, 6 }, {}).slots;
    EXPECT_EQ(errorOf([&] { run(options); }), 0);
}

TEST_F(SeasonExportTest, AGameFolderDosCannotReachStopsTheExportUntouched)
{
    // The game folder is drive C: by default, so its own name never goes into Export.bat. With
    // drive C: one folder up it must have a DOS name.
    for (const char* folder : { "gp2 ^x", "Grand Prix 2", "gp2%x" }) {
        SCOPED_TRACE(folder);
        // Installs a new game under the awkward name in each round, so paths from the round before
        // no longer apply.
        install(sample::SampleInstallationOptions {}, QString::fromLatin1(folder));
        set(16, "BPic", sample.largePictures.first());
        // Laps need no DOS path and could be written by themselves. Ticking them as well shows
        // that the folder is checked before any write.
        workflow::ExportOptions options
            = optionsFor({ 16 }, { workflow::ExportData::Pictures, workflow::ExportData::Laps });
        options.dosDriveFolder = dir.path();
        const Snapshot before = snapshot(gp2);
        const harnix::RuntimeError error = caughtError([&] { run(options); });
        EXPECT_EQ(error.number(), 76);
        EXPECT_TRUE(error.description().contains(QStringLiteral("cannot be reached from DOS"))) << error.what();
        EXPECT_TRUE(snapshot(gp2) == before);
        // Without batch lines the folder serves, and as drive C: itself it does unless DOSBox
        // cannot mount it (a per cent sign on its command line).
        EXPECT_EQ(errorOf([&] { run(optionsFor({ 16 }, { workflow::ExportData::Laps })); }), 0);
        // Of the three names only gp2%x fails here. The other two work as drive C: because the
        // name is then not part of any DOS path.
        const bool mountable = !QString::fromLatin1(folder).contains(QLatin1Char('%'));
        EXPECT_EQ(errorOf([&] { run(optionsFor({ 16 }, { workflow::ExportData::Pictures })); }), mountable ? 0 : 75);
    }
}

TEST_F(SeasonExportTest, GameSlotFileAsTrackCopiesNothing)
{
    set(5, "TPath", sample.circuits.at(4));
    // The season's track and the slot's own file are one and the same, so the export has nothing
    // to copy and must not damage the file by writing it onto itself.
    const QByteArray before = readFileBytes(sample.circuits.at(4));
    const workflow::ExportResult result = run(optionsFor({ 5 }, { workflow::ExportData::Track }));
    EXPECT_TRUE(result.copiedTracks.isEmpty());
    EXPECT_EQ(readFileBytes(sample.circuits.at(4)), before);
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A killed export left its temporary slot file in the game's Circuits folder; the next export
// clears it and leaves none of its own.
TEST_F(SeasonExportTest, TemporaryFilesOfAKilledExportAreClearedByTheNext)
{
    const QString circuits = QFileInfo(sample.circuits.at(0)).absolutePath();
    // The name is that of a slot file with a dot in front and a program-specific ending, so it is
    // no track the game would look for.
    const QString stale = circuits + QStringLiteral("/.f1ct03.dat.velmora-Ab12Cd.tmp");
    writeFileBytes(stale, "half a track");
    QFile old(stale);
    // Qt sets a file's time through an open file. The time goes back 3600 seconds, which makes the
    // file an hour older than the export about to run.
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    old.close();
    // Hidden files are listed because the leading dot hides the temporary file on some systems;
    // without the flag a leftover would go unnoticed.
    const QStringList before = QDir(circuits).entryList(QDir::Files | QDir::Hidden);

    set(3, "TPath", sample.tracks.at(2));
    run(optionsFor({ 3 }, { workflow::ExportData::Track }));

    // Comparing the full listing checks two things at once: the stale file is gone and the export
    // has added no file of its own.
    QStringList expected = before;
    expected.removeAll(QFileInfo(stale).fileName());
    EXPECT_EQ(QDir(circuits).entryList(QDir::Files | QDir::Hidden), expected);
}

TEST_F(SeasonExportTest, MovedGameSlotFilesGoWhereTheSeasonPutsThem)
{
    // After an import the user moved the game's slot 5 track to slot 7 and put a new one at 5.
    set(5, "TPath", sample.tracks.at(0));
    set(7, "TPath", sample.circuits.at(4));
    // Has to be read before the run, which replaces this file. Slot 7 takes its track from the
    // file that slot 5 overwrites, so copying the slots in plain order would put the new track
    // into both.
    const QByteArray oldFive = readFileBytes(sample.circuits.at(4));
    run(optionsFor({ 5, 7 }, { workflow::ExportData::Track }));
    EXPECT_EQ(readFileBytes(sample.circuits.at(4)), readFileBytes(sample.tracks.at(0)));
    EXPECT_EQ(readFileBytes(sample.circuits.at(6)), oldFive);
}

TEST_F(SeasonExportTest, MissingTrackIsReportedAndTheExportGoesOn)
{
    const QString missing = dir.filePath(QStringLiteral("moved/track.dat"));
    fillSlots({ 3, 4 });
    set(3, "TPath", missing);
    // The slot's old track must stay in place when its replacement cannot be found.
    const QByteArray slotThree = readFileBytes(sample.circuits.at(2));

    const workflow::ExportResult result
        = run(optionsFor({ 3, 4 }, { workflow::ExportData::Track, workflow::ExportData::Laps }));
    // Told once, with everything else left out, after the export.
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(result.missingTrack);
    EXPECT_EQ(result.notes,
        QStringList { QStringLiteral("Track Nr 3, ") + missing
            + QStringLiteral(", was not found.\n\nIf you have moved this track to a diffrent path then remove this\n"
                             "track from this track set and add it once more from the new location.") });
    EXPECT_EQ(readFileBytes(sample.circuits.at(2)), slotThree);
    EXPECT_EQ(readFileBytes(sample.circuits.at(3)), readFileBytes(sample.tracks.at(3)));
    // The missing file costs slot 3 its track and nothing else: its laps are written like those of
    // slot 4.
    EXPECT_EQ(trackItemOf(exe(), edition, 3, game::TrackItem::Laps), QStringLiteral("43"));
    EXPECT_EQ(trackItemOf(exe(), edition, 4, game::TrackItem::Laps), QStringLiteral("44"));
}

TEST_F(SeasonExportTest, MissingStateFileIsNeitherWrittenNorCreated)
{
    fillAll();
    ASSERT_TRUE(QFile::remove(sample.stateFile));
    // All but the laps are kinds that involve the state file, so this covers several ways in which
    // the missing file might be created by accident.
    workflow::ExportOptions options = optionsFor({ 1, 2 },
        { workflow::ExportData::Laps, workflow::ExportData::Times, workflow::ExportData::Settings,
            workflow::ExportData::QualSetup, workflow::ExportData::RaceSetup });
    EXPECT_EQ(errorOf([&] { run(options); }), 0);
    EXPECT_FALSE(QFileInfo::exists(sample.stateFile));
    EXPECT_TRUE(messages.shown.isEmpty());
    // Shows that the export did its work on gp2.exe and did not simply give up without the state
    // file.
    EXPECT_EQ(trackItemOf(exe(), edition, 2, game::TrackItem::Laps), QStringLiteral("42"));
}

TEST_F(SeasonExportTest, EmptySlotKeepsTheGameSetups)
{
    // The season's slot 2 was not filled, so it has no setups to give. Ticking the setup boxes
    // must then leave the game's own in place and not blank them.
    const QByteArray before = readFileBytes(sample.stateFile);
    EXPECT_EQ(errorOf([&] {
        run(optionsFor({ 2 }, { workflow::ExportData::QualSetup, workflow::ExportData::RaceSetup }));
    }),
        0);
    const QByteArray after = readFileBytes(sample.stateFile);
    // The check is limited to the two 48-byte setups of slot 2, one for qualifying and one for the
    // race.
    for (const game::RecordKind kind : { game::RecordKind::Qual, game::RecordKind::Race })
        EXPECT_EQ(
            after.mid(setup::gameStateSetupOffset(2, kind), 48), before.mid(setup::gameStateSetupOffset(2, kind), 48));
}

TEST_F(SeasonExportTest, GameDefaultsThroughTheSettingsBox)
{
    // What "GP2 Default" leaves on the Misc Settings page, with the fuel display on.
    season::MiscSettings defaults;
    defaults.zeroAsOne = true;
    defaults.ccFuel = true;
    SaveMiscData(defaults, season);
    // Plants a value other than the expected 5, so the later check can pass only if the export
    // wrote the byte.
    writeBytesAt(sample.stateFile, game::kQuickRaceOffset, QByteArray(1, char(50)));

    // No slot is ticked: the settings belong to the season as a whole and are written all the
    // same.
    run(optionsFor({}, { workflow::ExportData::Settings }));
    // Lengths are given with the byte strings because some contain zeros, where a plain C string
    // would end. The pit speed would shrink from four bytes to two, and as each comparison reads
    // as many bytes as are expected, the rest would go unchecked.
    const struct {
        const char* item;
        qint64 offset;
        QByteArray bytes;
    } expected[] = {
        { "year", game::GP2Info::Level(edition), "1994" },
        { "grip", game::GP2Info::PGrip(), QByteArray("\xC6\x00", 2) },
        { "qualifying power", game::GP2Info::PQPower(), QByteArray("\x16\x03", 2) },
        { "race power", game::GP2Info::PRPower(), QByteArray("\x0C\x03", 2) },
        { "save record off", game::GP2Info::SaveLapTime(), QByteArray("\x5C\x72", 2) },
        { "save record off, second pair", game::GP2Info::SaveLapTime2(), QByteArray("\x72\x5C", 2) },
        { "limiter on", game::GP2Info::NoPitSpeed(), QByteArray("\x74", 1) },
        { "pit speed 50 mph", game::GP2Info::PitSpeed(), QByteArray("\xD0\x40\x00\x00", 4) },
        { "car 1 shown as 0", game::GP2Info::OneAsNull(edition), QByteArray("\xFF", 1) },
        { "default aids", game::GP2Info::Help(), QByteArray("\x7F\x7E\x7E\x72\x42", 5) },
        { "car weight", game::GP2Info::CWeight(), QByteArray("\x21\x05", 2) },
        { "player weight", game::GP2Info::PWeight(), QByteArray("\x21\x05", 2) },
        { "own power", game::GP2Info::UseTeam(), QByteArray("\xFF", 1) },
        { "fuel load shown", game::GP2Info::CCFuel(), QByteArray("\xEB", 1) },
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.item);
        EXPECT_EQ(bytesAt(exe(), e.offset, e.bytes.size()), e.bytes);
    }
    const QByteArray state = readFileBytes(sample.stateFile);
    EXPECT_EQ(static_cast<quint8>(state.at(game::kQuickRaceOffset)), 5);
    // The byte changed by hand and the export's own writes both alter the data, so the checksum
    // must have been worked out again after the last of them.
    EXPECT_TRUE(checksumValid(state));
}

TEST_F(SeasonExportTest, UnknownEditionLeavesGp2ExeByteForByte)
{
    fillAll();
    {
        // One byte more and the size fits no known edition. The inner block closes the file before
        // it is made read-only, and the resize has to come first because it needs a writable file.
        QFile file(exe());
        ASSERT_TRUE(file.resize(file.size() + 1));
    }
    makeReadOnly(exe());
    const Snapshot before = snapshot(gp2);

    // Everything is ticked, so each kind of data that would go into gp2.exe has a chance to touch
    // it.
    const workflow::ExportResult result = run(everything());
    EXPECT_EQ(result.exeVersion, 0);
    // Snapshots are looked up by the path relative to the folder they were taken of.
    const QString exeInGame = QDir(gp2).relativeFilePath(exe());
    EXPECT_EQ(before.at(exeInGame), snapshot(gp2).at(exeInGame));
    // Only gp2.exe is out of bounds. Track files and the state file do not depend on its edition
    // and are still written, here with slot 5's track and its race record.
    EXPECT_EQ(readFileBytes(sample.circuits.at(4)), readFileBytes(sample.tracks.at(4)));
    QFile state(sample.stateFile);
    ASSERT_TRUE(state.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadLapRecord(state, game::kStateFileLapRecordBase, 5, game::RecordKind::Race).time,
        QStringLiteral("1:15.250"));
    // Both texts must appear in exactly one note, however many kinds of data were left out because
    // of the edition.
    EXPECT_EQ(result.notes.count(game::unknownEditionText()), 1);
    EXPECT_EQ(result.notes.filter(QStringLiteral("gp2.exe was left unchanged")).size(), 1);
}

TEST_F(SeasonExportTest, InitialOptionsAreTheDialogBoxes)
{
    std::array<bool, 16> occupied {};
    // Index 2 is slot 3. A single occupied slot shows that the boxes follow the array and are not
    // all ticked.
    occupied[2] = true;
    const workflow::ExportOptions options = workflow::initialExportOptions(occupied);
    EXPECT_EQ(options.slots, occupied);
    // Goes through every kind of data there is, so one added later must start unticked or be named
    // here.
    for (int i = 0; i < workflow::kExportDataCount; ++i) {
        const auto kind = static_cast<workflow::ExportData>(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(options.takes(kind),
            kind == workflow::ExportData::Track || kind == workflow::ExportData::TrackName
                || kind == workflow::ExportData::Laps || kind == workflow::ExportData::Length);
    }
}

// --- Restore points: every export can be undone.

TEST_F(SeasonExportTest, RestoringTheExportsRestorePointGivesBackEveryFileByteForByte)
{
    fillAll();
    const Snapshot before = snapshot(gp2);
    workflow::ExportOptions options = everything();
    options.seasonName = QStringLiteral("Summer.vls");
    const workflow::ExportResult result = run(options);
    ASSERT_FALSE(result.restorePointId.isEmpty());
    // If the export had changed nothing, the restore below would pass without doing anything.
    ASSERT_NE(snapshot(gp2), before);

    const game::RestorePointStore store(gp2);
    const std::optional<game::RestorePoint> point = store.find(result.restorePointId);
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(point->season, QStringLiteral("Summer.vls"));
    EXPECT_TRUE(point->items.contains(QStringLiteral("names")));
    // What the export changed and what Export.bat's picture tool will: gp2.exe, the state file, the
    // 16 slot files, the picture tool it copied in and the picture file.
    QStringList kept;
    // The restore point stores paths relative to the game folder; they are made absolute to
    // compare with those of the sample.
    for (const game::RestoreFile& file : point->files)
        kept << QDir(gp2).absoluteFilePath(file.relativePath);
    // Twenty files in all: gp2.exe, the state file, sixteen slots, the picture tool and the
    // picture file. The order in which they were kept does not matter, so both lists are sorted.
    QStringList expected = QStringList { exe(), sample.stateFile } + sample.circuits;
    const QString tool = game::resolveGamePath(gp2, QStringLiteral("gp2hipic.exe"));
    const QString pictures = game::resolveGamePath(gp2, QStringLiteral("bitmaps/f1pcsvga.bin"));
    expected << tool << pictures;
    kept.sort();
    expected.sort();
    EXPECT_EQ(kept, expected);
    // The export's own changes do not count as changes since. This must hold right after an
    // export, or every restore would begin with a warning.
    EXPECT_TRUE(filesChangedSince(*point, gp2).isEmpty());

    const game::RestoreOutcome outcome = restoreGameFiles(*point, gp2);
    // Export.bat did not run, so the picture file is as it was.
    EXPECT_EQ(outcome.unchanged, QStringList { game::gameRelativePath(gp2, pictures) });
    // The tool was not in the game folder before the export, so undoing the export means deleting
    // it.
    EXPECT_FALSE(QFileInfo::exists(tool));
    EXPECT_EQ(snapshot(gp2), before);
    // A second restore finds everything as it keeps it.
    EXPECT_EQ(restoreGameFiles(*point, gp2).unchanged.size(), expected.size());
}

// The export asks for "Circuits/F1ct01.dat" and the like where the game has "Circuits/f1ct01.dat":
// every slot's name is found by a listing, and each folder is still listed once.
TEST_F(SeasonExportTest, AnExportListsEachGameFolderOnce)
{
    fillAll();
    // Created after the slots are filled and before the run, so that it covers the export.
    const DirectoryListings listings;
    run(everything());
    for (auto it = listings.all().cbegin(); it != listings.all().cend(); ++it) {
        if (it.key().startsWith(gp2)) {
            EXPECT_EQ(it.value(), 1) << it.key().toStdString();
        }
    }
    // The loop passes if no game folder was listed at all. These two checks make sure that the
    // game folder and the Circuits folder were really among those counted.
    EXPECT_EQ(listings.of(gp2), 1);
    EXPECT_EQ(listings.of(QFileInfo(sample.circuits.first()).path()), 1);
}

TEST_F(SeasonExportTest, AFileChangedSinceTheExportIsNamedBeforeARestore)
{
    fillSlots({ 3 });
    const workflow::ExportResult result
        = run(optionsFor({ 3 }, { workflow::ExportData::Track, workflow::ExportData::Laps }));
    // An empty id asks for no point in particular. The id of what comes back is compared with the
    // export's, to be sure it is the right one.
    const std::optional<game::RestorePoint> point = game::RestorePointStore(gp2).find({});
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(point->id, result.restorePointId);

    // Only one of the files kept by the point is changed, so the answer must name that one and
    // leave out gp2.exe.
    writeFileBytes(sample.circuits.at(2), "a track some other tool installed");
    EXPECT_EQ(filesChangedSince(*point, gp2), QStringList { game::gameRelativePath(gp2, sample.circuits.at(2)) });
}

TEST_F(SeasonExportTest, AnExportThatChangesNothingKeepsNoRestorePoint)
{
    fillSlots({ 2 });
    run(optionsFor({ 2 }, { workflow::ExportData::Laps }));
    // The first export must have kept a point, or the unchanged count at the end would say nothing
    // about the second one.
    ASSERT_EQ(game::RestorePointStore(gp2).list().size(), 1U);
    // The same laps again: gp2.exe and the state file stay as they are.
    const workflow::ExportResult again = run(optionsFor({ 2 }, { workflow::ExportData::Laps }));
    EXPECT_TRUE(again.restorePointId.isEmpty());
    EXPECT_EQ(game::RestorePointStore(gp2).list().size(), 1U);
}

TEST_F(SeasonExportTest, TheRoomForTrackTextsSurvivesShortBlocks)
{
    // The stock texts are read before any export, as the measure of what the block can hold.
    const game::TrackTexts stock = textsOf(exe(), edition);
    // Even rounds write the stock texts, odd rounds one-letter texts. If the room were taken from
    // the length of the texts now in the file, the round after a short one would be refused. The
    // adjectives are trimmed because they are read with a blank at the end that the season's
    // values do not carry.
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        const bool longTexts = round % 2 == 0;
        for (int slot = 1; slot <= 16; ++slot) {
            const qsizetype i = slot - 1;
            set(slot, "Name", longTexts ? stock.names.at(i) : QStringLiteral("N"));
            set(slot, "Country", longTexts ? stock.countries.at(i) : QStringLiteral("C"));
            set(slot, "Adjective", longTexts ? stock.adjectives.at(i).trimmed() : QStringLiteral("A"));
        }
        // ASSERT ends the test at the first refused round, since the rounds after it would build
        // on a file in the wrong state.
        ASSERT_EQ(errorOf([&] { run(allSlots({ workflow::ExportData::TrackName })); }), 0);
        EXPECT_EQ(textsOf(exe(), edition).names.first(), longTexts ? stock.names.first() : QStringLiteral("N"));
    }
    // What never fitted is still refused, naming what grew: the stock texts fill the room.
    for (int slot = 1; slot <= 16; ++slot) {
        set(slot, "Name", stock.names.at(slot - 1));
        set(slot, "Country", stock.countries.at(slot - 1));
        set(slot, "Adjective", stock.adjectives.at(slot - 1).trimmed());
    }
    set(1, "Name", stock.names.first() + QStringLiteral("x"));
    // One letter more than the stock texts is enough to overflow. The error names slot 1 because
    // that is where the text grew.
    const harnix::RuntimeError refused = caughtError([&] { run(allSlots({ workflow::ExportData::TrackName })); });
    EXPECT_EQ(refused.number(), 6);
    EXPECT_TRUE(refused.description().contains(QStringLiteral("slot 1 name")));
}

TEST_F(SeasonExportTest, AFailedStateFileWritePutsGp2ExeBack)
{
    fillAll();
    const Snapshot before = snapshot(gp2);
    workflow::ExportOptions options = everything();
    QStringList written;
    // The hook is called with each file's path before it is written. It keeps a record and fails
    // at the state file, as a locked file would, at a point where gp2.exe has already had its
    // turn.
    options.beforeWrite = [&](const QString& file) {
        written << file;
        if (file == sample.stateFile)
            throw harnix::RuntimeError(
                harnix::ErrorCode::PermissionDenied, QStringLiteral("Permission denied: ") + file);
    };
    const harnix::RuntimeError error = caughtError([&] { run(options); });
    // The number is still that of the error thrown in the hook; the text about putting the files
    // back is added to it.
    EXPECT_EQ(error.number(), 70);
    EXPECT_TRUE(error.description().contains(QStringLiteral("were put back as they were"))) << error.what();
    // If gp2.exe had not come up before the failure, the comparison that follows would not show
    // that it was put back.
    ASSERT_TRUE(written.contains(exe()));
    EXPECT_EQ(snapshot(gp2), before);
    // Nothing of the export is left, so there is nothing to restore either.
    EXPECT_TRUE(game::RestorePointStore(gp2).list().empty());
}

TEST_F(SeasonExportTest, NoRoomOnTheGameVolumeStopsTheExportBeforeItsFirstWrite)
{
    // Needs a small volume of its own that can be filled up. Where the system cannot provide one,
    // the test is skipped and not failed.
    FullFileSystem volume(2048);
    if (!volume.available())
        GTEST_SKIP() << volume.skipReason().toStdString();
    // The absolute path puts the game on the small volume. The season and the program folder stay
    // where they were, so space runs out for the game alone.
    install(sample::SampleInstallationOptions {}, volume.path() + QStringLiteral("/gp2"));
    fillAll();
    // Comes after the installation, which needs the room itself, and before the snapshot, so that
    // both snapshots describe the same installed game.
    volume.fill();
    const Snapshot before = snapshot(gp2);
    const harnix::RuntimeError error = caughtError([&] { run(everything()); });
    EXPECT_EQ(error.number(), 61);
    EXPECT_TRUE(error.description().contains(QStringLiteral("nothing was written"))) << error.what();
    volume.drain();
    EXPECT_EQ(snapshot(gp2), before);
    // A restore point begun on the full volume must not stay behind half written and be offered
    // later.
    EXPECT_TRUE(game::RestorePointStore(gp2).list().empty());
}

} // namespace

} // namespace velmora::test
