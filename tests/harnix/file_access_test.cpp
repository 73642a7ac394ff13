/*
 * Checks that readWholeFile returns the stored bytes unchanged and turns each failure into a
 * RuntimeError with the number of its cause. Files are written through the fixture helper, read
 * back and compared. Whatever cannot be found gives 53; what is there but cannot be read gives 75.
 */
#include "harnix/file_access.h"

#include "harnix/runtime_error.h"

#include "support/error_of.h"
#include "support/file_fixtures.h"
#include "support/qt_gtest_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

TEST(ReadWholeFile, GivesEveryByteAsStored)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The values run through 0 to 250 and repeat every 251 bytes, a length that divides no power
    // of two. A block of such a size that was lost, doubled or swapped would therefore show. For
    // example, byte 36 is 252 % 251 = 1.
    QByteArray large(200'000, '\0');
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 7 % 251);
    // The names serve as file names too. The case with zero bytes gives its length, 4, because its
    // first byte would otherwise end the literal.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        { "empty", QByteArray() },
        { "line ends kept", QByteArray("a\r\nb\nc\r") },
        { "zero and high bytes", QByteArray("\0\xff\x80\0", 4) },
        { "larger than one read", large },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeFileBytes(path, c.bytes);
        EXPECT_EQ(harnix::readWholeFile(path), c.bytes);
    }
}

TEST(ReadWholeFile, AReadOnlyFileIsRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.ini"));
    writeFileBytes(path, "[Track 1]\r\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    // Makes sure the file really counts as read-only; without that the read below would prove
    // nothing.
    ASSERT_TRUE(harnix::isReadOnlyFile(path));
    EXPECT_EQ(harnix::readWholeFile(path), QByteArray("[Track 1]\r\n"));
}

TEST(ReadWholeFile, FailuresAreTheRuntimeErrorsOfTheirCause)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // A missing folder gives 53 just as a missing file does, whereas writeFileAtomically reports
    // 76 for it.
    const struct {
        const char* name;
        QString path;
        int error;
    } cases[] = {
        { "missing file", dir.filePath(QStringLiteral("gone.dat")), 53 },
        { "missing folder", dir.filePath(QStringLiteral("gone/gone.dat")), 53 },
        { "no name", QString(), 53 },
        { "a folder is no file to read", dir.filePath(QStringLiteral("folder")), 75 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] { harnix::readWholeFile(c.path); }), c.error);
    }
    // Nothing is created on the way.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("gone.dat"))));
}

TEST(ReadWholeFile, AFailedReadIsPathFileAccess)
{
    // The process's own memory from address 0: it opens, and the first read fails (EIO).
    const QString unreadable = QStringLiteral("/proc/self/mem");
    if (!QFileInfo::exists(unreadable))
        GTEST_SKIP() << "no /proc on this system";
    // A failed read must throw; returning the bytes so far would look like a short or empty file.
    EXPECT_EQ(errorOf([&] { harnix::readWholeFile(unreadable); }), 75);
}

} // namespace

} // namespace velmora::test
