/*
 * Runs "track jamcheck" on small track files with a made-up jam list and compares the report with
 * files laid out in a temporary game directory. One test fixes the exact text of the report; the
 * other fixes the exit codes and requires that a failure prints nothing to stdout.
 */
#include "support/file_fixtures.h"
#include "support/jam_list_fixture.h"
#include "support/qt_gtest_printers.h"
#include "support/velmtool_run.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

TEST(JamCheckCommand, PrintsTheDialogsLines)
{
    QTemporaryDir dir;
    const QString gp2 = dir.filePath(QStringLiteral("gp2"));
    // The case differs from the name in the track's list, and the list uses backslashes, so
    // finding this file needs a match that ignores both differences.
    writeFileBytes(gp2 + QStringLiteral("/GAMEJAMS/KERBS.JAM"), "x");
    writeFileBytes(dir.filePath(QStringLiteral("outside.jam")), "x");
    const QString track = dir.filePath(QStringLiteral("t.dat"));
    // Four entries are declared but three named, so the last is empty. Only kerbs.jam counts as
    // found, which gives "3 of 4" below. outside.jam exists, yet it is refused because its path
    // leaves the game directory.
    writeFileBytes(track, trackFileWithJamList({ "gamejams\\kerbs.jam", "..\\outside.jam", "gamejams\\wall.jam" }, 4));

    const ToolRun run
        = velmtool({ QStringLiteral("track"), QStringLiteral("jamcheck"), track, QStringLiteral("--gp2"), gp2 });
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out,
        QStringLiteral("3 of 4 JamFiles was not found in ") + gp2
            + QStringLiteral("\n\nRefused!  ..\\outside.jam\nNot Found!  gamejams\\wall.jam\n"
                             "Found          gamejams\\kerbs.jam\n"));
}

TEST(JamCheckCommand, Failures)
{
    QTemporaryDir dir;
    const QString gp2 = dir.filePath(QStringLiteral("gp2"));
    writeFileBytes(gp2 + QStringLiteral("/a.jam"), "x");
    const QString noList = dir.filePath(QStringLiteral("nolist.dat"));
    // The checksum is valid, so the missing jam list is what makes this file fail.
    writeFileBytes(noList, withGp2Checksum(QByteArray(4096, '\x11')));
    const QString track = dir.filePath(QStringLiteral("t.dat"));
    writeFileBytes(track, trackFileWithJamList({ "a.jam" }));

    struct Case {
        const char* what;
        QStringList args;
        int code;
    };
    // Unusable files or directories give 1, and left-out arguments give 2.
    const std::vector<Case> cases {
        { "no jam list", { noList, "--gp2", gp2 }, 1 },
        { "missing track", { dir.filePath(QStringLiteral("none.dat")), "--gp2", gp2 }, 1 },
        { "missing game directory", { track, "--gp2", dir.filePath(QStringLiteral("nogame")) }, 1 },
        { "no --gp2", { track }, 2 },
        { "no track", { "--gp2", gp2 }, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun run = velmtool(QStringList { QStringLiteral("track"), QStringLiteral("jamcheck") } + c.args);
        EXPECT_EQ(run.code, c.code);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_FALSE(run.err.isEmpty());
    }
}

} // namespace velmora::test
