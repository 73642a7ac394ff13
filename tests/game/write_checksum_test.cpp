/*
 * Checks that writing a game file either succeeds completely or leaves the old file as it was. The
 * checksum functions and StagedFile are first used in an ordinary temporary directory, then on
 * volumes that are made to fail in several ways. Inode numbers show whether a file was replaced,
 * and directory listings show whether a temporary file was left behind. Failures arrive as a
 * RuntimeError carrying an error number and the path, except from WriteChecksum, which shows a
 * message instead.
 */
#include "game/staged_file.h"
#include "game/write_checksum.h"

#include "support/broken_volume.h"
#include "support/error_of.h"
#include "support/file_fixtures.h"
#include "support/recording_messages.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace velmora::test {

namespace {

ino_t inodeOf(const QString& path)
{
    struct stat info { };
    // Writing into a file keeps its inode number, while renaming another file over it brings a new
    // one. A failed stat gives 0, which also counts as different, so the tests read the bytes as
    // well.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

class WriteChecksumTest : public ::testing::Test {
protected:
    TestProgramDir programDir;
    QTemporaryDir dir;
    RecordingMessages messages;
};

TEST_F(WriteChecksumTest, ReplaceWritesNewBytesAndChecksumTogetherOrNothing)
{
    const QString path = dir.filePath(QStringLiteral("f1gstate.sav"));
    // Already carries its matching checksum, so writing it again would change nothing.
    const QByteArray old = withGp2Checksum(QByteArray(300, 'o'));
    writeFileBytes(path, old);
    const ino_t before = inodeOf(path);

    // The same bytes: nothing is replaced.
    EXPECT_FALSE(game::replaceWithChecksum(path, old));
    EXPECT_EQ(inodeOf(path), before);

    QByteArray changed = old;
    // The array still ends in the checksum of the old bytes; the call has to work out a new one
    // for the changed content.
    changed[10] = 'n';
    EXPECT_TRUE(game::replaceWithChecksum(path, changed));
    EXPECT_EQ(readFileBytes(path), withGp2Checksum(changed));
    EXPECT_NE(inodeOf(path), before);

    // Three bytes are too few for a file with a checksum. The refusal names the file and must come
    // before the existing one is touched.
    const harnix::RuntimeError tooShort = caughtError([&] { game::replaceWithChecksum(path, QByteArray("abc")); });
    EXPECT_EQ(tooShort.number(), 62);
    EXPECT_EQ(tooShort.subject(), path);
    EXPECT_EQ(readFileBytes(path), withGp2Checksum(changed));
    // Hidden entries are listed too, so a leftover temporary file whose name starts with a dot
    // would be found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("f1gstate.sav") });

    // A new file is made with its checksum in place, or not at all.
    const QString fresh = dir.filePath(QStringLiteral("new.rec"));
    EXPECT_EQ(errorOf([&] { game::writeWithChecksum(fresh, QByteArray("ab")); }), 62);
    EXPECT_FALSE(QFileInfo::exists(fresh));
    game::writeWithChecksum(fresh, QByteArray(40, 'r'));
    EXPECT_EQ(readFileBytes(fresh), withGp2Checksum(QByteArray(40, 'r')));
}

TEST_F(WriteChecksumTest, AVolumeThatRefusesTheWriteIsReportedWithTheFileAndTheCause)
{
    for (const VolumeFaultCase& c : kVolumeFaults) {
        SCOPED_TRACE(c.name);
        const QByteArray original = QByteArray(5000, 't') + QByteArray(4, '\0');
        // Each fault gets a volume of its own, since the previous one has been broken.
        BrokenVolume volume(QStringLiteral("f1ct01.dat"), original);
        // The skip returns from the test function, so it ends the whole test and not just this
        // fault.
        if (!volume.available())
            GTEST_SKIP() << volume.skipReason().toStdString();
        ASSERT_TRUE(volume.breakWith(c.fault));
        RecordingMessages shown;
        game::WriteChecksum(volume.file(), shown);
        ASSERT_EQ(shown.shown.size(), 1);
        const QString text = shown.shown.first().text;
        // The message is a fixed beginning, the path and a full stop, followed by the text of the
        // system's cause.
        EXPECT_TRUE(text.startsWith(
            QStringLiteral("Error when writing checksum to file ") + volume.file() + QStringLiteral(". ")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(harnix::standardErrorDescription(c.error))) << text.toStdString();
        EXPECT_EQ(readFileBytes(volume.file()), original);
        EXPECT_EQ(volume.entries(), QStringList { QStringLiteral("f1ct01.dat") });

        // The bytes equal those in the file, yet a write is attempted because their checksum does
        // not match; with a matching one the call would return false, as in the test above. Here
        // the failure is thrown, not shown.
        const harnix::RuntimeError error = caughtError([&] { game::replaceWithChecksum(volume.file(), original); });
        EXPECT_EQ(error.number(), c.error) << error.what();
        EXPECT_EQ(error.subject(), volume.file());
    }
}

TEST_F(WriteChecksumTest, AStagedCommitReplacesTheFileWholeOrLeavesIt)
{
    const QByteArray original(4096, 'e');
    // A failed ASSERT only returns from the lambda, not from the test, and needs the lambda to
    // return void.
    const auto stageOneWrite = [](game::StagedFile& staged) {
        staged.openStaged();
        ASSERT_TRUE(staged.seek(100));
        ASSERT_EQ(staged.write("NEW", 3), 3);
    };
    QByteArray expected = original;
    // Three bytes are exchanged for three, so the expected file keeps its 4096 bytes.
    expected.replace(100, 3, "NEW");

    const QString path = dir.filePath(QStringLiteral("gp2.exe"));
    writeFileBytes(path, original);
    const ino_t before = inodeOf(path);
    game::StagedFile staged(path);
    stageOneWrite(staged);
    staged.commit();
    EXPECT_EQ(readFileBytes(path), expected);
    EXPECT_NE(inodeOf(path), before); // replaced, not patched in place
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("gp2.exe") });

    for (const VolumeFaultCase& c : kVolumeFaults) {
        SCOPED_TRACE(c.name);
        BrokenVolume volume(QStringLiteral("gp2.exe"), original);
        if (!volume.available())
            GTEST_SKIP() << volume.skipReason().toStdString();
        // Declared after the volume, so it is destroyed first, while the volume still exists.
        game::StagedFile onVolume(volume.file());
        stageOneWrite(onVolume);
        // The volume breaks only after the staged write has succeeded, which makes commit the step
        // that fails.
        ASSERT_TRUE(volume.breakWith(c.fault));
        const harnix::RuntimeError error = caughtError([&] { onVolume.commit(); });
        EXPECT_EQ(error.number(), c.error) << error.what();
        EXPECT_EQ(error.subject(), volume.file());
        EXPECT_EQ(readFileBytes(volume.file()), original);
        // The staged object is still alive here, so the failed commit itself must have removed the
        // temporary file, not the destructor.
        EXPECT_EQ(volume.entries(), QStringList { QStringLiteral("gp2.exe") });
    }
}

} // namespace

} // namespace velmora::test
