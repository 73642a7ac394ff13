#include "harnix/run_folder.h"
#include "namespaces.h"

#include "support/qt_gtest_printers.h"

#include <QDir>
#include <QFile>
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

} // namespace

} // namespace velmora::test
