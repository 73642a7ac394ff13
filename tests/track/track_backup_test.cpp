/*
 * Checks BackupTrack, which packs a track into a zip together with its jam files, a converter
 * program and a read-me. The jam files are stored deciphered as .jad, under the folders that the
 * track's list names. Each test lays out a game directory, a program directory and an output
 * folder, runs the backup and compares both the returned report and the entries of the zip. A
 * backup that fails must leave an older zip as it was, and expectNoLeftovers() looks for working
 * files after successful and failed runs alike.
 */
#include "track/track_backup.h"

#include "corvex/jam_cipher.h"
#include "support/error_of.h"
#include "support/file_fixtures.h"
#include "support/jam_list_fixture.h"
#include "support/qt_gtest_printers.h"
#include "support/zip_contents.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// Jam bytes of a length that is no multiple of four, so the cipher's tail byte is covered too.
QByteArray jamBytes(char seed)
{
    // 37 is 9 * 4 + 1. Different seeds give different content, so an entry stored under the wrong
    // name is noticed.
    QByteArray bytes(37, seed);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(seed + i * 7);
    return bytes;
}

// Takes its argument by value because the cipher works in place; the caller's bytes stay as they
// were.
QByteArray deciphered(QByteArray bytes)
{
    corvex::applyJamCipher(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<std::size_t>(bytes.size()));
    return bytes;
}

QStringList readMeLines()
{
    // The text ends with CR LF, so the split yields one empty string after the last line.
    return QString::fromLatin1(track::backupReadMe()).split(QStringLiteral("\r\n"));
}

// A game directory, a program directory with Jams.lda and 2jam32.exe, and TMPDIR pointed at a
// folder of the test's own, so that a working folder left behind shows.
class BackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old value is kept first so that TearDown can put it back; the environment belongs to
        // the whole process and would otherwise affect later tests.
        m_oldTmp = qgetenv("TMPDIR");
        QDir().mkpath(temp());
        qputenv("TMPDIR", QFile::encodeName(temp()));
        writeFileBytes(program.file(QStringLiteral("Jams.lda")), "\"pitlane\"\r\n\"kerbs\"\r\n");
        // The mixed case is deliberate: the converter must be found under this spelling and stored
        // in the zip as 2jam32.exe.
        writeFileBytes(program.file(QStringLiteral("GP2UTILS/2Jam32.EXE")), "converter");
    }
    void TearDown() override { qputenv("TMPDIR", m_oldTmp); }

    QString temp() const { return root.filePath(QStringLiteral("tmp")); }
    // Without a name the path ends in a slash, which is why places() and the expected texts chop
    // one character.
    QString gp2(const QString& name = QString()) const { return root.filePath(QStringLiteral("gp2/") + name); }
    QString out(const QString& name) const { return root.filePath(QStringLiteral("out/") + name); }
    track::BackupPlaces places() const { return { program.path(), gp2().chopped(1) }; }
    // Creates the output folder as well, because BackupTrack does not do so and fails when the
    // zip's folder is missing. Each call overwrites the same mytrack.dat.
    QString track(const QStringList& names) const
    {
        QString path = root.filePath(QStringLiteral("tracks/mytrack.dat"));
        writeFileBytes(path, trackFileWithJamList(names));
        QDir().mkpath(out(QString()));
        return path;
    }
    // Nothing of a backup may stay behind: no working folder, no temporary zip.
    void expectNoLeftovers() const
    {
        EXPECT_TRUE(QDir(temp()).isEmpty())
            << QDir(temp()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ').toStdString();
        // The output folder may rightly hold a finished zip, so only names with .part in them
        // count as leftovers here.
        EXPECT_EQ(QDir(out(QString()))
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                      .filter(QStringLiteral(".part")),
            QStringList());
    }

    QTemporaryDir root;
    TestProgramDir program;

private:
    QByteArray m_oldTmp;
};

TEST_F(BackupTest, ZipHoldsJadFilesUnderTheirFoldersConverterTrackAndReadMe)
{
    writeFileBytes(gp2(QStringLiteral("gamejams/pitlane.jam")), jamBytes(1));
    writeFileBytes(gp2(QStringLiteral("mytrack/wall.jam")), jamBytes(2));
    writeFileBytes(gp2(QStringLiteral("mytrack/sub/grass.jam")), jamBytes(3));
    // The third name differs in letter case from the file on disk and must still be found. The
    // fourth has no file and is left out of the zip.
    const QString trackPath = track({ QStringLiteral("gamejams\\pitlane.jam"), QStringLiteral("mytrack\\wall.jam"),
        QStringLiteral("MYTRACK\\Sub\\grass.JAM"), QStringLiteral("mytrack\\missing.jam") });

    struct Case {
        bool withGameJams;
        QStringList jads;
    };
    // Jad names keep the folder spelling of the track's list, with forward slashes. pitlane is in
    // Jams.lda, so it is stored only when the game's own jam files are asked for.
    const Case cases[] = {
        { false, { "mytrack/wall.jad", "MYTRACK/Sub/grass.jad" } },
        { true, { "gamejams/pitlane.jad", "mytrack/wall.jad", "MYTRACK/Sub/grass.jad" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withGameJams ? "with the game's jam files" : "without them");
        const QString zip = out(QStringLiteral("mytrack.zip"));
        // BackupTrack is found without its namespace through the type of places(). Where the
        // places are given in braces there is no type to go by, and the call has to be written as
        // track::BackupTrack.
        const track::BackupReport report = BackupTrack(trackPath, zip, c.withGameJams, places());
        EXPECT_EQ(report.jamFiles, c.jads);
        EXPECT_TRUE(report.hasConverter);
        EXPECT_TRUE(report.refusedNames.isEmpty());

        const QMap<QString, QByteArray> entries = zipContents(zip);
        // The three extra entries are the track, the converter and the read-me, which makes five
        // entries without the game's jam files and six with them.
        EXPECT_EQ(entries.size(), c.jads.size() + 3);
        EXPECT_EQ(entries.value(QStringLiteral("mytrack.dat")), readFileBytes(trackPath));
        EXPECT_EQ(entries.value(QStringLiteral("2jam32.exe")), QByteArray("converter"));
        EXPECT_EQ(entries.value(QStringLiteral("mytrack/wall.jad")), deciphered(jamBytes(2)));
        EXPECT_EQ(entries.value(QStringLiteral("MYTRACK/Sub/grass.jad")), deciphered(jamBytes(3)));
        EXPECT_EQ(entries.contains(QStringLiteral("gamejams/pitlane.jad")), c.withGameJams);
        const QStringList lines = QString::fromLatin1(entries.value(QStringLiteral("Gp2Info.txt"))).split("\r\n");
        ASSERT_EQ(lines.size(), 6); // five lines, each ended by CR LF
        EXPECT_EQ(lines.at(0), "--------------Gp2 Velmora - Track Backup File--------------");
        EXPECT_EQ(lines.at(1), "");
        EXPECT_TRUE(lines.at(2).startsWith(
            "To install this track extract all Jad file's and run the 2jam32.exe. This program will convert all jad "
            "files to jam files. Then copy all the files and Directorys to your Gp2 Directory. "));
        EXPECT_TRUE(lines.at(2).contains("(*.dat)"));
        EXPECT_EQ(lines.at(3), "");
        EXPECT_EQ(lines.at(4), "Good Luck!");
        EXPECT_EQ(lines.at(5), "");
        // Ties the stored entry to backupReadMe(), so that the text in the zip and the one in the
        // program cannot drift apart.
        EXPECT_EQ(lines, readMeLines());
        expectNoLeftovers();
    }
    // The jam files were converted elsewhere: nothing new beside them.
    EXPECT_EQ(QDir(gp2(QStringLiteral("mytrack"))).entryList(QDir::Files), QStringList { "wall.jam" });
}

// The game's file system is blind to letter case: spellings that name one file store it once,
// under the first of them.
TEST_F(BackupTest, AJamFileListedInTwoSpellingsIsStoredOnce)
{
    writeFileBytes(gp2(QStringLiteral("mytrack/wall.jam")), jamBytes(5));
    struct Case {
        QStringList names;
        const char* jad;
    };
    const Case cases[] = {
        { { "MYTRACK\\WALL.JAM", "mytrack\\wall.jam" }, "MYTRACK/WALL.jad" },
        { { "mytrack\\wall.jam", "MYTRACK\\WALL.JAM" }, "mytrack/wall.jad" },
        { { "mytrack\\wall.jam", "mytrack/./wall.jam", "MyTrack\\Wall.Jam" }, "mytrack/wall.jad" },
        { { "mytrack\\wall.jam", "mytrack\\wall.jam" }, "mytrack/wall.jad" },
    };
    // The same zip path is used again for each case, so a count of 4 also proves that entries of
    // the previous backup are gone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.join(QStringLiteral(" + ")).toStdString());
        const QString zip = out(QStringLiteral("mytrack.zip"));
        const track::BackupReport report = BackupTrack(track(c.names), zip, false, places());
        EXPECT_EQ(report.jamFiles, QStringList { QString::fromLatin1(c.jad) });
        const QMap<QString, QByteArray> entries = zipContents(zip);
        EXPECT_EQ(entries.size(), 4); // the jad, the converter, the track and the read-me
        EXPECT_EQ(entries.value(QString::fromLatin1(c.jad)), deciphered(jamBytes(5)));
        expectNoLeftovers();
    }
}

TEST_F(BackupTest, ProgressSteps)
{
    writeFileBytes(gp2(QStringLiteral("solo/one.jam")), jamBytes(4));
    struct Case {
        QStringList names;
        int countByte;
        std::vector<int> bar;
        QStringList jads;
    };
    // The step is 100 divided by one less than the number of entries. Three entries go 50, 100 and
    // then stay at 100 instead of reaching 150; five go 25, 50, 75 and end there, as only three
    // have names.
    const Case cases[] = {
        // One entry: its one step fills the bar (no division by an index of 0).
        { { "solo\\one.jam" }, -1, { 100 }, { "solo/one.jad" } },
        { { "solo\\one.jam", "x\\a.jam", "x\\b.jam" }, -1, { 50, 100, 100 }, { "solo/one.jad" } },
        // Five entries, three names: the steps are counted on five, the walk stops at the first empty.
        { { "solo\\one.jam", "x\\a.jam", "x\\b.jam" }, 5, { 25, 50, 75 }, { "solo/one.jad" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.join(' ').toStdString() + " count " + std::to_string(c.countByte));
        const QString trackPath = root.filePath(QStringLiteral("tracks/mytrack.dat"));
        // Written by hand because track() cannot set the count byte, so the output folder has to
        // be made here too.
        writeFileBytes(trackPath, trackFileWithJamList(c.names, c.countByte));
        QDir().mkpath(out(QString()));
        std::vector<int> bar;
        QStringList shownNames;
        const track::BackupReport report = BackupTrack(trackPath, out(QStringLiteral("b.zip")), true, places(),
            [&](int percent, const QString& text, const QString& fileName) {
                // Called once for each name walked, whether or not its file exists: x\a.jam is
                // missing and still moves the bar.
                bar.push_back(percent);
                EXPECT_EQ(text, QStringLiteral("Copying jam files from ") + gp2().chopped(1));
                shownNames << fileName;
            });
        EXPECT_EQ(bar, c.bar);
        EXPECT_EQ(shownNames, c.names);
        // Missing jam files are left out without a word.
        EXPECT_EQ(report.jamFiles, c.jads);
        EXPECT_TRUE(report.refusedNames.isEmpty());
    }
}

TEST_F(BackupTest, NamesLeadingOutOfTheGameDirectoryAreRefusedUnread)
{
    // The file exists and holds jam bytes, so a name that was followed out of the game directory
    // would put a further entry in the zip.
    writeFileBytes(root.filePath(QStringLiteral("outside.jam")), jamBytes(5));
    writeFileBytes(gp2(QStringLiteral("ok/fine.jam")), jamBytes(6));
    // The second name starts in a folder that does exist and only then climbs out, so looking at
    // the start of a name is not enough to refuse it.
    const QStringList refused { "..\\outside.jam", "ok\\..\\..\\outside.jam", "\\abs\\x.jam", "c:\\outside.jam",
        root.filePath(QStringLiteral("outside.jam")) };
    const QString trackPath = track(QStringList { "ok\\fine.jam" } + refused);
    const QString zip = out(QStringLiteral("t.zip"));
    const track::BackupReport report = BackupTrack(trackPath, zip, true, places());
    // Refused names are reported as the track spells them and in its order, and they do not stop
    // the backup of the others.
    EXPECT_EQ(report.refusedNames, refused);
    // The map sorts its keys by character code: digits, then capitals, then small letters.
    EXPECT_EQ(QStringList(zipContents(zip).keys()),
        (QStringList { "2jam32.exe", "Gp2Info.txt", "mytrack.dat", "ok/fine.jad" }));
    EXPECT_TRUE(backupNotice(report, program.path()).contains(QStringLiteral("..\\outside.jam")));
}

TEST_F(BackupTest, WithoutConverterTheZipIsWrittenAndTheUserToldSo)
{
    QFile::remove(program.file(QStringLiteral("GP2UTILS/2Jam32.EXE")));
    const QString zip = out(QStringLiteral("t.zip"));
    writeFileBytes(zip, "an older backup");
    // The only jam named has no file, so the zip is left with just the track and the read-me.
    const track::BackupReport report = BackupTrack(track({ "none\\x.jam" }), zip, false, places());
    EXPECT_FALSE(report.hasConverter);
    // The complete new zip replaced the older file.
    EXPECT_EQ(QStringList(zipContents(zip).keys()), (QStringList { "Gp2Info.txt", "mytrack.dat" }));
    EXPECT_TRUE(backupNotice(report, program.path()).startsWith(QStringLiteral("2jam32.exe was found in none of ")));
    // With the converter present and both lists empty there is nothing to tell, and the notice is
    // an empty string.
    const track::BackupReport full { {}, {}, true };
    EXPECT_EQ(backupNotice(full, program.path()), QString());
}

TEST_F(BackupTest, AFailedBackupKeepsTheExistingZipAndLeavesNothingBehind)
{
    writeFileBytes(gp2(QStringLiteral("a/a.jam")), jamBytes(7));
    const QString zip = out(QStringLiteral("t.zip"));
    const QString goodTrack = track({ "a\\a.jam" });
    const QString noList = root.filePath(QStringLiteral("tracks/nolist.dat"));
    // 3000 bytes of one letter: the file can be opened, but there is no jam list to find in it.
    writeFileBytes(noList, QByteArray(3000, 'x'));

    struct Case {
        const char* what;
        std::function<void()> run;
        int error;
    };
    // The runs are stored as lambdas so that each starts only after the loop has put the older zip
    // back in place.
    const Case cases[] = {
        { "no jam list", [&] { BackupTrack(noList, zip, false, places()); }, 5 },
        { "missing track", [&] { BackupTrack(root.filePath(QStringLiteral("none.dat")), zip, false, places()); }, 53 },
        { "no game directory",
            [&] {
                track::BackupTrack(goodTrack, zip, false, { program.path(), QString() });
            },
            76 },
        { "folder of the zip missing",
            [&] { BackupTrack(goodTrack, out(QStringLiteral("nowhere/t.zip")), false, places()); }, 75 },
        { "zip named like the track", [&] { BackupTrack(goodTrack, goodTrack, false, places()); }, 75 },
        { "Corvex missing",
            [&] {
                // A second program directory that lives only for this call; the track, the zip and
                // the game directory are the same as in the other cases.
                TestProgramDir withoutCorvex(false);
                track::BackupTrack(goodTrack, zip, false, { withoutCorvex.path(), gp2().chopped(1) });
            },
            53 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(zip, "an older backup");
        EXPECT_EQ(errorOf(c.run), c.error);
        EXPECT_EQ(readFileBytes(zip), QByteArray("an older backup"));
        // Matters most for the zip named like the track: there the target is the source itself,
        // and it must come through unchanged.
        EXPECT_EQ(readFileBytes(goodTrack), trackFileWithJamList({ "a\\a.jam" }));
        expectNoLeftovers();
    }
}

TEST(BackupNames, ProposedZipNameReplacesTheLastThreeCharacters)
{
    // Only the extension changes, and it becomes lower case whatever it was; the rest keeps its
    // spelling, so MY.DAT gives MY.zip.
    EXPECT_EQ(track::proposedZipName(QStringLiteral("mytrack.dat")), QStringLiteral("mytrack.zip"));
    EXPECT_EQ(track::proposedZipName(QStringLiteral("MY.DAT")), QStringLiteral("MY.zip"));
}

} // namespace

} // namespace velmora::test
