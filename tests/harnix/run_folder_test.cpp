/*
 * Checks that each RunFolder makes a folder of its own below a shared parent, deletes it on
 * destruction, and on construction clears those whose process has ended. The tests act through the
 * file system: they make folders by hand, through a second object or in forked children, construct
 * one more RunFolder and look at what is left. The last test is separate and covers the lookup of
 * helper programs in two folders.
 */
#include "harnix/program_dir.h"
#include "harnix/run_folder.h"

#include "support/file_fixtures.h"
#include "support/qt_gtest_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace velmora::test {

namespace {

TEST(RunFolder, EachCopyHasItsOwnAndRemovesOnlyThat)
{
    QTemporaryDir parent;
    // Held in an optional so that reset() can run its destructor while second is still alive.
    std::optional<harnix::RunFolder> first(std::in_place, parent.path());
    harnix::RunFolder second(parent.path());
    ASSERT_FALSE(first->path().isEmpty());
    ASSERT_FALSE(second.path().isEmpty());
    EXPECT_NE(first->path(), second.path());
    QFile file(first->path() + QStringLiteral("/velm1.lda"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // Copied out first, because the optional is empty after reset() and can't be asked for the
    // path any more.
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
    // This constructor is a start too and may already clear the abandoned folder; the checks below
    // only look after both have run.
    harnix::RunFolder living(parent.path());

    harnix::RunFolder next(parent.path());

    EXPECT_FALSE(QFileInfo::exists(abandoned));
    EXPECT_TRUE(QFileInfo(living.path()).isDir());
    EXPECT_TRUE(QFileInfo(usersOwn).isDir());
}

// A copy that is killed holds no lock any more; one that still runs keeps its folder.
TEST(RunFolder, AKilledCopysFolderGoesALivingOnesStays)
{
    QTemporaryDir parent;
    // Forks a child that makes a RunFolder and reports the outcome as one byte over a pipe. The
    // parent blocks on that byte, so the child has made its folder before the pid is returned; a
    // child that died first gives a read of 0 instead of 1.
    const auto copyInChild = [&](bool keepRunning) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            const harnix::RunFolder own(parent.path());
            const char made = own.path().isEmpty() ? 'n' : 'y';
            (void)!::write(ready[1], &made, 1);
            if (keepRunning)
                ::pause();
            ::_exit(0); // killed as it were: no destructor runs
        }
        ::close(ready[1]); // a child that dies early ends the read
        char made = 0;
        EXPECT_EQ(::read(ready[0], &made, 1), 1);
        EXPECT_EQ(made, 'y');
        ::close(ready[0]);
        return child;
    };
    const pid_t living = copyInChild(true);
    // Kills and reaps the paused child even if an ASSERT leaves the test early. Being declared
    // after parent, it is destroyed before the temporary directory goes.
    struct EndAtExit {
        pid_t pid;
        ~EndAtExit()
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } endLiving { living };
    const pid_t killed = copyInChild(false);
    ::waitpid(killed, nullptr, 0);
    // The hyphen after the pid keeps 432 from matching a folder of 4321.
    const auto folderOf
        = [&](pid_t pid) { return QDir(parent.path()).entryList({ QStringLiteral("run-%1-*").arg(pid) }, QDir::Dirs); };
    ASSERT_EQ(folderOf(killed).size(), 1);
    ASSERT_EQ(folderOf(living).size(), 1);

    harnix::RunFolder next(parent.path());

    EXPECT_TRUE(folderOf(killed).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(parent.filePath(QStringLiteral("run-%1-").arg(killed))));
    EXPECT_EQ(folderOf(living).size(), 1);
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
    EXPECT_EQ(harnix::findHelperProgram(QStringLiteral("2jam32.exe"), program.path()), QString());
    // Upper case on disk, lower case in the query: the result has the spelling found on disk.
    put(program.file(QStringLiteral("GP2UTILS/2JAM32.EXE")), "shipped beside");
    EXPECT_EQ(harnix::findHelperProgram(QStringLiteral("2jam32.exe"), program.path()),
        program.file(QStringLiteral("GP2UTILS/2JAM32.EXE")));
    put(program.dataFile(QStringLiteral("Gp2Utils/2jam32.exe")), "the user's");
    EXPECT_EQ(harnix::findHelperProgram(QStringLiteral("2jam32.exe"), program.path()),
        program.dataFile(QStringLiteral("Gp2Utils/2jam32.exe")));
    EXPECT_EQ(harnix::helperProgramFolders(program.path()),
        (QStringList { program.dataFile(QStringLiteral("Gp2Utils")), program.file(QStringLiteral("Gp2Utils")) }));
}

} // namespace

} // namespace velmora::test
