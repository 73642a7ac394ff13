#include "game/game_paths.h"

#include "support/file_fixtures.h"
#include "support/qt_gtest_printers.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

TEST(GamePaths, ComponentsMatchWhatExistsInAnyCase)
{
    QTemporaryDir game;
    ASSERT_TRUE(game.isValid());
    const QString dir = game.path();
    writeFileBytes(dir + "/GP2.EXE", "x");
    writeFileBytes(dir + "/circuits/f1ct01.dat", "x");
    writeFileBytes(dir + "/GameJams/Monza/Trees.JAM", "x");
    writeFileBytes(dir + "/Bitmaps/f1pcsvga.bin", "x");

    struct Case {
        const char* relative;
        const char* expected; // below the game directory
    };
    const Case cases[] = {
        { "gp2.exe", "/GP2.EXE" },
        { "\\gp2.exe", "/GP2.EXE" },
        { "Circuits/F1CT01.DAT", "/circuits/f1ct01.dat" },
        { "CIRCUITS\\F1ct01.dat", "/circuits/f1ct01.dat" },
        { "gamejams\\monza\\trees.jam", "/GameJams/Monza/Trees.JAM" },
        { "bitmaps\\f1pcsvga.bin", "/Bitmaps/f1pcsvga.bin" },
        // What does not exist yet keeps the case given, below an existing folder and below a new one.
        { "Circuits/F1ct05.dat", "/circuits/F1ct05.dat" },
        { "f1gstate.sav", "/f1gstate.sav" },
        { "NewDir/Sub/X.jam", "/NewDir/Sub/X.jam" },
        { "gamejams//monza/", "/GameJams/Monza" },
        { "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        EXPECT_EQ(game::resolveGamePath(dir, QString::fromLatin1(c.relative)), dir + QString::fromLatin1(c.expected));
    }
    // A trailing separator on the directory is not doubled.
    EXPECT_EQ(game::resolveGamePath(dir + "/", "gp2.exe"), dir + "/GP2.EXE");
}

TEST(GamePaths, ExactCaseWinsWhenBothExist)
{
    QTemporaryDir game;
    ASSERT_TRUE(game.isValid());
    writeFileBytes(game.filePath("GP2.EXE"), "upper");
    writeFileBytes(game.filePath("gp2.exe"), "lower");
    EXPECT_EQ(game::resolveGamePath(game.path(), "gp2.exe"), game.filePath("gp2.exe"));
    EXPECT_EQ(game::resolveGamePath(game.path(), "GP2.EXE"), game.filePath("GP2.EXE"));
}

TEST(GamePaths, RootAndNoDirectory)
{
    EXPECT_EQ(game::resolveGamePath("/", "no-such-velmora-file.exe"), QStringLiteral("/no-such-velmora-file.exe"));
    EXPECT_EQ(game::resolveGamePath(QString(), "gp2.exe"), QString());
}

TEST(GamePaths, SafeRelativeNames)
{
    struct Case {
        const char* name;
        bool safe;
    };
    const Case cases[] = {
        { "gamejams\\monza.jam", true },
        { "gamejams/sub/x.jam", true },
        { "x..jam", true },
        { "..x\\y.jam", true },
        { "", false },
        { "   ", false },
        { "/etc/passwd", false },
        { "\\gamejams\\x.jam", false },
        { "\\\\server\\share\\x.jam", false },
        { "C:\\gp2\\x.jam", false },
        { "c:x.jam", false },
        { "..\\x.jam", false },
        { "gamejams\\..\\..\\x.jam", false },
        { "gamejams/../x.jam", false },
        { "gamejams/..", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(game::isSafeRelativeGameName(QString::fromLatin1(c.name)), c.safe);
    }
}

} // namespace

} // namespace velmora::test
