/*
 * Runs velmtool's commands for backing up and uninstalling a track and for converting a jam file,
 * and checks exit code, output and the files left behind. The fixture builds a small game folder
 * whose track names two jam files, one listed in Jams.lda as the game's and one that came with the
 * track. That difference decides what a backup packs and what an uninstall deletes. Exit code 1
 * means the work failed or was refused, 2 that the arguments were wrong.
 */
#include "support/velmtool_run.h"

#include "corvex/jam_cipher.h"
#include "support/file_fixtures.h"
#include "support/jam_list_fixture.h"
#include "support/qt_gtest_printers.h"
#include "support/zip_contents.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// Both jam files get the same bytes, so the tests tell them apart by path alone.
const QByteArray kJam = "seventeen bytes!!";

// The cipher works in place; taking the array by value keeps the caller's bytes, kJam among them,
// as they were.
QByteArray deciphered(QByteArray bytes)
{
    corvex::applyJamCipher(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<std::size_t>(bytes.size()));
    return bytes;
}

class BackupCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Makes pitlane one of the game's own jam files; wall is not listed and so counts as the
        // track's.
        writeFileBytes(program.file(QStringLiteral("Jams.lda")), "\"pitlane\"");
        writeFileBytes(gp2 + QStringLiteral("/gamejams/pitlane.jam"), kJam);
        writeFileBytes(gp2 + QStringLiteral("/own/wall.jam"), kJam);
        writeFileBytes(track, trackFileWithJamList({ "gamejams\\pitlane.jam", "own\\wall.jam" }));
    }

    TestProgramDir program;
    QTemporaryDir dir;
    // Built from dir, which has to be declared above it because members are initialised in that
    // order.
    QString gp2 = dir.filePath(QStringLiteral("gp2"));
    QString track = dir.filePath(QStringLiteral("mytrack.dat"));
};

TEST_F(BackupCommandTest, BackupListsTheJadFilesItPacked)
{
    struct Case {
        QStringList flags;
        QString out;
    };
    const Case cases[] = {
        { {}, "own/wall.jad\n" },
        { { "--with-game-jams" }, "gamejams/pitlane.jad\nown/wall.jad\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out.toStdString());
        // Both rounds use the same name, so the second one meets the zip of the first and must
        // still succeed.
        const QString zip = dir.filePath(QStringLiteral("out.zip"));
        const ToolRun run = velmtool(QStringList { "track", "backup", track, zip, "--gp2", gp2 } + c.flags);
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, c.out);
        // No 2jam32.exe in this program directory: the tool says so.
        EXPECT_TRUE(run.err.contains(QStringLiteral("2jam32.exe was found in none of"))) << run.err.toStdString();
        const QMap<QString, QByteArray> entries = zipContents(zip);
        EXPECT_EQ(entries.value(QStringLiteral("own/wall.jad")), deciphered(kJam));
        EXPECT_EQ(entries.value(QStringLiteral("mytrack.dat")), readFileBytes(track));
    }
    // Leaving out --gp2 is a mistake in the arguments, 2, while a track file that does not exist
    // is a failure of the work, 1.
    EXPECT_EQ(velmtool({ "track", "backup", track, dir.filePath(QStringLiteral("x.zip")) }).code, 2);
    EXPECT_EQ(velmtool({ "track", "backup", dir.filePath(QStringLiteral("none.dat")),
                           dir.filePath(QStringLiteral("x.zip")), "--gp2", gp2 })
                  .code,
        1);
}

TEST_F(BackupCommandTest, UninstallNeedsYesAndKeepsTheGamesJamFiles)
{
    const ToolRun refused = velmtool({ "track", "uninstall", track, "--gp2", gp2 });
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(QFileInfo::exists(track));
    EXPECT_TRUE(QFileInfo::exists(gp2 + QStringLiteral("/own/wall.jam")));

    const ToolRun run = velmtool({ "track", "uninstall", track, "--gp2", gp2, "--yes" });
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // The jam file is named as the track lists it, with a backslash, and the track by the path
    // given on the command line.
    EXPECT_EQ(run.out, QStringLiteral("deleted own\\wall.jam\ndeleted ") + track + QLatin1Char('\n'));
    EXPECT_FALSE(QFileInfo::exists(track));
    // The folder held nothing but wall.jam, so it goes together with its last file.
    EXPECT_FALSE(QFileInfo::exists(gp2 + QStringLiteral("/own")));
    EXPECT_TRUE(QFileInfo::exists(gp2 + QStringLiteral("/gamejams/pitlane.jam")));
}

TEST_F(BackupCommandTest, JamConvertWritesTheJadFormBesideTheJamFile)
{
    const QString jam = gp2 + QStringLiteral("/own/wall.jam");
    const ToolRun run = velmtool({ "jam", "convert", jam });
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, gp2 + QStringLiteral("/own/wall.jad\n"));
    EXPECT_EQ(readFileBytes(gp2 + QStringLiteral("/own/wall.jad")), deciphered(kJam));
    // The conversion adds a file and leaves its source alone.
    EXPECT_EQ(readFileBytes(jam), kJam);
    EXPECT_EQ(velmtool({ "jam", "convert", dir.filePath(QStringLiteral("none.jam")) }).code, 1);
    EXPECT_EQ(velmtool({ "jam", "convert" }).code, 2);
}

} // namespace

} // namespace velmora::test
