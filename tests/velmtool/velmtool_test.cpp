/*
 * Runs velmtool as a user would and checks its general behaviour: help, usage errors, the checksum
 * and ini commands, and how arguments starting with a dash are read. Tests that write do so in a
 * temporary folder and then look at the result through a second command, the file's bytes or the
 * folder's listing. Exit code 2 means wrong use and 1 a failed operation.
 */
#include "support/velmtool_run.h"

#include "support/file_fixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

TEST(Velmtool, HelpListsTheCommandsAndWrongUseExitsWithTwo)
{
    const ToolRun help = velmtool({ QStringLiteral("--help") });
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("checksum write")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("ini set")));

    EXPECT_EQ(velmtool({}).code, 2);
    EXPECT_EQ(velmtool({ QStringLiteral("nonsense") }).code, 2);
    // "ini get" with a file but no section and key: the error must show the usage line of that
    // command.
    const ToolRun missingArg = velmtool({ QStringLiteral("ini"), QStringLiteral("get"), QStringLiteral("f") });
    EXPECT_EQ(missingArg.code, 2);
    EXPECT_TRUE(missingArg.err.contains(QStringLiteral("Usage: velmtool ini get FILE SECTION KEY")));
}

TEST(Velmtool, ChecksumWriteThenShow)
{
    TestProgramDir programDir;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f1ct01.dat"));
    // The length 7 is given because the bytes contain zeros; without it QByteArray would stop at
    // the first one. Three data bytes are followed by four bytes for the checksums.
    writeFileBytes(path, QByteArray("\x01\x02\x03\0\0\0\0", 7));
    EXPECT_EQ(velmtool({ QStringLiteral("checksum"), QStringLiteral("write"), path }).code, 0);
    const ToolRun shown = velmtool({ QStringLiteral("checksum"), QStringLiteral("show"), path });
    EXPECT_EQ(shown.code, 0);
    // Checksum1 is the sum of the data bytes, 1 + 2 + 3 = 6. The parentheses show the two bytes of
    // each checksum, low byte first.
    EXPECT_EQ(shown.out, QStringLiteral("Checksum1=6 (6 0)\nChecksum2=53 (53 0)\n"));

    const QString tiny = dir.filePath(QStringLiteral("tiny.dat"));
    // Two bytes cannot even hold the four bytes of the checksums, so writing must fail.
    writeFileBytes(tiny, QByteArray("ab"));
    const ToolRun failed = velmtool({ QStringLiteral("checksum"), QStringLiteral("write"), tiny });
    EXPECT_EQ(failed.code, 1);
    EXPECT_TRUE(failed.err.contains(QStringLiteral("Error when writing checksum to file")));
    EXPECT_EQ(
        velmtool({ QStringLiteral("checksum"), QStringLiteral("show"), dir.filePath(QStringLiteral("no")) }).code, 1);
}

TEST(Velmtool, IniSetAndGet)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.vls"));
    EXPECT_EQ(velmtool({ QStringLiteral("ini"), QStringLiteral("set"), path, QStringLiteral("Track 1"),
                           QStringLiteral("Name"), QStringLiteral("Monza") })
                  .code,
        0);
    // The file did not exist: "ini set" creates it, and the section and key go in as typed, with
    // CR LF line ends.
    EXPECT_EQ(readFileBytes(path), QByteArray("[Track 1]\r\nName=Monza\r\n"));
    // Asks in another case than was written, "track 1" and "NAME", since sections and keys are
    // found regardless of case.
    const ToolRun got = velmtool(
        { QStringLiteral("ini"), QStringLiteral("get"), path, QStringLiteral("track 1"), QStringLiteral("NAME") });
    EXPECT_EQ(got.code, 0);
    EXPECT_EQ(got.out, QStringLiteral("Monza\n"));
}

// An argument that looks like an option but is none of the command's is refused before anything
// is written: "demo --help" once wrote a sample installation into a folder named "--help" (it is
// the command's help now).
TEST(Velmtool, UnknownOptionsAreUsageErrorsAndWriteNothing)
{
    QTemporaryDir dir;
    const QString season = dir.filePath(QStringLiteral("s.vls"));
    // The unknown option stands in different places: where a folder, a value or a file is
    // expected, and after complete arguments. In none of them may it be taken as a plain value.
    const std::vector<QStringList> runs = {
        { "demo", "--hlp" },
        { "demo", "-x" },
        { "ini", "set", season, "Misc", "Key", "--value" },
        { "season", "random", dir.path(), "--out" },
        { "track", "info", "--jsn" },
    };
    // The current folder belongs to the whole process, so it is put back after the loop. The
    // checks in between are EXPECTs, which do not return early and so cannot skip that step.
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path()); // "demo -x" would write into ./-x
    for (const QStringList& args : runs) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ToolRun run = velmtool(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_TRUE(run.err.contains(QStringLiteral("unknown option"))) << run.err.toStdString();
        // The folder is shared by the runs and must still be empty after each, hidden entries
        // included. Not even s.vls may appear.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
    QDir::setCurrent(before);
}

TEST(Velmtool, ArgumentsAfterDoubleDashAndNegativeNumbersArePlainValues)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.vls"));
    // The first tail needs "--" to pass "--dash" as a value; "-5" passes without it because it is
    // a number. The stored value is the last item in both, and the second run overwrites the key
    // of the first.
    for (const QStringList& tail : { QStringList { "--", "--dash" }, QStringList { "-5" } }) {
        SCOPED_TRACE(tail.join(' ').toStdString());
        EXPECT_EQ(velmtool(QStringList { "ini", "set", path, "Misc", "Key" } + tail).code, 0);
        EXPECT_EQ(velmtool({ "ini", "get", path, "Misc", "Key" }).out, tail.last() + QLatin1Char('\n'));
    }
}

} // namespace

} // namespace velmora::test
