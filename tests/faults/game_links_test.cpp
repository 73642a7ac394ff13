// Symbolic links in the game folder: the export writes through them, the restore puts back through
// the same links, and neither writes out of the game folder through a link the export did not use.
#include "faults/fault_fixture.h"

#include "support/file_fixtures.h"
#include "support/qt_gtest_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

class GameLinksTest : public FixtureTreeTest {
protected:
    void SetUp() override
    {
        FixtureTreeTest::SetUp();
        QDir().mkpath(root + QStringLiteral("/elsewhere"));
    }
    // Moves a game file out of the game folder and leaves a link to it in its place.
    QString moveOut(const QString& relative)
    {
        const QString inGame = game() + QLatin1Char('/') + relative;
        QString outside = root + QStringLiteral("/elsewhere/") + QFileInfo(relative).fileName();
        EXPECT_TRUE(QFile::rename(inGame, outside));
        EXPECT_TRUE(QFile::link(outside, inGame));
        return outside;
    }
    ToolResult exportSeason() const
    {
        return runVelmtool(root,
            { QStringLiteral("season"), QStringLiteral("export"), root + QStringLiteral("/season.vls"),
                QStringLiteral("--gp2"), game(), QStringLiteral("--data"),
                QStringLiteral("track,names,laps,length,times,settings") });
    }
    ToolResult restore() const
    {
        return runVelmtool(
            root, { QStringLiteral("game"), QStringLiteral("restore"), game(), QStringLiteral("--yes") });
    }
};

TEST_F(GameLinksTest, TheExportWritesThroughLinksAndTheRestorePutsBackThroughThem)
{
    ASSERT_EQ(runVelmtool(root,
                  { QStringLiteral("ini"), QStringLiteral("set"), root + QStringLiteral("/season.vls"),
                      QStringLiteral("Misc"), QStringLiteral("Quick"), QStringLiteral("9") })
                  .code,
        0);
    const QStringList linked { QStringLiteral("gp2.exe"), QStringLiteral("f1gstate.sav"),
        QStringLiteral("Circuits/f1ct01.dat") };
    QStringList targets;
    for (const QString& file : linked)
        targets << moveOut(file);
    // A track that differs from slot 1's file, so that the copy changes it.
    writeFileBytes(targets.at(2), readFileBytes(targets.at(2)) + "older");
    const Snapshot before = snapshot(root);

    const ToolResult exported = exportSeason();
    ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
    const Snapshot after = snapshot(root);
    for (int i = 0; i < linked.size(); ++i) {
        SCOPED_TRACE(linked.at(i).toStdString());
        EXPECT_TRUE(QFileInfo(game() + QLatin1Char('/') + linked.at(i)).isSymLink());
        const QString target = QDir(root).relativeFilePath(targets.at(i));
        EXPECT_FALSE(after.at(target) == before.at(target)) << "the export did not write through the link";
    }

    const ToolResult restored = restore();
    ASSERT_EQ(restored.code, 0) << restored.err.toStdString();
    EXPECT_TRUE(userFiles(snapshot(root)) == userFiles(before)) << diff(userFiles(before), userFiles(snapshot(root)));
}

TEST_F(GameLinksTest, ARestoreNeverWritesOutOfTheGameThroughALinkMadeSince)
{
    const ToolResult exported = exportSeason();
    ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
    // Since the export, the state file became a link to a file of someone else's.
    const QString foreign = root + QStringLiteral("/elsewhere/notes.txt");
    writeFileBytes(foreign, "not the game's");
    const QString state = game() + QStringLiteral("/f1gstate.sav");
    QFile::remove(state);
    ASSERT_TRUE(QFile::link(foreign, state));
    const Snapshot before = userFiles(snapshot(root));

    const ToolResult refused = restore();
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("out of the game folder"))) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(state)) << refused.err.toStdString();
    EXPECT_TRUE(userFiles(snapshot(root)) == before) << diff(before, userFiles(snapshot(root)));
}

} // namespace

} // namespace velmora::test
