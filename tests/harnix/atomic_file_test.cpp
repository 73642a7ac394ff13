/*
 * Exercises writeFileAtomically on real folders: a write either replaces the whole file or throws
 * and leaves the old content with no extra file beside it. The small helpers below read content,
 * mode and folder entries straight from the disk, so results are judged without the code under
 * test. Further tests drive writeAllOrThrow with devices that fail, and check how left-over
 * temporary files are recognised by name and removed by age. Refusals are compared by number: 61
 * for a full disk, 70 for a read-only file, 75 for a failed access and 76 for a missing folder.
 */
#include "harnix/atomic_file.h"

#include "harnix/runtime_error.h"
#include "support/error_of.h"
#include "support/failing_device.h"
#include "support/full_file_system.h"
#include "support/qt_gtest_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace velmora::test {

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so the tests compare
// with content that is not empty.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failing ASSERT here returns from this helper only; the calling test is marked as failed but
// runs on.
void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky. If
// stat fails, the zeroed struct gives 0.
mode_t modeOf(const QString& path)
{
    struct stat st { };
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// Hidden entries are included because the temporary files start with a dot and would otherwise go
// unseen. Folders are left out, and the order by name lets the list be compared directly.
QStringList entriesOf(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

TEST(AtomicFile, ReplacesContentAndKeepsMode)
{
    QTemporaryDir dir;
    for (const mode_t mode : { mode_t(0600), mode_t(0640), mode_t(0755) }) {
        SCOPED_TRACE(mode);
        const QString path = dir.filePath(QStringLiteral("season.vls"));
        QFile::remove(path);
        // Longer than the new content, so that writing over it without cutting the file would
        // leave a visible tail.
        writeRaw(path, "old content that is longer");
        // The mode is set by chmod because the umask would take bits away from a mode given at
        // creation.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);

        harnix::writeFileAtomically(path, "new");

        EXPECT_EQ(contentOf(path), QByteArray("new"));
        EXPECT_EQ(modeOf(path), mode);
        EXPECT_EQ(entriesOf(dir.path()), QStringList { QStringLiteral("season.vls") });
    }
}

TEST(AtomicFile, CreatesAMissingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.lda"));
    harnix::writeFileAtomically(path, QByteArray("[Track 1]\r\n"));
    EXPECT_EQ(contentOf(path), QByteArray("[Track 1]\r\n"));
}

TEST(AtomicFile, FollowsASymbolicLinkToItsTarget)
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real.lda"));
    const QString link = dir.filePath(QStringLiteral("link.lda"));
    writeRaw(real, "old");
    ::chmod(QFile::encodeName(real).constData(), 0600);
    ASSERT_TRUE(QFile::link(real, link));

    harnix::writeFileAtomically(link, "new");

    // Renaming a new file onto the link's own path would turn the link into a normal file and
    // leave real.lda with its old content.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contentOf(real), QByteArray("new"));
    EXPECT_EQ(modeOf(real), mode_t(0600));
}

TEST(AtomicFile, RefusalsLeaveEverythingAsItWas)
{
    QTemporaryDir dir;
    const QString readOnly = dir.filePath(QStringLiteral("readonly.vls"));
    writeRaw(readOnly, "keep me");
    ::chmod(QFile::encodeName(readOnly).constData(), 0444);
    const QString folder = dir.filePath(QStringLiteral("folder"));
    QDir().mkpath(folder);

    struct Case {
        QString path;
        int error;
    };
    const std::vector<Case> cases = {
        { readOnly, 70 }, // read-only holds also for root, who could replace it by rename
        { folder, 75 },
        { dir.filePath(QStringLiteral("missing/x.vls")), 76 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(errorOf([&] { harnix::writeFileAtomically(c.path, "new"); }), c.error);
    }
    EXPECT_EQ(contentOf(readOnly), QByteArray("keep me"));
    // The folder made above does not show here, since entriesOf lists files only. A second name
    // would be a temporary file left by one of the refusals.
    EXPECT_EQ(entriesOf(dir.path()), QStringList { QStringLiteral("readonly.vls") });
}

TEST(AtomicFile, MessageNamesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/season.vls"));
    try {
        harnix::writeFileAtomically(path, "x");
        FAIL() << "no error";
    } catch (const harnix::RuntimeError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("season.vls"))) << e.description().toStdString();
    }
}

// A device that fills up midway: the write fails, whatever part of it was taken.
TEST(AtomicFile, AFailingDeviceFailsTheWrite)
{
    // The text has ten bytes: the device takes none of them, a part, or all but the last.
    for (const qint64 good : { qint64(0), qint64(3), qint64(9) }) {
        SCOPED_TRACE(good);
        QByteArray bytes;
        FailingDevice device(&bytes, good);
        ASSERT_TRUE(device.open(QIODevice::WriteOnly));
        EXPECT_EQ(errorOf([&] { harnix::writeAllOrThrow(device, "ten bytes!", QStringLiteral("x")); }), 75);
    }
}

// A buffered write fits in Qt's buffer and reports success; the disk is full only at the flush.
TEST(AtomicFile, FullDeviceFailsAtTheFlush)
{
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly))
        GTEST_SKIP() << "/dev/full is not available";
    // The same function gives 75 for the failing device above and 61 here, so the cause reported
    // by the device decides the number.
    EXPECT_EQ(errorOf([&] { harnix::writeAllOrThrow(full, "small", QStringLiteral("/dev/full")); }), 61);
}

TEST(AtomicFile, FullFileSystemKeepsTheOldFile)
{
    FullFileSystem disk;
    if (!disk.available())
        GTEST_SKIP() << disk.skipReason().toStdString();
    const QString path = disk.path() + QStringLiteral("/season.vls");
    const QByteArray old(3777, 's');
    writeRaw(path, old);
    disk.fill();

    // One update is small enough to sit in a write buffer, the other is far larger, so the full
    // disk is met at different moments of the write.
    for (const QByteArray& update : { QByteArray("small"), QByteArray(200000, 'b') }) {
        SCOPED_TRACE(update.size());
        EXPECT_EQ(errorOf([&] { harnix::writeFileAtomically(path, update); }), 61);
        EXPECT_EQ(contentOf(path), old);
        // The filler comes from disk.fill(). With the dot sorting before the letters it stands
        // first, and a remaining temporary file would make a third entry.
        EXPECT_EQ(entriesOf(disk.path()), (QStringList { QStringLiteral(".filler"), QStringLiteral("season.vls") }));
    }
    // With room again the same path can be written, so the failed attempts left nothing behind
    // that blocks a later one.
    disk.drain();
    harnix::writeFileAtomically(path, "after");
    EXPECT_EQ(contentOf(path), QByteArray("after"));
}

TEST(AtomicFile, TempFileNamesAreRecognised)
{
    struct Case {
        const char* name;
        bool ours;
    };
    // The two accepted names have a leading dot and six characters between the dash and .tmp. The
    // fourth name has only five there and is refused.
    const Case cases[] = {
        { ".season.vls.velmora-0a1b2c.tmp", true },
        { ".f1ct01.dat.velmora-ffffff.tmp", true },
        { "season.vls.velmora-0a1b2c.tmp", false }, // not hidden: a user's file
        { ".season.vls.velmora-0a1b2.tmp", false },
        { "velmora-1.tmp", false },
        { "season.vls", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(harnix::isOurTempFile(QString::fromLatin1(c.name)), c.ours);
    }
}

TEST(AtomicFile, StaleTempFilesAreRemovedFreshOnesKept)
{
    QTemporaryDir dir;
    const QString stale = dir.filePath(QStringLiteral(".a.vls.velmora-000001.tmp"));
    const QString fresh = dir.filePath(QStringLiteral(".b.vls.velmora-000002.tmp"));
    const QString users = dir.filePath(QStringLiteral("notes.tmp"));
    for (const QString& p : { stale, fresh, users })
        writeRaw(p, "x");
    QFile old(stale);
    // setFileTime works only on an open file. ReadWrite is used because it does not empty the
    // file.
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    old.close();

    // Stale and fresh have names of the same form, so only the hour set back above tells them
    // apart.
    harnix::removeStaleTempFiles(dir.path());

    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(fresh));
    EXPECT_TRUE(QFile::exists(users));
}

} // namespace

} // namespace velmora::test
