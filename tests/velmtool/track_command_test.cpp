/*
 * Runs "track info" and "track set-info" of velmtool on track files written to a temporary folder,
 * and checks the exit code, the output and the bytes left on disk. A test builds its track with
 * trackWithHead(), saves it as track.dat, runs the tool through velmtool() and reads the file
 * back. Code 2 stands for wrong arguments, code 1 for a file or value the tool cannot handle. The
 * whole-file comparisons carry the main rule: a refused set-info leaves the track as it was, and
 * an accepted one saves a matching checksum with the new block.
 */
#include "support/velmtool_run.h"

#include "support/file_fixtures.h"
#include "support/info_block_fixture.h"
#include "support/qt_gtest_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// The values cover the edge cases of the output: Desc holds a line break, an empty item follows
// LapRecord, and LapRecordQualify holds "None Entered", which info prints as an empty value.
const QByteArray kBlock = "#GP2INFO|Name|Ring|Country|Testland|Author|Me|Year|1999|Event|GP|Desc|one\r\ntwo|Laps|60"
                          "|Slot|3|Tyre|20000|LengthMeters|4500|LapRecord|1:24.145||LapRecordQualify|None Entered|";

class TrackCommandTest : public ::testing::Test {
protected:
    // Writes to the same track.dat on each call, so a later track replaces the earlier one, also
    // for a path returned before.
    QString track(const QByteArray& bytes)
    {
        QString path = dir.filePath(QStringLiteral("track.dat"));
        writeFileBytes(path, bytes);
        return path;
    }

    TestProgramDir programDir;
    QTemporaryDir dir;
};

TEST_F(TrackCommandTest, InfoPrintsTheTwelveFieldsAsTextOrJson)
{
    const QString path = track(trackWithHead(kBlock));
    const ToolRun text = velmtool({ QStringLiteral("track"), QStringLiteral("info"), path });
    EXPECT_EQ(text.code, 0) << text.err.toStdString();
    // The text form keeps one field to a line, so the CR LF inside Desc comes out as the two
    // characters backslash and n.
    EXPECT_EQ(text.out,
        "Name: Ring\nCountry: Testland\nAuthor: Me\nYear: 1999\nEvent: GP\nDesc: one\\ntwo\nLaps: 60\nSlot: 3\n"
        "Tyre: 20000\nLengthMeters: 4500\nLapRecord: 1:24.145\nLapRecordQualify: \n");

    const ToolRun json = velmtool({ QStringLiteral("track"), QStringLiteral("info"), path, QStringLiteral("--json") });
    EXPECT_EQ(json.code, 0);
    // JSON can escape the CR LF, so here both characters are kept. Numbers such as Laps stay
    // strings.
    EXPECT_EQ(json.out,
        "{\"Name\":\"Ring\",\"Country\":\"Testland\",\"Author\":\"Me\",\"Year\":\"1999\",\"Event\":\"GP\","
        "\"Desc\":\"one\\r\\ntwo\",\"Laps\":\"60\",\"Slot\":\"3\",\"Tyre\":\"20000\",\"LengthMeters\":\"4500\","
        "\"LapRecord\":\"1:24.145\",\"LapRecordQualify\":\"\"}\n");
}

TEST_F(TrackCommandTest, InfoFailsForFilesThatAreNoTracks)
{
    struct Case {
        const char* what;
        QByteArray file;
        const char* message;
    };
    // The damaged block begins with the right mark but its last value is never closed, so it gets
    // a message of its own instead of the general one.
    const Case cases[] = {
        { "no block, no stock size, no jam", trackWithHead("plain bytes"), "not a GP2 track file" },
        { "too short", QByteArray(100, 'x'), "not a GP2 track file" },
        { "damaged block", trackWithHead("#GP2INFO|Name|open"), "has no closing |" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun run = velmtool({ QStringLiteral("track"), QStringLiteral("info"), track(c.file) });
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // A path that does not exist is a failure with the file, code 1. Leaving the path out, as in
    // the next check, is wrong use, code 2.
    EXPECT_EQ(
        velmtool({ QStringLiteral("track"), QStringLiteral("info"), dir.filePath(QStringLiteral("none.dat")) }).code,
        1);
    EXPECT_EQ(velmtool({ QStringLiteral("track"), QStringLiteral("info") }).code, 2);
}

TEST_F(TrackCommandTest, SetInfoReplacesTheGivenFieldsAndRenewsTheChecksum)
{
    const QByteArray original = trackWithHead(kBlock);
    const QString path = track(original);
    // One field gets a new value, one that read as empty is filled, and "Desc=" clears one. The
    // other nine must keep their values.
    const ToolRun run = velmtool({ QStringLiteral("track"), QStringLiteral("set-info"), path,
        QStringLiteral("Name=New Ring"), QStringLiteral("LapRecordQualify=1:20.000"), QStringLiteral("Desc=") });
    EXPECT_EQ(run.code, 0) << run.err.toStdString();

    const QByteArray saved = readFileBytes(path);
    ASSERT_EQ(saved.size(), original.size());
    // Renewing a checksum that is already right changes nothing, so equality proves the saved one.
    EXPECT_EQ(withGp2Checksum(saved), saved);
    // Compares from byte 3800 up to the last four bytes, which hold the checksum: size - 3800 - 4
    // = size - 3804 bytes. This stretch of the track must not change.
    EXPECT_EQ(saved.mid(3800, saved.size() - 3804), original.mid(3800, original.size() - 3804));
    const ToolRun info = velmtool({ QStringLiteral("track"), QStringLiteral("info"), path });
    EXPECT_EQ(info.out,
        "Name: New Ring\nCountry: Testland\nAuthor: Me\nYear: 1999\nEvent: GP\nDesc: \nLaps: 60\nSlot: 3\n"
        "Tyre: 20000\nLengthMeters: 4500\nLapRecord: 1:24.145\nLapRecordQualify: 1:20.000\n");
}

TEST_F(TrackCommandTest, SetInfoRefusesWithoutTouchingTheFile)
{
    struct Case {
        const char* what;
        QStringList assignments;
        int code;
    };
    // Code 2 goes with assignments that are malformed, missing or name no known key. Code 1 goes
    // with a good key whose value the block cannot take: the bar separates its items, and 3800
    // characters are too many.
    const Case cases[] = {
        { "unknown key", { QStringLiteral("Tire=20000") }, 2 },
        { "keys are case-sensitive", { QStringLiteral("name=x") }, 2 },
        { "no equals sign", { QStringLiteral("Name") }, 2 },
        { "no assignment", {}, 2 },
        { "a bar in a value", { QStringLiteral("Name=a|b") }, 1 },
        { "too long", { QStringLiteral("Desc=") + QString(3800, QLatin1Char('x')) }, 1 },
    };
    const QByteArray original = trackWithHead(kBlock);
    const QString path = track(original);
    // The track is written once, before the loop: as no case may change it, each starts from the
    // same bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun run
            = velmtool(QStringList { QStringLiteral("track"), QStringLiteral("set-info"), path } + c.assignments);
        EXPECT_EQ(run.code, c.code) << run.err.toStdString();
        EXPECT_EQ(readFileBytes(path), original);
    }
    // This overwrites track.dat. The file now has no info block, and set-info must refuse it
    // rather than add one.
    const QString plain = track(trackWithHead("plain bytes"));
    const QByteArray plainBytes = readFileBytes(plain);
    const ToolRun run
        = velmtool({ QStringLiteral("track"), QStringLiteral("set-info"), plain, QStringLiteral("Name=x") });
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QLatin1String("not a GP2 track file")));
    EXPECT_EQ(readFileBytes(plain), plainBytes);
}

TEST(TrackCommand, SetInfoFailsWhenTheChecksumCannotBeRenewed)
{
    // The program folder is set up without Corvex, so the command fails although its arguments and
    // the block are good.
    const TestProgramDir noCorvex(false);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("track.dat"));
    writeFileBytes(path, trackWithHead(kBlock));
    const ToolRun run
        = velmtool({ QStringLiteral("track"), QStringLiteral("set-info"), path, QStringLiteral("Name=X") });
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QLatin1String("Corvex"))) << run.err.toStdString();
    // The block and its checksum reach the track together or not at all: it is as it was.
    EXPECT_EQ(readFileBytes(path), trackWithHead(kBlock));
    // Hidden files are listed too, so a temporary file left beside the track would fail the test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("track.dat") });
}

// The new block and its checksum replace the track in one rename: the file is whole and its
// checksum matches its bytes; its permissions stay.
TEST(TrackCommand, SetInfoReplacesTheTrackWithBlockAndChecksumTogether)
{
    const TestProgramDir program;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("track.dat"));
    writeFileBytes(path, trackWithHead(kBlock));
    // Rights for the owner alone, so that a replacement file created with wider default rights
    // would show below.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const ToolRun run
        = velmtool({ QStringLiteral("track"), QStringLiteral("set-info"), path, QStringLiteral("Name=X") });
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QByteArray bytes = readFileBytes(path);
    EXPECT_TRUE(bytes.startsWith("#GP2INFO|Name|X|"));
    EXPECT_EQ(withGp2Checksum(bytes), bytes);
    // ReadGroup is in the mask to catch a right gained in the replacement. The flags Qt reports
    // for the current user are left out of the comparison.
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("track.dat") });
}

} // namespace

} // namespace velmora::test
