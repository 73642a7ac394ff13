/*
 * Checks the two-line text made from the last four bytes of a file. The cases rewrite one
 * temporary file with the same body and a new tail, and a second test covers files that cannot
 * give four bytes.
 */
#include "track/checksum_view.h"

#include "harnix/runtime_error.h"
#include "support/file_fixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// Each word is stored low byte first, so 34 12 shows as 1234, while the brackets keep file order:
// 0A 80 gives 800A (A 80).
TEST(ChecksumView, ShowsBothWordsInUpperCaseHexWithoutLeadingZeros)
{
    struct Case {
        QByteArray tail;
        const char* expected;
    };
    const Case cases[] = {
        { QByteArray("\x34\x12\xCD\xAB", 4), "Checksum1=1234 (34 12)\nChecksum2=ABCD (CD AB)" },
        { QByteArray("\x05\x00\x00\x00", 4), "Checksum1=5 (5 0)\nChecksum2=0 (0 0)" },
        { QByteArray("\xFF\xFF\x0A\x80", 4), "Checksum1=FFFF (FF FF)\nChecksum2=800A (A 80)" },
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("track.dat"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        writeFileBytes(path, QByteArray("body") + c.tail);
        EXPECT_EQ(track::checksumViewText(path), QString::fromLatin1(c.expected));
    }
}

TEST(ChecksumView, MissingOrShortFilesAreErrors)
{
    QTemporaryDir dir;
    EXPECT_THROW(track::checksumViewText(dir.filePath(QStringLiteral("none.dat"))), harnix::RuntimeError);
    const QString shortFile = dir.filePath(QStringLiteral("short.dat"));
    // Three bytes are one fewer than the two words need.
    writeFileBytes(shortFile, QByteArray("abc"));
    EXPECT_THROW(track::checksumViewText(shortFile), harnix::RuntimeError);
}

} // namespace

} // namespace velmora::test
