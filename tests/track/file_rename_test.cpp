/*
 * Checks renaming and deleting a track file on real files, in a temporary folder that each test
 * makes for itself. A rename reports Renamed, Unchanged or Refused for the name that was asked
 * for, and throws harnix::RuntimeError when the source is not an existing file. Deleting has no
 * result to return, so its failures are exceptions too. The tests also list the folder through
 * names() after the calls, so a lost or extra entry shows up as well as a wrong result.
 */
#include "track/file_rename.h"

#include "harnix/runtime_error.h"
#include "support/file_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

using Outcome = track::RenameResult::Outcome;

// Hidden entries are included and the order is by name, so a single comparison with a list proves
// that nothing else was left in the folder.
QStringList names(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

TEST(renameTrackFile, RenamesAndKeepsTheContent)
{
    QTemporaryDir dir;
    const QByteArray content = QByteArray(5000, 'T') + "end";
    writeFileBytes(dir.filePath(QStringLiteral("a.dat")), content);
    QFile::setPermissions(dir.filePath(QStringLiteral("a.dat")), QFile::ReadOwner); // read-only moves too

    const track::RenameResult result
        = track::renameTrackFile(dir.path(), dir.filePath(QStringLiteral("a.dat")), QStringLiteral("b.dat"));
    EXPECT_EQ(result.outcome, Outcome::Renamed);
    EXPECT_EQ(result.newPath, dir.filePath(QStringLiteral("b.dat")));
    // The whole listing is compared, so a copy left behind under a.dat would fail here.
    EXPECT_EQ(names(dir), QStringList { "b.dat" });
    EXPECT_EQ(readFileBytes(result.newPath), content);
}

TEST(renameTrackFile, LetterCaseOnlyDoesNothing)
{
    QTemporaryDir dir;
    writeFileBytes(dir.filePath(QStringLiteral("a.dat")), "x");
    // One file serves all three spellings, since each must leave it exactly as it was; the last is
    // the name unchanged.
    for (const char* text : { "A.dat", "a.DAT", "a.dat" }) {
        SCOPED_TRACE(text);
        // The folder is passed with a trailing slash here, which must not make the name look
        // different.
        const track::RenameResult result = track::renameTrackFile(
            dir.path() + "/", dir.filePath(QStringLiteral("a.dat")), QString::fromLatin1(text));
        EXPECT_EQ(result.outcome, Outcome::Unchanged);
        EXPECT_EQ(names(dir), QStringList { "a.dat" });
    }
}

TEST(renameTrackFile, RefusesBadNamesAndExistingTargets)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // The folder sub exists, so sub/c.dat is refused for its separator and not for a missing
    // folder. A backslash counts as a separator on every platform.
    const Case cases[] = {
        { "b.dat", "A file named b.dat already exists." },
        { "sub", "A file named sub already exists." }, // a folder is not replaced either
        { "", "A file name cannot be empty." },
        { ".", "\".\" is not a valid file name." },
        { "..", "\"..\" is not a valid file name." },
        { "sub/c.dat", "\"sub/c.dat\" is not a valid file name." },
        { "..\\c.dat", "\"..\\c.dat\" is not a valid file name." },
    };
    QTemporaryDir dir;
    writeFileBytes(dir.filePath(QStringLiteral("a.dat")), "old a");
    writeFileBytes(dir.filePath(QStringLiteral("b.dat")), "old b");
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    // The same files are used for every case, because a refusal must change neither the listing
    // nor the content of b.dat.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const track::RenameResult result
            = track::renameTrackFile(dir.path(), dir.filePath(QStringLiteral("a.dat")), QString::fromLatin1(c.text));
        EXPECT_EQ(result.outcome, Outcome::Refused);
        EXPECT_EQ(result.message, QString::fromLatin1(c.message));
        EXPECT_EQ(names(dir), (QStringList { "a.dat", "b.dat", "sub" }));
        EXPECT_EQ(readFileBytes(dir.filePath(QStringLiteral("b.dat"))), QByteArray("old b"));
        EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("sub"))).isEmpty());
    }
}

TEST(renameTrackFile, MissingSourceOrFolderIsAnError)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    EXPECT_THROW(track::renameTrackFile(dir.path(), dir.filePath(QStringLiteral("gone.dat")), QStringLiteral("x.dat")),
        harnix::RuntimeError);
    // The source exists here but is a folder, which is treated like a missing file.
    EXPECT_THROW(track::renameTrackFile(dir.path(), dir.filePath(QStringLiteral("folder")), QStringLiteral("x")),
        harnix::RuntimeError);
    EXPECT_EQ(names(dir), QStringList { "folder" });
}

TEST(deleteTrackFile, RemovesFilesOnly)
{
    QTemporaryDir dir;
    writeFileBytes(dir.filePath(QStringLiteral("a.dat")), "x");
    QFile::setPermissions(dir.filePath(QStringLiteral("a.dat")), QFile::ReadOwner);
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    track::deleteTrackFile(dir.filePath(QStringLiteral("a.dat")));
    EXPECT_EQ(names(dir), QStringList { "folder" });
    // The folder must survive the refused call. The second call for a.dat then fails because the
    // first one has already removed the file.
    EXPECT_THROW(track::deleteTrackFile(dir.filePath(QStringLiteral("folder"))), harnix::RuntimeError);
    EXPECT_THROW(track::deleteTrackFile(dir.filePath(QStringLiteral("a.dat"))), harnix::RuntimeError);
    EXPECT_EQ(names(dir), QStringList { "folder" });
}

} // namespace

} // namespace velmora::test
