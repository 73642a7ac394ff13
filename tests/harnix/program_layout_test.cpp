// Where the shipped files and libCorvex are found: beside the executable in a build tree, in
// share/velmora and the private library folder when installed, or where VELMORA_PROGRAM_DIR says.
#include "harnix/program_dir.h"

#include "support/file_fixtures.h"
#include "support/qt_gtest_printers.h"
#include "support/scoped_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

constexpr const char* kProgramDirVariable = "VELMORA_PROGRAM_DIR";

struct LayoutCase {
    const char* name;
    bool besideExecutable; // Mall.lda in the executable's own folder
    bool inShare; // Mall.lda in the installed data folder
    bool shareFolderOnly; // the installed data folder exists without Mall.lda
    bool installed;
};

TEST(ProgramLayout, IsToldByWhereTheShippedFilesLie)
{
    const LayoutCase cases[] = {
        { "build tree", true, false, false, false },
        { "installed tree", false, true, false, true },
        { "a build tree wins over a share folder beside it", true, true, false, false },
        { "an empty share folder is no installation", false, false, true, false },
        { "nothing shipped anywhere", false, false, false, false },
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        const QString bin = root.filePath(QStringLiteral("prefix/bin"));
        ASSERT_TRUE(QDir().mkpath(bin));
        const QString share = harnix::installedDataDirectory(bin);
        if (c.besideExecutable)
            writeFileBytes(bin + QStringLiteral("/Mall.lda"), "[Track 1]\r\n");
        if (c.inShare)
            writeFileBytes(share + QStringLiteral("/Mall.lda"), "[Track 1]\r\n");
        if (c.shareFolderOnly) {
            ASSERT_TRUE(QDir().mkpath(share));
        }
        EXPECT_EQ(harnix::isInstalledLayout(bin), c.installed);
    }
}

// The installed folders are the prefix's own, named after the program, and apart from bin/.
TEST(ProgramLayout, InstalledFoldersLieInThePrefix)
{
    const QString bin = QStringLiteral("/opt/velmora-prefix/bin");
    for (const QString& dir : { harnix::installedDataDirectory(bin), harnix::installedLibraryDirectory(bin) }) {
        SCOPED_TRACE(dir.toStdString());
        EXPECT_TRUE(dir.startsWith(QStringLiteral("/opt/velmora-prefix/")));
        EXPECT_FALSE(dir.startsWith(bin));
        EXPECT_EQ(QDir(dir).dirName(), QStringLiteral("velmora"));
        EXPECT_EQ(QDir::cleanPath(dir), dir);
    }
    EXPECT_NE(harnix::installedDataDirectory(bin), harnix::installedLibraryDirectory(bin));
}

// The tests run from the build tree: the program directory is the executable's, Corvex beside it.
TEST(ProgramLayout, ABuildTreeKeepsEverythingBesideTheExecutable)
{
    const ScopedEnv unset { kProgramDirVariable, std::nullopt };
    const QString exeDir = QDir::cleanPath(QCoreApplication::applicationDirPath());
    EXPECT_EQ(harnix::executableDirectory(), exeDir);
    EXPECT_FALSE(harnix::isInstalledLayout(exeDir));
    EXPECT_EQ(harnix::programDirectory(), exeDir);
    EXPECT_EQ(harnix::libraryDirectory(), exeDir);
}

TEST(ProgramLayout, TheEnvironmentNamesOneFolderForBoth)
{
    QTemporaryDir dir;
    const ScopedEnv named { kProgramDirVariable, dir.path() + QStringLiteral("/sub/../program") };
    const QString expected = dir.filePath(QStringLiteral("program"));
    EXPECT_EQ(harnix::programDirectory(), expected);
    EXPECT_EQ(harnix::libraryDirectory(), expected);
    EXPECT_EQ(harnix::executableDirectory(), QDir::cleanPath(QCoreApplication::applicationDirPath()));
}

} // namespace

} // namespace velmora::test
