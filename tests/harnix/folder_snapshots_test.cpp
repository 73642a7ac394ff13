#include "harnix/folder_snapshots.h"

#include "support/directory_listings.h"
#include "support/file_fixtures.h"
#include "support/qt_gtest_printers.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// One listing for every spelling of a folder while a scope lives, the folder as first listed; a
// fresh listing again once it has ended.
TEST(FolderSnapshots, AScopeListsEachFolderOnceAndShowsItAsFirstListed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeFileBytes(dir.filePath(QStringLiteral("a.dat")), "a");
    const QString game = dir.path();
    const DirectoryListings listings;
    {
        harnix::FolderSnapshots snapshots;
        EXPECT_EQ(harnix::snapshotEntryNames(game), QStringList { QStringLiteral("a.dat") });
        writeFileBytes(dir.filePath(QStringLiteral("b.dat")), "b");
        {
            // One made inside leaves the outer one in charge.
            const harnix::FolderSnapshots inner;
            EXPECT_EQ(harnix::snapshotEntryNames(game + QStringLiteral("/")), QStringList { QStringLiteral("a.dat") });
        }
        EXPECT_EQ(harnix::snapshotEntryNames(game + QStringLiteral("/./")), QStringList { QStringLiteral("a.dat") });
        EXPECT_EQ(listings.of(game), 1);
    }
    EXPECT_EQ(sorted(harnix::snapshotEntryNames(game)), (QStringList { "a.dat", "b.dat" }));
    EXPECT_EQ(listings.of(game), 2);

    // "" is no folder, not the current one.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(game));
    {
        harnix::FolderSnapshots snapshots;
        EXPECT_EQ(harnix::snapshotEntryNames(game).size(), 2);
        EXPECT_TRUE(harnix::snapshotEntryNames(QString()).isEmpty());
    }
    QDir::setCurrent(before);
}

} // namespace

} // namespace velmora::test
