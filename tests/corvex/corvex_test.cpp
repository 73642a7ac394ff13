/*
 * Tests the checksum at the end of track files and the cipher of jam files, first on bytes in
 * memory and then through the game functions that work on real files. The in-memory helpers supply
 * the expected contents for the file tests, so the known vectors are what anchors the checksum
 * results. Failures surface in three ways: WriteChecksum shows a message for a bad file, checkSum
 * returns 0, and a missing library is thrown as a RuntimeError. Each failure test also checks that
 * the file kept its bytes.
 */
#include "corvex/gp2_checksum.h"
#include "corvex/jam_cipher.h"
#include "game/corvex_library.h"
#include "game/write_checksum.h"

#include "support/broken_volume.h"
#include "support/file_fixtures.h"
#include "support/recording_messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>

namespace velmora::test {

namespace {

// Gives the permission bits including setuid, setgid and sticky, or 0 when stat fails. It follows
// links, so a link yields the mode of its target.
unsigned modeOf(const QString& path)
{
    struct stat info { };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The last four bytes are room for the checksum and do not count towards it. They are filled with
// 0x55 rather than zero, so a checksum that wrongly took them in would miss the known vectors.
QByteArray withTail(const QByteArray& payload)
{
    return withGp2Checksum(payload + QByteArray(4, '\x55'));
}

TEST(Gp2Checksum, KnownVectors)
{
    struct Case {
        QByteArray payload;
        QByteArray tail;
    };
    const Case cases[] = {
        { QByteArray(), QByteArray("\x00\x00\x00\x00", 4) },
        { QByteArray("\x01\x02\x03", 3), QByteArray("\x06\x00\x53\x00", 4) },
        { QByteArray("\x04\x00\x00\x00\x00\x00", 6), QByteArray("\x04\x00\x02\x00", 4) },
        { QByteArray(6, '\xFF'), QByteArray("\xFA\x05\x48\xB7", 4) },
    };
    // The first two tail bytes agree with the sum of the payload, low byte first: 1 + 2 + 3 gives
    // 06 00, and six times FF gives 0x05FA, stored as FA 05.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload.toHex().toStdString());
        EXPECT_EQ(withTail(c.payload).right(4).toHex(), c.tail.toHex());
    }
}

TEST(JamCipher, TwiceRestoresTheBytesAndTrailingBytesUseOnlyTheFirst)
{
    QByteArray data("abcdefghij", 10);
    // The cipher works in place, so each pass runs on a copy and the earlier stage stays available
    // for comparison.
    QByteArray once = data;
    corvex::applyJamCipher(reinterpret_cast<unsigned char*>(once.data()), static_cast<size_t>(once.size()));
    EXPECT_NE(once, data);
    EXPECT_EQ(once.at(9), data.at(9)); // only the first of the two trailing bytes is enciphered
    QByteArray twice = once;
    corvex::applyJamCipher(reinterpret_cast<unsigned char*>(twice.data()), static_cast<size_t>(twice.size()));
    EXPECT_EQ(twice, data);
}

// The program directory stands ready before a test calls into the library, and each test gets its
// own temporary folder and its own list of shown messages.
class CorvexFile : public ::testing::Test {
protected:
    TestProgramDir programDir;
    QTemporaryDir dir;
    RecordingMessages messages;
};

TEST_F(CorvexFile, WriteChecksumStoresTheChecksumAndTouchesNothingElse)
{
    const QString path = dir.filePath(QStringLiteral("f1ct01.dat"));
    const QByteArray body("GP2 track body bytes", 20);
    writeFileBytes(path, body + QByteArray(4, '\0'));
    game::WriteChecksum(path, messages);
    EXPECT_TRUE(messages.shown.isEmpty());
    // Comparing the whole file covers the body and the length as well as the four new bytes.
    EXPECT_EQ(readFileBytes(path), withTail(body));
}

TEST_F(CorvexFile, AFileTooShortForAChecksumIsReportedAndLeftAlone)
{
    const QString path = dir.filePath(QStringLiteral("tiny.dat"));
    // Three bytes are one short of the four that the checksum itself takes up.
    writeFileBytes(path, QByteArray("\x01\x02\x03", 3));
    game::WriteChecksum(path, messages);
    ASSERT_EQ(messages.shown.size(), 1);
    // The message, then the cause.
    EXPECT_TRUE(messages.shown.first().text.startsWith(
        QStringLiteral("Error when writing checksum to file ") + path + QStringLiteral(". ")))
        << messages.shown.first().text.toStdString();
    EXPECT_TRUE(messages.shown.first().text.contains(QStringLiteral("too short to hold a checksum")));
    EXPECT_EQ(messages.shown.first().icon, harnix::Messages::Icon::Critical);
    EXPECT_EQ(messages.shown.first().title, QStringLiteral("Gp2 Velmora"));
    EXPECT_EQ(readFileBytes(path), QByteArray("\x01\x02\x03", 3));

    // A missing file is reported the same way, as a second message rather than an exception.
    game::WriteChecksum(dir.filePath(QStringLiteral("missing.dat")), messages);
    EXPECT_EQ(messages.shown.size(), 2);
}

// A folder opens for reading on Linux; its "size" once reached the checksum library's allocation.
TEST_F(CorvexFile, AFolderIsReportedNotRead)
{
    const QString folder = dir.filePath(QStringLiteral("Circuits"));
    ASSERT_TRUE(QDir().mkpath(folder));
    game::WriteChecksum(folder, messages);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first().icon, harnix::Messages::Icon::Critical);
    // convertFile takes no message sink, so the only thing to check is that no .jad appears beside
    // the folder.
    game::corvex_library::convertFile(folder);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Circuits.jad"))));
}

TEST_F(CorvexFile, ConvertFileWritesTheDecipheredJadBesideTheJam)
{
    const QString jam = dir.filePath(QStringLiteral("wall.jam"));
    QByteArray plain("texture data 123", 16);
    QByteArray enciphered = plain;
    // Applying the cipher twice restores the bytes, so the same call that deciphers also makes the
    // enciphered input.
    corvex::applyJamCipher(reinterpret_cast<unsigned char*>(enciphered.data()), static_cast<size_t>(enciphered.size()));
    writeFileBytes(jam, enciphered);
    game::corvex_library::convertFile(jam);
    EXPECT_EQ(readFileBytes(dir.filePath(QStringLiteral("wall.jad"))), plain);
    EXPECT_EQ(readFileBytes(jam), enciphered);
}

TEST_F(CorvexFile, CheckSumReplacesTheFileWholeKeepingItsModeAndLinks)
{
    const QString path = dir.filePath(QStringLiteral("f1ct02.dat"));
    const QByteArray body("another track body", 18);
    writeFileBytes(path, body + QByteArray(4, '\0'));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    const QString link = dir.filePath(QStringLiteral("link.dat"));
    ASSERT_TRUE(QFile::link(path, link));

    // The call goes through the link, so the new contents have to reach the file behind it while
    // the link itself stays a link. A result other than 0 means success.
    EXPECT_NE(game::corvex_library::checkSum(link), 0);
    EXPECT_EQ(readFileBytes(path), withTail(body));
    EXPECT_EQ(modeOf(path), 0640u);
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), path);
    // The listing is exact and includes hidden entries, so a temporary file left behind would fail
    // the test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList { QStringLiteral("f1ct02.dat"), QStringLiteral("link.dat") }));

    // The owner's write bit is honoured even where the folder would allow the rename.
    writeFileBytes(path, body + QByteArray(4, '\0'));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    EXPECT_EQ(game::corvex_library::checkSum(path), 0);
    EXPECT_EQ(readFileBytes(path), body + QByteArray(4, '\0'));
}

TEST_F(CorvexFile, CheckSumOnAVolumeThatRefusesTheWriteReturnsZeroAndLeavesTheFileWhole)
{
    struct Cause {
        VolumeFault fault;
        int error; // what errno says after the 0
    };
    const Cause causes[] = { { VolumeFault::Full, ENOSPC }, { VolumeFault::ReadOnly, EROFS } };
    for (const Cause& c : causes) {
        SCOPED_TRACE(c.error);
        const QByteArray original = QByteArray(6000, 'g') + QByteArray(4, '\0');
        // The file is put on the volume while it still works; the fault is switched on only
        // afterwards.
        BrokenVolume volume(QStringLiteral("f1ct03.dat"), original);
        if (!volume.available())
            GTEST_SKIP() << volume.skipReason().toStdString();
        ASSERT_TRUE(volume.breakWith(c.fault));
        // Cleared first, so that the value checked below cannot be left over from an earlier call.
        errno = 0;
        EXPECT_EQ(game::corvex_library::checkSum(volume.file()), 0);
        EXPECT_EQ(errno, c.error);
        EXPECT_EQ(readFileBytes(volume.file()), original);
        // Nothing half-written may remain beside the original after the refused write.
        EXPECT_EQ(volume.entries(), QStringList { QStringLiteral("f1ct03.dat") });
    }
}

// Does not use the CorvexFile fixture, whose program directory would provide the library. A
// missing library concerns the installation and not one file, so it reaches the caller as an
// exception and no message is shown.
TEST(CorvexMissing, AMissingLibraryIsARuntimeErrorForTheCaller)
{
    TestProgramDir withoutCorvex(false);
    RecordingMessages messages;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.dat"));
    writeFileBytes(path, QByteArray(8, '\0'));
    try {
        game::WriteChecksum(path, messages);
        // Fails the test when WriteChecksum returns normally instead of throwing.
        FAIL() << "expected RuntimeError";
    } catch (const harnix::RuntimeError& e) {
        EXPECT_EQ(e.number(), 53);
        EXPECT_TRUE(e.description().contains(QStringLiteral("Corvex")));
    }
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(readFileBytes(path), QByteArray(8, '\0'));
}

} // namespace

} // namespace velmora::test
