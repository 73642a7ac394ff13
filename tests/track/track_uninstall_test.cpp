/*
 * Builds a small game tree in a temporary folder, runs uninstallTrack on one track and compares
 * the report, the notice text and the files left on disk. The track's own jam list says what may
 * go. Names the program's Jams.lda gives as the game's and names used by other tracks are kept, as
 * are names that don't lead to a .jam file inside the game folder. The lists are read before
 * anything is deleted, so an error there leaves the track and its jams in place.
 */
#include "track/track_uninstall.h"

#include "support/directory_listings.h"
#include "support/error_of.h"
#include "support/file_fixtures.h"
#include "support/jam_list_fixture.h"
#include "support/qt_gtest_printers.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

class UninstallTest : public ::testing::Test {
protected:
    // The names stand in quotes without folder or extension. The list has no "; complete" line, so
    // it doesn't vouch for other files in the game's jam folder.
    void SetUp() override
    {
        writeFileBytes(program.file(QStringLiteral("Jams.lda")), "\"pitlane\"\r\n\"kerbs\"\r\n\"trees\"\r\n");
    }

    // An empty name gives the game folder with a slash at its end, which gp2Dir() cuts off again.
    QString gp2(const QString& name = QString()) const { return root.filePath(QStringLiteral("gp2/") + name); }
    QString gp2Dir() const { return gp2().chopped(1); }
    void file(const QString& relative) const { writeFileBytes(gp2(relative), "jam"); }
    bool exists(const QString& relative) const { return QFileInfo::exists(gp2(relative)); }
    // Writes a track file that holds this jam list and returns its full path, ready for
    // uninstallTrack.
    QString track(const QString& relative, const QStringList& names) const
    {
        writeFileBytes(gp2(relative), trackFileWithJamList(names));
        return gp2(relative);
    }

    QTemporaryDir root;
    TestProgramDir program;
};

TEST_F(UninstallTest, DeletesOnlyTheTracksOwnJamFilesAndTheFoldersLeftEmpty)
{
    for (const char* name : { "gamejams/pitlane.jam", "shared/common.jam", "solo/only.jam", "mixed/mine.jam",
             "mixed/other.txt", "notes/readme.txt", "rootjam.jam", "deep/er/x.jam" })
        file(QString::fromLatin1(name));
    writeFileBytes(root.filePath(QStringLiteral("outside.jam")), "not ours");
    // Another circuit of the game uses shared\common.jam as well.
    track(QStringLiteral("CIRCUITS/F1CT01.DAT"), { "shared\\common.jam", "gamejams\\kerbs.jam" });
    // One name for each outcome, some in a different case than on disk. gamejams\pitlane.jam is
    // the game's and missing\gone.jam doesn't exist; neither appears in any list of the report.
    const QStringList names { "gamejams\\pitlane.jam", "SHARED\\Common.jam", "solo\\only.jam", "MIXED\\Mine.JAM",
        "notes\\readme.txt", "..\\outside.jam", "missing\\gone.jam", "rootjam.jam", "deep\\er\\x.jam" };
    const QString trackPath = track(QStringLiteral("tracks/mytrack.dat"), names);

    // Each of the nine names gets one call when checked, and each that isn't kept or skipped gets
    // a second with the same percentage, even the missing gone.jam. One more call follows for the
    // track file, 9 + 5 + 1 = 15. The ninth step would be 9 * 12 = 108 and is held at 100.
    std::vector<int> bar;
    QStringList lines;
    // Has to exist before the uninstall starts, as it counts the folder listings made during it.
    const DirectoryListings listings;
    const track::UninstallReport report = track::uninstallTrack(
        trackPath, gp2Dir(), program.path(), QString(), [&](int percent, const QString& text, const QString& fileName) {
            bar.push_back(percent);
            EXPECT_EQ(text, QStringLiteral("Working directory ") + gp2Dir());
            lines << fileName;
        });

    // Deleted names keep the spelling of the track's list, not that of the disk.
    EXPECT_EQ(report.deleted, (QStringList { "solo\\only.jam", "MIXED\\Mine.JAM", "rootjam.jam", "deep\\er\\x.jam" }));
    EXPECT_EQ(report.shared, QStringList { "SHARED\\Common.jam" });
    EXPECT_EQ(report.skipped, (QStringList { "notes\\readme.txt", "..\\outside.jam" }));
    EXPECT_TRUE(report.failed.isEmpty());
    // Only the folder that held a deleted jam is removed: deep stays even though deep/er was all
    // it contained. mixed stays because of other.txt.
    EXPECT_EQ(report.removedFolders, (QStringList { "solo", "deep/er" }));

    for (const char* kept : { "gamejams/pitlane.jam", "shared/common.jam", "mixed/other.txt", "notes/readme.txt",
             "deep", "CIRCUITS/F1CT01.DAT" })
        EXPECT_TRUE(exists(QString::fromLatin1(kept))) << kept;
    for (const char* gone : { "solo", "mixed/mine.jam", "rootjam.jam", "deep/er", "tracks/mytrack.dat" })
        EXPECT_FALSE(exists(QString::fromLatin1(gone))) << gone;
    EXPECT_TRUE(QFileInfo::exists(root.filePath(QStringLiteral("outside.jam"))));
    EXPECT_TRUE(QFileInfo(gp2Dir()).isDir());
    // Names in another case are found from one listing of each folder for the whole uninstall.
    EXPECT_EQ(listings.of(gp2Dir()), 1);
    EXPECT_EQ(listings.of(gp2(QStringLiteral("mixed"))), 1);
    for (auto it = listings.all().cbegin(); it != listings.all().cend(); ++it)
        EXPECT_LE(it.value(), 1) << it.key().toStdString();

    // Nine entries: steps of 100 / 8, rounded down, never past 100.
    EXPECT_EQ(bar, (std::vector<int> { 12, 24, 36, 36, 48, 48, 60, 72, 84, 84, 96, 96, 100, 100, 100 }));
    EXPECT_EQ(lines.first(), "Checking: gamejams\\pitlane.jam");
    EXPECT_TRUE(lines.contains("Deleting: solo\\only.jam"));
    EXPECT_FALSE(lines.contains("Deleting: gamejams\\pitlane.jam"));
    EXPECT_FALSE(lines.contains("Deleting: SHARED\\Common.jam"));
    // The track file goes last and is shown by its bare name.
    EXPECT_EQ(lines.last(), "Deleting: mytrack.dat");

    EXPECT_EQ(uninstallNotice(report),
        "These jam files were kept because other tracks use them:\nSHARED\\Common.jam\n\n"
        "These jam names do not name a .jam file inside the Gp2 directory and were left alone:\n"
        "notes\\readme.txt\n..\\outside.jam");
}

// Jams of the game are kept without a word, so the notice is empty although none of the three was
// deleted.
TEST_F(UninstallTest, ATrackOfGameJamsOnlyLosesOnlyItsFileAndTheBarEndsAtOneHundred)
{
    for (const char* name : { "gamejams/pitlane.jam", "gamejams/kerbs.jam", "gamejams/trees.jam" })
        file(QString::fromLatin1(name));
    const QString trackPath = track(
        QStringLiteral("tracks/game.dat"), { "gamejams\\pitlane.jam", "gamejams\\kerbs.jam", "gamejams\\trees.jam" });
    int last = 0;
    const track::UninstallReport report = track::uninstallTrack(trackPath, gp2Dir(), program.path(), QString(),
        [&](int percent, const QString&, const QString&) { last = percent; });
    EXPECT_EQ(last, 100);
    EXPECT_TRUE(report.deleted.isEmpty());
    EXPECT_EQ(uninstallNotice(report), QString());
    EXPECT_FALSE(QFileInfo::exists(trackPath));
    EXPECT_EQ(QDir(gp2(QStringLiteral("gamejams"))).entryList(QDir::Files).size(), 3);
}

// Tracks that are not installed as circuits still need their jams: one elsewhere in the game's
// tree, one in the default track folder.
TEST_F(UninstallTest, JamsOfEveryOtherTrackAreKept)
{
    for (const char* name : { "mine/a.jam", "mine/b.jam", "mine/c.jam" })
        file(QString::fromLatin1(name));
    // Lies one folder deeper, so the search for other tracks has to go into subfolders.
    track(QStringLiteral("tracks/sub/other.dat"), { "mine\\b.jam" });
    const QString defaultTracks = root.filePath(QStringLiteral("my tracks"));
    // Outside the game folder, with extension and jam name in upper case: the track must still be
    // found and its name must match mine\c.jam.
    writeFileBytes(defaultTracks + QStringLiteral("/third.DAT"), trackFileWithJamList({ "MINE\\C.JAM" }));
    const QString trackPath
        = track(QStringLiteral("tracks/mytrack.dat"), { "mine\\a.jam", "mine\\b.jam", "mine\\c.jam" });

    const track::UninstallReport report = track::uninstallTrack(trackPath, gp2Dir(), program.path(), defaultTracks);

    EXPECT_EQ(report.deleted, QStringList { "mine\\a.jam" });
    EXPECT_EQ(report.shared, (QStringList { "mine\\b.jam", "mine\\c.jam" }));
    EXPECT_TRUE(exists(QStringLiteral("mine/b.jam")));
    EXPECT_TRUE(exists(QStringLiteral("mine/c.jam")));
}

// Our Jams.lda names only the jams we know: a file in the game's own folder that it lacks may
// still be the game's, until the user marks the list complete.
TEST_F(UninstallTest, TheGamesJamFolderIsLeftAloneUntilJamsLdaCoversIt)
{
    struct Case {
        const char* jamsLda;
        bool deleted;
    };
    // The two lists differ only in the "; complete" line. Without it unknown.jam is kept and
    // reported in gameFolder; with it a name missing from the list counts as the track's own.
    const Case cases[] = {
        { "\"pitlane\"\r\n", false },
        { "; complete\r\n\"pitlane\"\r\n", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jamsLda);
        writeFileBytes(program.file(QStringLiteral("Jams.lda")), c.jamsLda);
        // Created again for each case, like the track, because an uninstall removes the track and
        // may remove the jam. The folder's case differs from the one in the jam list.
        file(QStringLiteral("GameJams/unknown.jam"));
        const QString trackPath = track(QStringLiteral("tracks/t.dat"), { "gamejams\\unknown.jam" });

        const track::UninstallReport report = track::uninstallTrack(trackPath, gp2Dir(), program.path());

        EXPECT_EQ(exists(QStringLiteral("GameJams/unknown.jam")), !c.deleted);
        EXPECT_EQ(report.gameFolder.isEmpty(), c.deleted);
        EXPECT_EQ(uninstallNotice(report).contains(QStringLiteral("gamejams\\unknown.jam")), !c.deleted);
    }
}

// The track itself lies among the circuits that are searched for shared jams. Unless it is left
// out of that search, own\a.jam would count as used and stay.
TEST_F(UninstallTest, ACircuitBeingUninstalledDoesNotKeepItsOwnJamFiles)
{
    file(QStringLiteral("own/a.jam"));
    const QString trackPath = track(QStringLiteral("circuits/f1ct05.dat"), { "own\\a.jam" });
    const track::UninstallReport report = track::uninstallTrack(trackPath, gp2Dir(), program.path());
    EXPECT_EQ(report.deleted, QStringList { "own\\a.jam" });
    EXPECT_FALSE(exists(QStringLiteral("own")));
}

TEST_F(UninstallTest, NothingIsDeletedWhenTheListsCannotBeRead)
{
    file(QStringLiteral("own/a.jam"));
    const QString goodTrack = track(QStringLiteral("tracks/good.dat"), { "own\\a.jam" });
    const QString noList = gp2(QStringLiteral("tracks/nolist.dat"));
    // Filler bytes without a jam list, so reading the track's own names must fail.
    writeFileBytes(noList, QByteArray(3000, 'x'));
    struct Case {
        const char* what;
        QString track;
        QByteArray jamsLda; // empty: no Jams.lda at all
        QString gp2Dir;
        int error;
    };
    // Each row breaks one input and leaves the others usable, so the error number belongs to that
    // input: 5 for a list that yields no names, 53 for a missing Jams.lda, 76 for an empty game
    // folder path.
    const Case cases[] = {
        { "no jam list", noList, "\"pitlane\"", gp2Dir(), 5 },
        { "no Jams.lda", goodTrack, {}, gp2Dir(), 53 },
        { "Jams.lda without names", goodTrack, "\r\n", gp2Dir(), 5 },
        { "no game directory", goodTrack, "\"pitlane\"", QString(), 76 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the list from SetUp or the previous row, so that an empty jamsLda really means
        // no file.
        QFile::remove(program.file(QStringLiteral("Jams.lda")));
        if (!c.jamsLda.isEmpty())
            writeFileBytes(program.file(QStringLiteral("Jams.lda")), c.jamsLda);
        EXPECT_EQ(errorOf([&] { track::uninstallTrack(c.track, c.gp2Dir, program.path()); }), c.error);
        // Both the track and its jam must survive, since a failure halfway would leave the track
        // without its jams.
        EXPECT_TRUE(QFileInfo::exists(c.track));
        EXPECT_TRUE(exists(QStringLiteral("own/a.jam")));
    }
}

} // namespace

} // namespace velmora::test
