/*
 * Pins the layout of a car setup file, 32 leading bytes followed by the 48-byte record, and the
 * error numbers raised for files that do not fit it. The tests build bytes with the fixtures,
 * write them into a temporary directory and read them back through the setup functions. Work files
 * share that 80-byte shape, whether they are written from a record or cut straight out of a track
 * file. Failures are compared by number: 62 for too few bytes, 53 for a file that is not there.
 */
#include "setup/setup_file.h"

#include "harnix/runtime_error.h"
#include "setup/track_setup_area.h"

#include "support/file_fixtures.h"
#include "support/qt_gtest_printers.h"
#include "support/setup_file_fixture.h"
#include "support/track_file_fixture.h"

#include <QFile>
#include <QTemporaryDir>

#include "support/error_of.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmora::test {

namespace {

TEST(SetupFileBytes, TheRecordLiesAtOffset32)
{
    const setup::CarSetup s = patternSetup(30);
    EXPECT_EQ(setup::setupFromFileBytes(setupFileBytes(s)), s);
    EXPECT_EQ(setup::setupFromFileBytes(setupFileBytes(s).left(80)), s);
    EXPECT_EQ(setup::setupFromFileBytes(setupFileBytes(s) + QByteArray(500, 'x')), s);
    // 79 is one byte short of 32 + 48, so even a record missing only its last byte is refused
    // rather than padded.
    for (qsizetype size : { qsizetype(0), qsizetype(32), qsizetype(79) }) {
        SCOPED_TRACE(size);
        EXPECT_EQ(errorOf([&] { setup::setupFromFileBytes(setupFileBytes(s).left(size)); }), 62);
    }
}

TEST(SetupFileOnDisk, ReadsTheRecordOrReportsWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("monaco.cs1"));
    writeFileBytes(path, setupFileBytes(patternSetup(4)));
    EXPECT_EQ(setup::readSetupFile(path), patternSetup(4));
    writeFileBytes(path, setupFileBytes(patternSetup(4)).left(79));
    EXPECT_EQ(errorOf([&] { setup::readSetupFile(path); }), 62);
    EXPECT_EQ(errorOf([&] { setup::readSetupFile(dir.filePath(QStringLiteral("none.cs"))); }), 53);
}

TEST(SetupWorkFile, HoldsHeaderAndRecordAndReplacesAnOlderFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tmpsetup.Qtm"));
    // The older file is longer than the new one: a write that did not truncate would leave 300
    // bytes instead of 80.
    writeFileBytes(path, QByteArray(300, 'o'));
    writeSetupWorkFile(path, setup::editorNewSetup());
    const QByteArray bytes = readFileBytes(path);
    EXPECT_EQ(bytes.size(), 80);
    EXPECT_EQ(bytes.left(5), QByteArray("\xBE\xA1\x3D\x85\x03", 5));
    EXPECT_EQ(setup::readSetupFile(path), setup::editorNewSetup());

    // Only a failure as such is required here, so any number other than 0 passes.
    EXPECT_NE(errorOf([&] {
        writeSetupWorkFile(dir.filePath(QStringLiteral("no/such/dir/x.Qtm")), setup::editorNewSetup());
    }),
        0);
}

TEST(SetupWorkFile, CarriesEveryByteOfTheRecord)
{
    // Zeroing bytes 8 and 10-15 is the editor's rule; the work file takes the record as given.
    setup::CarSetup unshownOnly;
    for (int i : { 8, 10, 11, 12, 13, 14, 15 })
        unshownOnly.setByteAt(i, static_cast<quint8>(0xA0 + i));
    setup::CarSetup allSet;
    for (int i = 0; i < setup::CarSetup::Size; ++i)
        allSet.setByteAt(i, 0xFF);
    const struct {
        const char* name;
        setup::CarSetup setup;
    } cases[] = {
        { "only bytes 8 and 10-15", unshownOnly },
        { "every byte 255", allSet },
        { "pattern", patternSetup(90) },
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tmpsetup.Rtm"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeSetupWorkFile(path, c.setup);
        // The raw bytes are compared as well as the parsed record, since a reader and a writer
        // that both dropped a byte would still agree with each other.
        EXPECT_EQ(readFileBytes(path).mid(32), c.setup.toBytes());
        EXPECT_EQ(setup::readSetupFile(path), c.setup);
    }
}

TEST(SetupWorkFile, TrackRecordsAreCopiedWithTheirLeadingBytes)
{
    QTemporaryDir dir;
    const QString track = dir.filePath(QStringLiteral("track.dat"));
    const QByteArray trackBytes = trackFileBytes(kTrackFixtureSize, TrackSetups { patternSetup(5), patternSetup(60) });
    writeFileBytes(track, trackBytes);
    // The copy starts 32 bytes before the record, 4000 - 32 = 3968 and 4048 - 32 = 4016. The
    // leading bytes of the race work file are therefore the tail of the qual record.
    const struct {
        game::RecordKind kind;
        const char* workName;
        qint64 from;
    } cases[] = { { game::RecordKind::Qual, "impQSet.tmp", 3968 }, { game::RecordKind::Race, "impRSet.tmp", 4016 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.workName);
        const QString work = dir.filePath(QString::fromLatin1(c.workName));
        setup::copyTrackRecordToWorkFile(track, c.kind, work);
        EXPECT_EQ(readFileBytes(work), trackBytes.mid(c.from, 80));
        EXPECT_EQ(setup::readSetupFile(work), setup::readTrackSetup(track, c.kind));
    }
    EXPECT_EQ(readFileBytes(track), trackBytes);
}

TEST(SetupWorkFile, AShortTrackGivesNoWorkFile)
{
    QTemporaryDir dir;
    const QString track = dir.filePath(QStringLiteral("short.dat"));
    // 4096 bytes end exactly where the race record ends, 4048 + 48, yet the track still counts as
    // too short.
    writeFileBytes(track, trackFileBytes(4096));
    const QString work = dir.filePath(QStringLiteral("impRSet.tmp"));
    EXPECT_EQ(errorOf([&] { setup::copyTrackRecordToWorkFile(track, game::RecordKind::Race, work); }), 62);
    // The length is checked before the work file appears, so a refused copy leaves no partial
    // file.
    EXPECT_FALSE(QFile::exists(work));
    EXPECT_EQ(errorOf([&] {
        setup::copyTrackRecordToWorkFile(dir.filePath(QStringLiteral("gone.dat")), game::RecordKind::Qual, work);
    }),
        53);
}

} // namespace

} // namespace velmora::test
