/*
 * Hands lists of planned writes to checkPlannedWrites and compares the error that refuses them.
 * Error 61 stands for a volume short of room or of file entries, 76 for a missing folder and 70
 * for a file under a read-only mount. The refused calls run inside caughtError, so that number and
 * text can be looked at afterwards. Cases that need a special volume or a mount skip themselves
 * where the system does not offer one.
 */
#include "game/write_preflight.h"

#include "harnix/runtime_error.h"

#include "support/error_of.h"
#include "support/file_fixtures.h"
#include "support/full_file_system.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace velmora::test {

namespace {

// True needs the program to end within 10 seconds, without a crash and with exit code 0. One that
// cannot be started gives false too.
bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

TEST(WritePreflight, RoomIsAddedUpPerVolume)
{
    FullFileSystem volume(1024);
    if (!volume.available())
        GTEST_SKIP() << volume.skipReason().toStdString();
    const QString a = volume.path() + QStringLiteral("/a.dat");
    const QString b = volume.path() + QStringLiteral("/b.dat");
    // Two files need 1200 KiB. The volume must hold one but not both, or a sum could not be told
    // from a check of each file alone.
    constexpr qint64 kSize = 600 * 1024;
    // Each fits alone; together they do not.
    EXPECT_EQ(errorOf([&] { game::checkPlannedWrites({ { a, game::PlannedWrite::Kind::Replace, kSize } }); }), 0);
    const harnix::RuntimeError both = caughtError([&] {
        game::checkPlannedWrites(
            { { a, game::PlannedWrite::Kind::Replace, kSize }, { b, game::PlannedWrite::Kind::Replace, kSize } });
    });
    EXPECT_EQ(both.number(), 61);
    EXPECT_TRUE(both.description().contains(volume.path())) << both.what();
    EXPECT_FALSE(QFileInfo::exists(a) || QFileInfo::exists(b));
}

TEST(WritePreflight, AVolumeOutOfFilesIsRefusedBeforeTheFirstCreate)
{
    // tmpfs counts its root folder among its files.
    FullFileSystem volume(1024, QStringLiteral("nr_inodes=3"));
    if (!volume.available())
        GTEST_SKIP() << volume.skipReason().toStdString();
    const QString a = volume.path() + QStringLiteral("/a.dat");
    // The root folder and a.dat take two of the three entries, which leaves one for a plan of two
    // writes.
    writeFileBytes(a, "old");
    const harnix::RuntimeError error = caughtError([&] {
        game::checkPlannedWrites({ { a, game::PlannedWrite::Kind::Replace, 3 },
            { volume.path() + QStringLiteral("/b.dat"), game::PlannedWrite::Kind::Replace, 3 } });
    });
    EXPECT_EQ(error.number(), 61) << error.what();
    EXPECT_TRUE(error.description().contains(QStringLiteral("more files"))) << error.what();
}

TEST(WritePreflight, AMissingFolderIsPathNotFound)
{
    QTemporaryDir dir;
    const harnix::RuntimeError error = caughtError([&] {
        game::checkPlannedWrites(
            { { dir.filePath(QStringLiteral("gone/f1ct01.dat")), game::PlannedWrite::Kind::Replace, 10 } });
    });
    EXPECT_EQ(error.number(), 76);
    EXPECT_TRUE(error.description().contains(dir.filePath(QStringLiteral("gone")))) << error.what();
}

TEST(WritePreflight, AFolderMountedReadOnlyIsRefusedEvenForRoot)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a bind mount needs root; this case runs in CI";
    QTemporaryDir real;
    QTemporaryDir mounted;
    writeFileBytes(real.filePath(QStringLiteral("gp2.exe")), "game");
    if (!run(QStringLiteral("mount"), { QStringLiteral("--bind"), real.path(), mounted.path() }))
        GTEST_SKIP() << "mount --bind failed (no mount permission in this container?)";
    // The remount changes this mount point alone, so real stays writable. The result is kept and
    // asserted only after the unmount.
    const bool readOnly
        = run(QStringLiteral("mount"), { QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), mounted.path() });
    const QString exe = mounted.path() + QStringLiteral("/gp2.exe");
    const harnix::RuntimeError error = caughtError([&] {
        game::checkPlannedWrites({ { exe, game::PlannedWrite::Kind::Replace, 4 } });
    });
    // Must come before the assertions: a failing ASSERT leaves the test at once, and the mount
    // would still cover a folder that QTemporaryDir then tries to remove.
    run(QStringLiteral("umount"), { QStringLiteral("-l"), mounted.path() });
    ASSERT_TRUE(readOnly);
    EXPECT_EQ(error.number(), 70);
    EXPECT_TRUE(error.description().contains(exe)) << error.what();
    EXPECT_EQ(readFileBytes(real.filePath(QStringLiteral("gp2.exe"))), QByteArray("game"));
}

} // namespace

} // namespace velmora::test
