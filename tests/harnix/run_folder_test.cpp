#include "harnix/program_dir.h"
#include "harnix/run_folder.h"
#include "namespaces.h"

#include "support/file_fixtures.h"
#include "support/qt_gtest_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

TEST(RunFolder, EachCopyHasItsOwnAndRemovesOnlyThat)
{
    QTemporaryDir parent;
    std::optional<RunFolder> first(std::in_place, parent.path());
    RunFolder second(parent.path());
    ASSERT_FALSE(first->path().isEmpty());
    ASSERT_FALSE(second.path().isEmpty());
    EXPECT_NE(first->path(), second.path());
    QFile file(first->path() + QStringLiteral("/velm1.lda"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const QString firstPath = first->path();
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(firstPath));
    EXPECT_TRUE(QFileInfo(second.path()).isDir());
}

// A killed run leaves its folder; no copy holds its lock any more, so the next start clears it.
TEST(RunFolder, FoldersOfEndedRunsAreRemovedAtTheNextStart)
{
    QTemporaryDir parent;
    const QString abandoned = parent.filePath(QStringLiteral("run-999999-1"));
    ASSERT_TRUE(QDir().mkpath(abandoned));
    QFile left(abandoned + QStringLiteral("/velm3.lda"));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    const QString usersOwn = parent.filePath(QStringLiteral("notes"));
    ASSERT_TRUE(QDir().mkpath(usersOwn));
    RunFolder living(parent.path());

    RunFolder next(parent.path());

    EXPECT_FALSE(QFileInfo::exists(abandoned));
    EXPECT_TRUE(QFileInfo(living.path()).isDir());
    EXPECT_TRUE(QFileInfo(usersOwn).isDir());
}

// Helper programs we do not ship: the user's own copy in the data folder wins over the program
// folder's; folder and file names in any letter case.
TEST(HelperPrograms, DataFolderFirstThenProgramFolder)
{
    TestProgramDir program;
    const auto put = [](const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    EXPECT_EQ(findHelperProgram(QStringLiteral("2jam32.exe"), program.path()), QString());
    put(program.file(QStringLiteral("GP2UTILS/2JAM32.EXE")), "shipped beside");
    EXPECT_EQ(findHelperProgram(QStringLiteral("2jam32.exe"), program.path()),
        program.file(QStringLiteral("GP2UTILS/2JAM32.EXE")));
    put(program.dataFile(QStringLiteral("Gp2Utils/2jam32.exe")), "the user's");
    EXPECT_EQ(findHelperProgram(QStringLiteral("2jam32.exe"), program.path()),
        program.dataFile(QStringLiteral("Gp2Utils/2jam32.exe")));
    EXPECT_EQ(helperProgramFolders(program.path()),
        (QStringList { program.dataFile(QStringLiteral("Gp2Utils")), program.file(QStringLiteral("Gp2Utils")) }));
}

} // namespace

} // namespace velmora::test
