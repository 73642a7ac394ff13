#include "track/game_jams.h"

#include "sample/sample_installation.h"
#include "support/error_of.h"
#include "support/file_fixtures.h"
#include "support/qt_gtest_printers.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

track::GameJams loaded(const QString& programDir)
{
    track::GameJams jams;
    jams.LoadGameJams(programDir);
    return jams;
}

} // namespace

TEST(GameJams, IsGameJamTakesTheNameWithoutFolderAndExtension)
{
    struct Case {
        const char* list;
        const char* name;
        bool game;
    };
    const std::vector<Case> cases {
        { "\"pitlane\"\r\n\"monza\\trees\"\r\n", "gamejams\\pitlane.jam", true },
        { "\"pitlane\"\r\n", "GAMEJAMS\\PitLane.JAM", true },
        { "\"PitLane\"\r\n", "gamejams\\pitlane.jam", true }, // the list is read in lower case
        { "\"monza\\trees\"\r\n", "gamejams\\monza\\trees.jam", true },
        // Names that resolve to the same game file are the game's too.
        { "\"pitlane\"\r\n", "gamejams/pitlane.jam", true },
        { "\"pitlane\"\r\n", "gamejams\\\\pitlane.jam", true },
        { "\"pitlane\"\r\n", "gamejams\\.\\pitlane.jam", true },
        { "\"monza\\trees\"\r\n", "gamejams/monza/trees.jam", true },
        // Only whole names between quotes count.
        { "\"pitlane\"\r\n", "gamejams\\pit.jam", false },
        { "\"pitlane\"\r\n", "gamejams\\pitlane2.jam", false },
        { "\"pitlane\"\r\n", "gamejams\\sample\\pitlane.jam", false },
        { "pitlane\r\n", "gamejams\\pitlane.jam", false },
        // Nine characters or fewer before ".jam" leave nothing: that looks for two quotes in a row.
        { "\"pitlane\"\r\n", "short.jam", false },
        { "\"\"\r\n", "short.jam", true },
        { "\"pitlane\"\r\n", "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " / " + c.name);
        QTemporaryDir dir;
        writeFileBytes(dir.filePath(QStringLiteral("Jams.lda")), c.list);
        EXPECT_EQ(loaded(dir.path()).IsGameJam(QString::fromLatin1(c.name)), c.game);
    }
}

TEST(GameJams, AFailedLoadLeavesNoGameJam)
{
    QTemporaryDir dir;
    writeFileBytes(dir.filePath(QStringLiteral("Jams.lda")), "\"pitlane\"\r\n");
    track::GameJams jams = loaded(dir.path());
    ASSERT_TRUE(jams.IsGameJam(QStringLiteral("gamejams\\pitlane.jam")));

    QFile::remove(dir.filePath(QStringLiteral("Jams.lda")));
    EXPECT_EQ(errorOf([&] { jams.LoadGameJams(dir.path()); }), 53);
    EXPECT_TRUE(jams.text().isEmpty());
    EXPECT_FALSE(jams.IsGameJam(QStringLiteral("gamejams\\pitlane.jam")));

    writeFileBytes(dir.filePath(QStringLiteral("Jams.lda")), "\"pitlane\"\r\n");
    jams.LoadGameJams(dir.path());
    jams.clear();
    EXPECT_FALSE(jams.IsGameJam(QStringLiteral("gamejams\\pitlane.jam")));
}

// The shipped list knows the game jams the sample installation's tracks name, and none of the
// jam files the sample's own tracks bring along (those sit in gamejams/sample/).
TEST(GameJams, ShippedListCoversTheSampleInstallation)
{
    const track::GameJams jams = loaded(builtProgramDir());
    QTemporaryDir dir;
    sample::SampleInstallationOptions options;
    options.sampleTracks = 3;
    const sample::SampleInstallation sample = writeSampleInstallation(dir.path(), options);
    int game = 0;
    int custom = 0;
    for (const QString& path : sample.jamFiles) {
        const QString name = QDir(dir.path()).relativeFilePath(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
        SCOPED_TRACE(name.toStdString());
        const bool own = name.startsWith(QLatin1String("gamejams\\sample\\"), Qt::CaseInsensitive);
        EXPECT_EQ(jams.IsGameJam(name), !own);
        ++(own ? custom : game);
    }
    EXPECT_GT(game, 0);
    EXPECT_GT(custom, 0);
}

} // namespace velmora::test
