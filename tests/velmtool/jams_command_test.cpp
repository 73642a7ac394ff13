/*
 * Calls tool::runVelmtool in the same process with "jams" in front of the arguments, and checks
 * how a track's jam list is printed as plain lines and as JSON. Output is caught in strings
 * through text streams, and unreadable tracks must exit with 1, a missing argument with 2.
 */
#include "velmtool/command.h"

#include "support/file_fixtures.h"
#include "support/jam_list_fixture.h"
#include "support/qt_gtest_printers.h"

#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

struct JamsRun {
    int code;
    QString out;
    QString err;
};

JamsRun jams(const QStringList& args)
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int code = tool::runVelmtool(QStringList { QStringLiteral("jams") } + args, outStream, errStream);
    // QTextStream buffers what it is given, so without the flush the strings could still lack
    // output when they are copied into the result.
    outStream.flush();
    errStream.flush();
    return { code, out, err };
}

TEST(JamsCommand, PrintsOneNamePerLineAndEmptyEntriesAsEmptyLines)
{
    QTemporaryDir dir;
    const QString track = dir.filePath(QStringLiteral("track.dat"));
    // Three entries with two names leave the last one empty. It must still be printed, as an empty
    // line or as "" in JSON, so that positions in the list are kept.
    writeFileBytes(track, trackFileWithJamList({ "gamejams\\pit.jam", "trees.jam" }, 3));

    const JamsRun plain = jams({ track });
    EXPECT_EQ(plain.code, 0);
    EXPECT_EQ(plain.out, "gamejams\\pit.jam\ntrees.jam\n\n");

    const JamsRun json = jams({ track, QStringLiteral("--json") });
    EXPECT_EQ(json.code, 0);
    EXPECT_EQ(json.out, "[\"gamejams\\\\pit.jam\",\"trees.jam\",\"\"]\n");
}

TEST(JamsCommand, FailuresExitWithOne)
{
    QTemporaryDir dir;
    const QString shortFile = dir.filePath(QStringLiteral("short.dat"));
    writeFileBytes(shortFile, QByteArray(100, 'x'));
    const JamsRun tooShort = jams({ shortFile });
    EXPECT_EQ(tooShort.code, 1);
    EXPECT_TRUE(tooShort.err.contains(QStringLiteral("Input past end of file"))) << tooShort.err.toStdString();

    const QString noList = dir.filePath(QStringLiteral("nolist.dat"));
    // Unlike the 100 bytes above, this file is long enough to get past the end-of-file error, but
    // it holds no jam list.
    writeFileBytes(noList, QByteArray(3000, 'x'));
    EXPECT_EQ(jams({ noList }).code, 1);
    EXPECT_EQ(jams({ dir.filePath(QStringLiteral("missing.dat")) }).code, 1);
    EXPECT_EQ(jams({}).code, 2);
}

} // namespace

} // namespace velmora::test
