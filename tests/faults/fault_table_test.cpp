// Every command that writes a user's or the game's file, run again and again with one write, sync or
// rename failing (the Nth of the run, for every N the run reaches): what it leaves is the old files
// whole or the new files whole, and the exit code says which.
#include "faults/fault_fixture.h"

#include "support/qt_gtest_printers.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace velmora::test {

namespace {

// The arguments hold a placeholder because the rows are made before any test has a tree; the test
// puts its own root in. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores.
struct Row {
    const char* name;
    QStringList args; // "{T}" stands for the tree's root
};

// Each command has to change at least one user file of the fixture, or the test stops at its check
// of the clean run. That is why ini_set writes 1999 where buildFixture left 1998, and why out.rec,
// random.vls and converted.vls are names the fixture does not use.
std::vector<Row> rows()
{
    const QString t = QStringLiteral("{T}");
    return {
        { "checksum_write", { "checksum", "write", t + "/game/tracks/sample03.dat" } },
        { "setup_store",
            { "setup", "store", t + "/game/tracks/sample05.dat", "--kind", "both", "--from", t + "/setup.cs" } },
        { "setup_remove", { "setup", "remove", t + "/game/tracks/sample06.dat" } },
        { "track_set_info", { "track", "set-info", t + "/game/tracks/sample04.dat", "Name=Faulty Park" } },
        { "ini_set", { "ini", "set", t + "/season.vls", "Misc", "Year", "1999" } },
        { "laps_add",
            { "laps", "add", t + "/laps.lda", "--time", "1:11.111", "--date", "02.03.1996", "--kind", "Qual",
                "--driver", "B. Driver", "--team", "Other", "--track", "Sample" } },
        { "laps_delete", { "laps", "delete", t + "/laps.lda", "1" } },
        { "rec_export", { "rec", "export", t + "/season.vls", t + "/out.rec" } },
        { "rec_import", { "rec", "import", t + "/in.rec", t + "/season.vls" } },
        { "settings_export", { "settings", "export", t + "/season.vls", "--gp2", t + "/game" } },
        { "settings_import", { "settings", "import", t + "/season.vls", "--gp2", t + "/game" } },
        { "season_import",
            { "season", "import", "--gp2", t + "/game", t + "/season.vls", "--data",
                "names,laps,length,wear,points,times,settings" } },
        { "season_export",
            { "season", "export", t + "/season.vls", "--gp2", t + "/game", "--data",
                "track,names,laps,length,wear,points,times,settings,qsetup,rsetup" } },
        { "game_restore", { "game", "restore", t + "/game", "--yes" } },
        { "season_random", { "season", "random", t + "/game/tracks", t + "/random.vls", "--seed", "11" } },
        { "season_convert", { "season", "convert", t + "/foreign.dat", t + "/converted.vls" } },
        { "jam_convert", { "jam", "convert", t + "/game/gamejams/kerbs.jam" } },
    };
}

struct Case {
    Row row;
    const char* call;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Case; without it a
// failure would show the parameter as raw bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.row.name << ", failing a " << c.call;
}

// Pairs every row with each kind of call: 17 rows and 3 kinds give 51 cases.
std::vector<Case> cases()
{
    std::vector<Case> all;
    for (const Row& row : rows()) {
        for (const char* call : { "write", "fsync", "rename" })
            all.push_back({ row, call });
    }
    return all;
}

class FaultTable : public testing::TestWithParam<Case> { };

// A clean run first counts the calls of the chosen kind and shows what success looks like. The
// command then runs once for each of them: with 3 renames counted, the first, the second and the
// third fail in turn, each time from the same starting tree.
TEST_P(FaultTable, LeavesTheOldFilesOrTheNewOnesAndSaysWhich)
{
    const Case& c = GetParam();
    QTemporaryDir scratch;
    const QString root = scratch.filePath(QStringLiteral("tree"));
    QDir().mkpath(root);
    buildFixture(root);
    // An ASSERT that fails inside buildFixture ends only that function, so the test has to stop
    // itself.
    if (HasFatalFailure())
        return;
    QStringList args = c.row.args;
    for (QString& arg : args)
        arg.replace(QStringLiteral("{T}"), root);

    const Snapshot pristine = snapshot(root);
    // 0 lets every call through, but the kind is still passed, because the count of that kind sets
    // the length of the loop below.
    const ToolResult clean = runVelmtool(root, args, c.call, 0);
    ASSERT_EQ(clean.code, 0) << clean.err.toStdString();
    const Snapshot done = userFiles(snapshot(root));
    ASSERT_FALSE(done == userFiles(pristine)) << "the command changed no file";
    reset(root, pristine);
    // Compares the whole tree, data and home too, because anything left over there could change
    // the course of the next run.
    ASSERT_TRUE(snapshot(root) == pristine) << diff(pristine, snapshot(root));

    for (long n = 1; n <= clean.counted; ++n) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2 of %3").arg(QString::fromLatin1(c.call)).arg(n).arg(clean.counted).toStdString());
        const ToolResult run = runVelmtool(root, args, c.call, n);
        // If the Nth call was never reached, the run proves nothing about a failure there.
        ASSERT_TRUE(run.fired) << "the run took another way: " << run.err.toStdString();
        const Snapshot now = userFiles(snapshot(root));
        EXPECT_EQ(leftovers(root), QStringList()) << run.err.toStdString();
        // A command may get over a failed call and still report success, but then its result must
        // equal that of the clean run in full.
        if (run.code == 0) {
            EXPECT_TRUE(now == done) << "reported success, but:" << diff(done, now);
        } else {
            // Exactly 1, so that a crash, which runVelmtool gives as -1, does not pass for an
            // orderly failure.
            EXPECT_EQ(run.code, 1) << run.err.toStdString();
            EXPECT_TRUE(now == userFiles(pristine)) << "failed, but changed:" << diff(userFiles(pristine), now) << "\n"
                                                    << run.err.toStdString();
            // The message names a file of the user's (every path given is absolute), never ours.
            EXPECT_TRUE(run.err.contains(root)) << run.err.toStdString();
            EXPECT_FALSE(run.err.contains(QLatin1String(".velmora-")) || run.err.contains(QLatin1String(".partial")))
                << run.err.toStdString();
        }
        // Needed after successes as well, since a changed tree could shift which call is the Nth.
        reset(root, pristine);
    }
}

// The names read like ini_set_fsync, so one command with one kind of failure can be picked by a
// filter.
INSTANTIATE_TEST_SUITE_P(Commands, FaultTable, testing::ValuesIn(cases()),
    [](const testing::TestParamInfo<Case>& test) { return std::string(test.param.row.name) + "_" + test.param.call; });

} // namespace

} // namespace velmora::test
