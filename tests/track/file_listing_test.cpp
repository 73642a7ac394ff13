/*
 * Checks how a folder is listed: which names are kept, in what order, and what each row carries.
 * Each listing test builds a temporary folder, lists it in one or both modes and compares the
 * rows, while the size and key tests call their functions directly. Folders and files come back in
 * separate lists, and the track count covers only the track files.
 */
#include "track/file_listing.h"

#include "harnix/runtime_error.h"
#include "support/file_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// Reduces the rows to their names, so one comparison checks both the selection and the order.
QStringList texts(const QList<track::FileListEntry>& entries)
{
    QStringList out;
    for (const track::FileListEntry& e : entries)
        out << e.text;
    return out;
}

// Pads the number to two digits, so the files run from t01.dat to t16.dat for a count of 16.
void makeTracks(const QTemporaryDir& dir, int count)
{
    for (int i = 1; i <= count; ++i)
        writeFileBytes(dir.filePath(QStringLiteral("t%1.dat").arg(i, 2, 10, QLatin1Char('0'))), "x");
}

TEST(ListFiles, CountsTracksInBothModes)
{
    using track::ListingMode;
    struct Case {
        int tracks;
        ListingMode mode;
    };
    for (const Case c : { Case { 16, ListingMode::Everything }, Case { 15, ListingMode::Everything },
             Case { 16, ListingMode::TracksOnly }, Case { 15, ListingMode::TracksOnly } }) {
        const bool everything = c.mode == ListingMode::Everything;
        SCOPED_TRACE(testing::Message() << c.tracks << " tracks, " << (everything ? "everything" : "tracks only"));
        QTemporaryDir dir;
        makeTracks(dir, c.tracks);
        writeFileBytes(dir.filePath(QStringLiteral("menu.bmp")), "BM");
        QDir(dir.path()).mkdir(QStringLiteral("sub.dat")); // a folder is no track, whatever its name
        const track::FileListing listing = track::ListFiles(dir.path(), c.mode);
        EXPECT_EQ(listing.trackCount, c.tracks);
        // The picture adds one row when everything is listed but is not counted as a track: 16
        // tracks give 17 files. With tracks only, the picture and the folder both disappear.
        EXPECT_EQ(listing.files.size(), c.tracks + (everything ? 1 : 0));
        EXPECT_EQ(listing.directories.size(), everything ? 1 : 0);
    }
}

TEST(ListFiles, KeepsOnlyTracksPicturesAndFolders)
{
    QTemporaryDir dir;
    // The endings count in either letter case, while "dat" without a dot is no track. Names that
    // start with a dot are dropped even with a track's ending, and so is the page file's name in
    // any letter case, for files and folders alike.
    for (const char* name : { "b.dat", "x.DAT", "Pic.GIF", "a.bmp", "pagefile.sys", "PAGEFILE.SYS", "notes.txt", "dat",
             ".hidden.dat", "readme" })
        writeFileBytes(dir.filePath(QString::fromLatin1(name)), "x");
    QDir(dir.path()).mkdir(QStringLiteral("Zeta"));
    QDir(dir.path()).mkdir(QStringLiteral("alpha"));
    QDir(dir.path()).mkdir(QStringLiteral(".config"));
    QDir(dir.path()).mkdir(QStringLiteral("PageFile.Sys"));

    const track::FileListing listing = track::ListFiles(dir.path(), track::ListingMode::Everything);
    // The order ignores letter case: alpha comes before Zeta, and Pic.GIF falls between b.dat and
    // x.DAT.
    EXPECT_EQ(texts(listing.directories), (QStringList { "alpha", "Zeta" }));
    EXPECT_EQ(texts(listing.files), (QStringList { "a.bmp", "b.dat", "Pic.GIF", "x.DAT" }));
    EXPECT_EQ(listing.trackCount, 2);

    const track::FileListing tracks = track::ListFiles(dir.path(), track::ListingMode::TracksOnly);
    EXPECT_TRUE(tracks.directories.isEmpty());
    EXPECT_EQ(texts(tracks.files), (QStringList { "b.dat", "x.DAT" }));
}

TEST(ListFiles, RowsCarryKeysIconsAndColumns)
{
    QTemporaryDir dir;
    writeFileBytes(dir.filePath(QStringLiteral("track.dat")), QByteArray(2500, 'x'));
    writeFileBytes(dir.filePath(QStringLiteral("menu.gif")), QByteArray(3500, 'x'));
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    const QDateTime stamp(QDate(1999, 6, 19), QTime(23, 59, 58));
    // setFileTime works only on an open file, and it has to follow the write above, which would
    // set a new time.
    QFile track(dir.filePath(QStringLiteral("track.dat")));
    ASSERT_TRUE(track.open(QIODevice::ReadWrite));
    ASSERT_TRUE(track.setFileTime(stamp, QFileDevice::FileModificationTime));
    track.close();

    // The listing's folder ends in "/", and the keys build on it: a file's key is its full path,
    // and a folder's key has "dir" in front.
    const QString shown = dir.path() + QLatin1Char('/');
    const track::FileListing listing = track::ListFiles(dir.path(), track::ListingMode::Everything);
    EXPECT_EQ(listing.dir, shown);
    ASSERT_EQ(listing.directories.size(), 1);
    EXPECT_EQ(
        listing.directories[0], (track::FileListEntry { "dir" + shown + "sub", "sub", track::IconFolder, {}, {} }));
    ASSERT_EQ(listing.files.size(), 2);
    EXPECT_EQ(listing.files[0].key, shown + "menu.gif");
    EXPECT_EQ(listing.files[0].icon, track::IconPicture);
    EXPECT_EQ(listing.files[0].size, QStringLiteral("4 kb"));
    EXPECT_EQ(listing.files[1],
        (track::FileListEntry { shown + "track.dat", "track.dat", track::IconTrack, "2 kb", "1999-06-19" }));
    // A directory given with its "/" is listed the same.
    EXPECT_EQ(track::ListFiles(shown, track::ListingMode::Everything).files, listing.files);
}

TEST(ListFiles, SizeIsThousandsHalvesToEven)
{
    // Sizes are divided by 1000, not 1024, and an exact half goes to the even neighbour: 500 gives
    // 0, 1500 gives 2 and 2500 also gives 2, but 2501 gives 3. The last length does not fit in 32
    // bits.
    const std::pair<qint64, const char*> cases[] = { { 0, "0 kb" }, { 499, "0 kb" }, { 500, "0 kb" }, { 1500, "2 kb" },
        { 2500, "2 kb" }, { 2501, "3 kb" }, { 3500, "4 kb" }, { 58290, "58 kb" }, { 10'000'500'000LL, "10000500 kb" } };
    for (const auto& [length, text] : cases) {
        SCOPED_TRACE(length);
        EXPECT_EQ(track::fileSizeText(length), QString::fromLatin1(text));
    }
}

TEST(ListFiles, MissingOrUnreadableFolderIsAnError)
{
    QTemporaryDir dir;
    // EXPECT_THROW checks only the type, so the error number needs a catch block.
    try {
        track::ListFiles(dir.filePath(QStringLiteral("gone")), track::ListingMode::Everything);
        FAIL() << "no error";
    } catch (const harnix::RuntimeError& e) {
        EXPECT_EQ(e.number(), 76);
    }
    // A path that exists but is a file must fail too, and not come back as an empty listing.
    writeFileBytes(dir.filePath(QStringLiteral("file.dat")), "x");
    EXPECT_THROW(track::ListFiles(dir.filePath(QStringLiteral("file.dat")), track::ListingMode::Everything),
        harnix::RuntimeError);
}

TEST(ListFiles, FolderKeys)
{
    // Only the start of the key decides, in either letter case; "dir" or "drive" further along a
    // path does not make it a folder.
    for (const char* key : { "dir/x/", "DIR/x", "drive/", "Drive/media/usb" })
        EXPECT_TRUE(track::isFolderKey(QString::fromLatin1(key))) << key;
    for (const char* key : { "/x/dir", "/tracks/drive.dat", "" })
        EXPECT_FALSE(track::isFolderKey(QString::fromLatin1(key))) << key;
}

} // namespace

} // namespace velmora::test
