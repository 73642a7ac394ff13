// Exports and restores of one game from several processes at once, and an export whose last
// bookkeeping step fails after the game was written.
#include "faults/fault_fixture.h"

#include "game/installation_lock.h"
#include "game/restore_point_store.h"
#include "support/file_fixtures.h"
#include "support/qt_gtest_printers.h"
#include "support/scoped_env.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace velmora::test {

namespace {

// Builds on the fixture tree, which supplies the root folder and the game path, and adds the
// export command line and the list of restore points that the tests share.
class ConcurrentExportTest : public FixtureTreeTest {
protected:
    QStringList exportArgs() const
    {
        // The season path has to stay at index 2, because the test with several processes replaces
        // that entry.
        return { QStringLiteral("season"), QStringLiteral("export"), root + QStringLiteral("/season.vls"),
            QStringLiteral("--gp2"), game(), QStringLiteral("--data"),
            QStringLiteral("track,names,laps,length,wear,points,times,settings") };
    }
    // The restore points as velmtool lists them, each read back whole.
    QJsonArray restorePoints() const
    {
        const ToolResult listed = runVelmtool(
            root, { QStringLiteral("game"), QStringLiteral("restore-points"), game(), QStringLiteral("--json") });
        // EXPECT is used because a fatal assertion cannot stand in a function that returns a
        // value.
        EXPECT_EQ(listed.code, 0) << listed.err.toStdString();
        return QJsonDocument::fromJson(listed.out.toUtf8()).array();
    }
};

TEST_F(ConcurrentExportTest, ExportsStartedTogetherRunOneAfterTheOtherWithWholeRestorePoints)
{
    // Seasons that differ, so that every export changes the game and keeps a restore point.
    const Snapshot before = snapshot(root);
    // Points that already exist are counted first, so the check after the exports looks only at
    // the four that were added.
    const int earlier = static_cast<int>(restorePoints().size());
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < 4; ++i) {
        const QString season = root + QStringLiteral("/season%1.vls").arg(i);
        QFile::copy(root + QStringLiteral("/season.vls"), season);
        // Each copy gets its own year, 1990 to 1993.
        ASSERT_EQ(runVelmtool(root,
                      { QStringLiteral("ini"), QStringLiteral("set"), season, QStringLiteral("Misc"),
                          QStringLiteral("Year"), QString::number(1990 + i) })
                      .code,
            0);
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // All four processes share one data directory, registry file and home, so they compete for
        // the same game and add to the same restore points.
        env.insert(QStringLiteral("VELMORA_DATA_DIR"), root + QStringLiteral("/data"));
        env.insert(QStringLiteral("VELMORA_REGISTRY"), root + QStringLiteral("/home/registry.reg"));
        env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
        // The later processes have to wait for their turn. A short wait would have them refused,
        // as the next test shows with 200 ms.
        env.insert(QStringLiteral("VELMORA_LOCK_WAIT_MS"), QStringLiteral("30000"));
        process->setProcessEnvironment(env);
        QStringList args = exportArgs();
        args[2] = season;
        process->setProgram(QStringLiteral(VELMORA_VELMTOOL));
        process->setArguments(args);
        runs.push_back(std::move(process));
    }
    // Started in a loop of their own, after all the preparation, so that the runs overlap as far
    // as possible.
    for (auto& process : runs)
        process->start();
    for (auto& process : runs) {
        ASSERT_TRUE(process->waitForFinished(60000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    }
    const QJsonArray points = restorePoints();
    // The loop below indexes the first four entries, so a shorter list has to stop the test here.
    ASSERT_EQ(points.size(), earlier + 4);
    // Every restore point is whole: putting them back newest first gives the game of the fixture.
    for (int i = 0; i < 4; ++i) {
        // The list is newest first, and each point holds the game as it was before its export.
        // Undoing the four in this order ends at the state before the first one; the ids were read
        // before any restore ran.
        const QString id = points.at(i).toObject().value(QStringLiteral("id")).toString();
        const ToolResult restored = runVelmtool(
            root, { QStringLiteral("game"), QStringLiteral("restore"), game(), id, QStringLiteral("--yes") });
        ASSERT_EQ(restored.code, 0) << id.toStdString() << ": " << restored.err.toStdString();
    }
    const Snapshot after = userFiles(snapshot(root));
    Snapshot expected = userFiles(before);
    // The season copies were made after the first snapshot, so they are added to the expected
    // files. The original season.vls is in that snapshot already, and a change to it would still
    // show.
    for (const auto& [path, entry] : after) {
        if (path.startsWith(QLatin1String("season")) && !expected.contains(path))
            expected[path] = entry;
    }
    EXPECT_TRUE(after == expected) << diff(expected, after);
}

TEST_F(ConcurrentExportTest, AnExportWhileAnotherHoldsTheGameIsRefusedUntouched)
{
    // Must come before the store, so that this process and the tool it starts use the same data
    // directory and meet at the same lock.
    ScopedEnv data("VELMORA_DATA_DIR", root + QStringLiteral("/data"));
    game::RestorePointStore store(game());
    // Holds the lock until the end of the test, through both refused runs.
    const game::InstallationLock held(store);
    const Snapshot before = userFiles(snapshot(root));
    QProcessEnvironment wait;
    // A short wait, since the lock is not released while the tool runs.
    wait.insert(QStringLiteral("VELMORA_LOCK_WAIT_MS"), QStringLiteral("200"));
    const ToolResult refused = runVelmtool(root, exportArgs(), "none", 0, wait);
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("another export or restore into %1 is running").arg(game())))
        << refused.err.toStdString();
    const ToolResult restore = runVelmtool(
        root, { QStringLiteral("game"), QStringLiteral("restore"), game(), QStringLiteral("--yes") }, "none", 0, wait);
    EXPECT_EQ(restore.code, 1);
    EXPECT_TRUE(userFiles(snapshot(root)) == before);
}

TEST_F(ConcurrentExportTest, AFailedLastBookkeepingStepIsASuccessWithAWarningAndAUsableRestorePoint)
{
    const Snapshot before = userFiles(snapshot(root));
    // A first run with no failing rename, which yields the number of renames an export makes.
    const ToolResult clean = runVelmtool(root, exportArgs(), "rename", 0);
    ASSERT_EQ(clean.code, 0) << clean.err.toStdString();
    const Snapshot exported = userFiles(snapshot(root));
    // Puts the game back, so that the second export starts from the same files and its renames can
    // be matched to the count.
    runVelmtool(root, { QStringLiteral("game"), QStringLiteral("restore"), game(), QStringLiteral("--yes") });
    ASSERT_TRUE(userFiles(snapshot(root)) == before);

    // The last rename of the export is the update of restore.json.
    const ToolResult warned = runVelmtool(root, exportArgs(), "rename", clean.counted);
    // Shows that the fault really struck; without it, a clean export could pass for a tolerated
    // failure.
    ASSERT_TRUE(warned.fired);
    EXPECT_EQ(warned.code, 0) << warned.err.toStdString();
    EXPECT_TRUE(warned.err.contains(QStringLiteral("could not be brought up to date"))) << warned.err.toStdString();
    // The game files must equal those of the clean export, since the failed step came after they
    // were written.
    EXPECT_TRUE(userFiles(snapshot(root)) == exported);
    const ToolResult restored
        = runVelmtool(root, { QStringLiteral("game"), QStringLiteral("restore"), game(), QStringLiteral("--yes") });
    EXPECT_EQ(restored.code, 0) << restored.err.toStdString();
    // The restore point has to work even though its last update failed, bringing back the files
    // from before the export.
    EXPECT_TRUE(userFiles(snapshot(root)) == before) << diff(before, userFiles(snapshot(root)));
}

} // namespace

} // namespace velmora::test
