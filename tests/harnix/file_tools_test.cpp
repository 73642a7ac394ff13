/*
 * Covers FileTools: splitting dialog filters, asking for files and folders, cutting paths into
 * parts, and looking up or deleting files on disk. The dialog tests script the user's answers in
 * ScriptedDialogs, then compare the returned path, LastDir and the request each dialog received.
 * LastDir is state shared by successive calls on one FileTools object, so the order of calls in
 * those tests matters. The disk tests share a fixture that builds a small tree of normal, hidden,
 * nested and read-only files for each test.
 */
#include "harnix/file_tools.h"

#include "harnix/runtime_error.h"
#include "support/file_fixtures.h"
#include "support/jam_list_fixture.h"
#include "support/qt_gtest_printers.h"
#include "support/scoped_env.h"
#include "support/scripted_dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// Two pairs of description and pattern, with the closing bar that the splitting relies on to yield
// the last pattern.
const QString kLapFilter = QStringLiteral("Lap Time Data File (*.rec)|*.rec|All files (*.*)|*.*|");

TEST(ClsFileFilter, PiecesEndAtEachBar)
{
    struct Case {
        QString filter;
        QStringList pieces;
    };
    // A piece counts only once a bar closes it, so a text without bars gives an empty list. Two
    // bars in a row give an empty piece, which keeps descriptions and patterns paired: "a||b|"
    // becomes a, "" and b.
    const std::vector<Case> cases = {
        { kLapFilter, { "Lap Time Data File (*.rec)", "*.rec", "All files (*.*)", "*.*" } },
        { "Zip Files (*.Zip)|*.zip|", { "Zip Files (*.Zip)", "*.zip" } },
        { "Zip Files (*.Zip)|*.zip", { "Zip Files (*.Zip)" } }, // text after the last '|' is dropped
        { "no bar at all", {} },
        { "", {} },
        { "a||b|", { "a", "", "b" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        EXPECT_EQ(harnix::FileTools::FilterToList(c.filter), c.pieces);
    }
}

TEST(ClsFileFilter, PairsBecomeQtFiltersMatchingBothCases)
{
    struct Case {
        QString filter;
        QStringList qtFilters;
    };
    // File names here are case-sensitive, so a pattern is offered as written and then in the other
    // case: *.rec gives *.rec *.REC, and *.DAT gives *.DAT *.dat. Repeats are dropped, as in
    // "*.rec;*.REC; ", and so is the blank piece after its last semicolon. Digits have no other
    // case, so *.123 stays single. An empty or missing pattern and *.* become *, which also
    // matches names without a dot. The bracketed pattern in the description is replaced, not kept
    // beside the new one.
    const std::vector<Case> cases = {
        { "Zip Files (*.Zip)|*.zip|", { "Zip Files (*.zip *.ZIP)" } },
        { "Zip Files (*.Zip)|*.zip", { "Zip Files (*)" } }, // a description without its pattern
        { kLapFilter, { "Lap Time Data File (*.rec *.REC)", "All files (*)" } },
        { "Setups|*.cs1;*.cs2|", { "Setups (*.cs1 *.CS1 *.cs2 *.CS2)" } },
        { "Track (*.DAT)|*.DAT|", { "Track (*.DAT *.dat)" } },
        { "Mixed|*.rec;*.REC; |", { "Mixed (*.rec *.REC)" } },
        { "Numbers|*.123|", { "Numbers (*.123)" } },
        { "Empty pattern||", { "Empty pattern (*)" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        EXPECT_EQ(harnix::FileTools::filterToQtFilters(c.filter), c.qtFilters);
    }
}

TEST(ClsFileDialogs, LastDirFollowsDialogsGivenNoInitialDirectory)
{
    ScriptedDialogs dialogs;
    harnix::FileTools files(dialogs);
    // Answers are used up in order, one for each ShowOpen below, and the empty one stands for a
    // cancelled dialog. The index into requests counts the same calls.
    dialogs.openAnswers = { "/data/laps/monza.rec", "/data/other/x.rec", "", "/top.rec", "/data/saved/laps.rec" };

    EXPECT_EQ(files.ShowOpen(kLapFilter, nullptr, "", "Open Lap", "first.rec"), "/data/laps/monza.rec");
    EXPECT_EQ(files.LastDir(), "/data/laps");
    // Before any choice: the default folder, not wherever the program was started.
    EXPECT_EQ(dialogs.requests.at(0).initialDir, harnix::defaultDialogDirectory());

    // A given initial directory neither uses nor changes LastDir.
    EXPECT_EQ(files.ShowOpen(kLapFilter, nullptr, "/given", "", ""), "/data/other/x.rec");
    // The folder passed in goes to the dialog as it is, and the file chosen from /data/other
    // leaves LastDir at /data/laps.
    EXPECT_EQ(dialogs.requests.at(1).initialDir, "/given");
    EXPECT_EQ(files.LastDir(), "/data/laps");

    // Cancelled: "" and LastDir kept; the dialog started where the first file was chosen.
    EXPECT_EQ(files.ShowOpen(kLapFilter, nullptr, "", "", ""), "");
    EXPECT_EQ(dialogs.requests.at(2).initialDir, "/data/laps");
    EXPECT_EQ(files.LastDir(), "/data/laps");

    // A file in the root leaves the root itself.
    EXPECT_EQ(files.ShowOpen(kLapFilter, nullptr, "", "", ""), "/top.rec");
    // Cutting "/top.rec" at its last separator would leave an empty text, which reads as no folder
    // chosen yet; the next dialog has to start in "/".
    EXPECT_EQ(files.LastDir(), "/");
    EXPECT_EQ(files.ShowOpen(kLapFilter, nullptr, "", "", ""), "/data/saved/laps.rec");
    EXPECT_EQ(dialogs.requests.at(4).initialDir, "/");
    EXPECT_EQ(files.LastDir(), "/data/saved");
}

TEST(ClsFileDialogs, RequestsCarryFiltersTitleNameAndSuffix)
{
    ScriptedDialogs dialogs;
    harnix::FileTools files(dialogs);
    dialogs.saveAnswers = { "/data/laps.rec" };
    dialogs.openAnswers = { "/data/a.zip" };

    // An existing file comes back as chosen: any overwrite question is the caller's.
    EXPECT_EQ(files.ShowSave(kLapFilter, "rec", nullptr, "", "Save Lap", "laps"), "/data/laps.rec");
    // This reference is read before the next dialog is asked for, since adding a request may move
    // the entries of the list.
    const harnix::FileDialogRequest& save = dialogs.requests.at(0);
    EXPECT_EQ(save.filters, QStringList({ "Lap Time Data File (*.rec *.REC)", "All files (*)" }));
    EXPECT_EQ(save.title, "Save Lap");
    EXPECT_EQ(save.defaultName, "laps");
    EXPECT_EQ(save.defaultSuffix, "rec");
    // Saving updates LastDir as opening does.
    EXPECT_EQ(files.LastDir(), "/data");

    EXPECT_EQ(files.ShowOpen("Zip Files (*.Zip)|*.zip|", nullptr, "/backups", "", ""), "/data/a.zip");
    const harnix::FileDialogRequest& open = dialogs.requests.at(1);
    EXPECT_EQ(open.filters, QStringList { "Zip Files (*.zip *.ZIP)" });
    EXPECT_EQ(open.title, "");
    // ShowOpen takes no suffix argument, so its request carries an empty one.
    EXPECT_EQ(open.defaultSuffix, "");
}

TEST(ClsFileDialogs, BrowseFoldersDropsTheTrailingSeparatorButOnTheRoot)
{
    ScriptedDialogs dialogs;
    harnix::FileTools files(dialogs);
    // The first two answers differ only in the trailing separator and must give the same result.
    // For the root the separator is the whole path and has to stay; a cancelled dialog gives "".
    dialogs.folderAnswers = { "/data/tracks/", "/data/tracks", "/", "" };
    EXPECT_EQ(files.BrowseFolders("Select Gp2 Location", nullptr), "/data/tracks");
    EXPECT_EQ(files.BrowseFolders("", nullptr), "/data/tracks");
    EXPECT_EQ(files.BrowseFolders("", nullptr), "/");
    EXPECT_EQ(files.BrowseFolders("", nullptr), "");
    EXPECT_EQ(dialogs.folderTitles.first(), "Select Gp2 Location");
    // Four calls, four times the home folder: a folder chosen earlier does not become the next
    // starting point.
    EXPECT_EQ(dialogs.folderStartDirs, QStringList(4, QDir::homePath()));
}

TEST(ClsFileDialogs, TheDefaultFolderIsTheDocumentsFolderElseHomeNeverTheWorkingDirectory)
{
    QTemporaryDir home;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(home.isValid() && elsewhere.isValid());
    // Both variables point into the temporary home, so the result does not depend on the folders
    // or settings of whoever runs the test.
    const ScopedEnv homeEnv("HOME", home.path());
    const ScopedEnv configEnv("XDG_CONFIG_HOME", home.filePath("config")); // no user-dirs.dirs there
    const QString started = QDir::currentPath();
    // The working directory is made a third folder, so that a dialog starting there by mistake can
    // be told from one starting in home.
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));

    ScriptedDialogs dialogs;
    harnix::FileTools files(dialogs);
    // No documents folder yet: home.
    EXPECT_EQ(harnix::defaultDialogDirectory(), QDir::homePath());
    EXPECT_EQ(QDir::homePath(), home.path());
    // No answers are scripted, so no choice sets LastDir and the second request below shows the
    // default folder again.
    files.ShowSave(kLapFilter, "rec", nullptr, "", "", "");
    // The default is worked out at each call: once this folder exists, the next request starts in
    // it without a new FileTools object.
    ASSERT_TRUE(QDir(home.path()).mkdir("Documents"));
    EXPECT_EQ(harnix::defaultDialogDirectory(), home.filePath("Documents"));
    files.ShowOpen(kLapFilter, nullptr, "", "", "");
    files.BrowseFolders("Select Gp2 Location", nullptr);
    // Set back before the size check below, which ends the test if it fails, and before the
    // temporary folder is removed.
    EXPECT_TRUE(QDir::setCurrent(started));

    ASSERT_EQ(dialogs.requests.size(), 2);
    EXPECT_EQ(dialogs.requests.at(0).initialDir, home.path());
    EXPECT_EQ(dialogs.requests.at(1).initialDir, home.filePath("Documents"));
    // BrowseFolders starts in home even though Documents exists by the time it is called.
    EXPECT_EQ(dialogs.folderStartDirs, QStringList { home.path() });
    for (const QString& dir : QStringList {
             dialogs.requests.at(0).initialDir, dialogs.requests.at(1).initialDir, dialogs.folderStartDirs.at(0) })
        EXPECT_NE(dir, elsewhere.path());
}

TEST(ClsFileParts, SplitsAtEitherSeparator)
{
    struct Case {
        QString file;
        qint32 info;
        QString expected;
    };
    // The cut is at the last separator of either kind, so "/gp2\\jams/x.jam" has the path
    // "/gp2\\jams", with the earlier backslash untouched. GetExt takes the last four characters in
    // lower case without looking for a dot: .DAT gives .dat, while .cs12 loses its dot. A text
    // shorter than four, such as a.b, comes back whole. A bare root is returned as it is, and a
    // part number outside the known ones gives "".
    const std::vector<Case> cases = {
        { "/games/gp2/f1ct01.DAT", harnix::GetExt, ".dat" },
        { "/games/gp2/f1ct01.DAT", harnix::GetFileName, "f1ct01.DAT" },
        { "/games/gp2/f1ct01.DAT", harnix::GetFilePath, "/games/gp2" },
        { "gamejams\\monza\\tree.jam", harnix::GetFileName, "tree.jam" },
        { "gamejams\\monza\\tree.jam", harnix::GetFilePath, "gamejams\\monza" },
        { "/gp2/jams\\x.jam", harnix::GetFileName, "x.jam" },
        { "/gp2\\jams/x.jam", harnix::GetFilePath, "/gp2\\jams" },
        { "C:\\", harnix::GetExt, "C:\\" },
        { "C:\\", harnix::GetFileName, "C:\\" },
        { "C:\\", harnix::GetFilePath, "C:\\" },
        { "/", harnix::GetFilePath, "/" },
        { "a.b", harnix::GetExt, "a.b" },
        { "readme", harnix::GetFileName, "readme" },
        { "readme", harnix::GetExt, "adme" }, // always the last four characters
        { "/games/setup.cs12", harnix::GetExt, "cs12" },
        { "/games/f1ct01.dat", 3, "" },
        { "/games/f1ct01.dat", -1, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.file + " / " + QString::number(c.info)).toStdString());
        EXPECT_EQ(harnix::FileTools::GetFilePart(c.file, c.info), c.expected);
    }
}

// The file name of such a text is the text itself, but its path has no separator to be cut at.
// That is reported as error 5 and not as an empty path, which a caller could take for a folder.
TEST(ClsFileParts, PathOfANameWithoutSeparatorIsAnInvalidArgument)
{
    try {
        harnix::FileTools::GetFilePart(QStringLiteral("readme"), harnix::GetFilePath);
        ADD_FAILURE() << "no error";
    } catch (const harnix::RuntimeError& e) {
        EXPECT_EQ(e.number(), 5);
    }
}

// Gives each test a fresh tree in its own temporary folder, so tests that delete files cannot
// disturb the others. The FileTools object is wired to scripted dialogs, although these tests ask
// none.
class ClsFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so nothing is looked up or
        // deleted without a valid folder.
        ASSERT_TRUE(m_dir.isValid());
        put("tracks/f1ct01.dat");
        put("tracks/.hidden.dat");
        put("tracks/monza track.dat");
        put("tracks/sub/inner.dat");
        put("onlyhidden/.x");
        put("nodot/readme");
        QDir().mkpath(path("empty"));
        put("readonly/locked.txt");
        // Done after put, because the file could not be written by a normal user once it is
        // read-only.
        QFile::setPermissions(path("readonly/locked.txt"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    }
    // Joins the texts without tidying the path: a trailing slash or a wildcard in rel reaches the
    // tested method as written, and the tests depend on that.
    QString path(const QString& rel) const { return m_dir.path() + QLatin1Char('/') + rel; }
    void put(const QString& rel) { writeFileBytes(path(rel), "x"); }

    ScriptedDialogs m_dialogs;
    // Must be declared after m_dialogs, which it is built with: members are initialised in the
    // order of their declaration.
    harnix::FileTools m_files { m_dialogs };
    QTemporaryDir m_dir;
};

TEST_F(ClsFileOnDisk, FileExistsCountsNormalFilesOnly)
{
    struct Case {
        const char* rel;
        bool expected;
    };
    const std::vector<Case> cases = {
        { "tracks/f1ct01.dat", true },
        { "tracks/F1CT01.DAT", false },
        { "tracks/.hidden.dat", false },
        { "tracks/missing.dat", false },
        { "tracks", false }, // a directory
        { "tracks/sub", false },
        { "tracks/", true },
        { "empty/", false },
        { "onlyhidden/", false },
        { "nowhere/", false },
        { "tracks/*.dat", true },
        { "tracks/f1ct??.dat", true },
        { "tracks/f1ct?.dat", false },
        { "tracks/*.jam", false },
        { "tracks/.hid*", false },
        { "tracks/inner.dat", false },
        { "tracks/*inner*", false },
        { "nodot/*.*", true },
        { "nodot/readme.*", true },
        { "nodot/*.txt", false },
        { "readonly/locked.txt", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rel);
        EXPECT_EQ(m_files.FileExists(path(QString::fromLatin1(c.rel))), c.expected);
    }
    EXPECT_FALSE(m_files.FileExists(QString()));
}

TEST_F(ClsFileOnDisk, ShortNameIsThePathWhenItExists)
{
    // The blank in the name stays; no shortened form is made up. A folder counts as existing here,
    // unlike in FileExists.
    EXPECT_EQ(m_files.GetShortName(path("tracks/monza track.dat")), path("tracks/monza track.dat"));
    EXPECT_EQ(m_files.GetShortName(path("tracks")), path("tracks"));
    EXPECT_EQ(m_files.GetShortName(path("tracks/missing.dat")), "");
    EXPECT_EQ(m_files.GetShortName(""), "");
}

TEST_F(ClsFileOnDisk, ClearDirDeletesNormalFilesAndLeavesTheRest)
{
    m_files.ClearDir(path("tracks/"));
    EXPECT_FALSE(QFile::exists(path("tracks/f1ct01.dat")));
    EXPECT_FALSE(QFile::exists(path("tracks/monza track.dat")));
    // Hidden files and subfolders survive, in line with what FileExists counts as a normal file.
    EXPECT_TRUE(QFile::exists(path("tracks/.hidden.dat")));
    EXPECT_TRUE(QFile::exists(path("tracks/sub/inner.dat")));

    m_files.ClearDir(path("nowhere/")); // nothing to do
    EXPECT_THROW(m_files.ClearDir(""), harnix::RuntimeError); // never the working directory
}

// On Unix, deleting a file depends on the rights of its folder and not on the file's own mode. A
// plain remove would therefore succeed here, so the refusal has to come from looking at the file's
// permissions.
TEST_F(ClsFileOnDisk, ClearDirFailsOnAReadOnlyFile)
{
    try {
        m_files.ClearDir(path("readonly/"));
        ADD_FAILURE() << "no error";
    } catch (const harnix::RuntimeError& e) {
        EXPECT_EQ(e.number(), 75);
        EXPECT_TRUE(e.description().contains(QStringLiteral("locked.txt")));
    }
    EXPECT_TRUE(QFile::exists(path("readonly/locked.txt")));
}

TEST_F(ClsFileOnDisk, GetJamFilesIsAOneColumnTable)
{
    const QString track = path("jams.dat");
    writeFileBytes(track, trackFileWithJamList({ "a.jam", "b.jam" }, 3));
    const harnix::TaggedValue jams = m_files.GetJamFiles(track);
    ASSERT_TRUE(jams.isTable());
    EXPECT_EQ(jams.asTable().columns, 1);
    // The third entry is empty and still takes its row, so positions in the table match positions
    // in the list.
    EXPECT_EQ(jams.toStringList(), QStringList({ "a.jam", "b.jam", "" }));
    // This file holds the single byte "x", so there is no jam list in it to read.
    EXPECT_THROW(m_files.GetJamFiles(path("tracks/f1ct01.dat")), harnix::RuntimeError);
}

} // namespace

} // namespace velmora::test
