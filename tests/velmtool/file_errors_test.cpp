// velmtool names the file in "File not found" and its kin, once, on stderr.
#include "support/velmtool_run.h"

#include "support/file_fixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// The paths in these cases are not created anywhere, so one loop can hold the same expectations
// for commands that open quite different files.
TEST(VelmtoolFileErrors, AMissingFileIsNamedOnceInTheMessage)
{
    TestProgramDir programDir;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString track = dir.filePath(QStringLiteral("gone.dat"));
    const QString season = dir.filePath(QStringLiteral("gone.vls"));
    struct Case {
        const char* name;
        QStringList args;
        QString missing; // the file the message must name
    };
    // Two rows show which path counts as missing: game edition gets an existing but empty folder
    // and must name the gp2.exe inside it, while rec export must name the season it reads, not the
    // out.rec it would write.
    const Case cases[] = {
        { "track info", { "track", "info", track }, track },
        { "track cc", { "track", "cc", track }, track },
        { "checksum show", { "checksum", "show", track }, track },
        { "jams", { "jams", track }, track },
        { "setup show", { "setup", "show", dir.filePath(QStringLiteral("gone.cs1")) },
            dir.filePath(QStringLiteral("gone.cs1")) },
        { "game edition", { "game", "edition", dir.path() }, dir.filePath(QStringLiteral("gp2.exe")) },
        { "rec export", { "rec", "export", season, dir.filePath(QStringLiteral("out.rec")) }, season },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = velmtool(c.args);
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.err.contains(QStringLiteral("File not found"))) << run.err.toStdString();
        // A count of exactly 1 fails both when the path is left out and when it is added to the
        // message twice.
        EXPECT_EQ(run.err.count(c.missing), 1) << run.err.toStdString();
        EXPECT_EQ(run.err.count(QStringLiteral("File not found")), 1) << run.err.toStdString();
    }
}

} // namespace

} // namespace velmora::test
