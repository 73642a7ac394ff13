// A command whose write fails says so, naming the user's file and the cause, exits with 1 and
// leaves the file as it was; it never reports what it did not do.
#include "support/velmtool_run.h"

#include "harnix/atomic_file.h"
#include "laptime/rec_file.h"
#include "sample/sample_installation.h"

#include "support/file_fixtures.h"
#include "support/full_file_system.h"
#include "support/qt_gtest_printers.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace velmora::test {

namespace {

// Runs each writing command under two faults, a full disk and a read-only file, and then once more
// with no fault. All the files written lie on the small test disk, while the sources are kept in
// an ordinary temporary folder, so filling the disk hinders only the output.
TEST(SeasonWriteFailures, AFailedWriteIsToldAndLeavesTheFileAsItWas)
{
    FullFileSystem disk;
    // Where such a disk cannot be set up the test is skipped with the reason, and does not count
    // as failed.
    if (!disk.available())
        GTEST_SKIP() << disk.skipReason().toStdString();
    TestProgramDir programDir; // Mall.lda, Org.lda and Corvex
    QTemporaryDir dir;
    sample::SampleInstallationOptions sampleOptions;
    // Season random needs at least 16 tracks to fill its slots; with fewer it would fail for a
    // reason of its own.
    sampleOptions.sampleTracks = 16;
    const QString gp2 = dir.filePath(QStringLiteral("gp2"));
    const sample::SampleInstallation sample = writeSampleInstallation(gp2, sampleOptions);
    const QString tracks = dir.filePath(QStringLiteral("gp2/tracks"));
    const QString rec = dir.filePath(QStringLiteral("laps.rec"));
    writeFileBytes(rec, laptime::recFileHeader() + QByteArray(laptime::kRecBlockSize, '\0'));

    const QString source = dir.filePath(QStringLiteral("source.vls"));
    writeFileBytes(source, "[Track 1]\r\nQDriver=Ann\r\n");

    const QString season = disk.path() + QStringLiteral("/season.vls");
    const QString out = disk.path() + QStringLiteral("/out.rec");
    const QString store = disk.path() + QStringLiteral("/Time.lda");
    const QByteArray seasonBytes("[Track 1]\r\nName=Monza\r\n[Misc]\r\nYear=1999\r\n");
    // A few bytes short of tmpfs's page: a record added on a full disk gets in only part-way.
    const QByteArray storeBytes = QByteArray(4070, 'x') + "\r\n1:00.000;;Race;A;T;Spa\r\n";
    struct Row {
        const char* name;
        QStringList args;
        QString file; // the one the command writes
        QByteArray bytes;
    };
    // Each row pairs a command with the one file it writes and that file's old content. The
    // content has to differ from what the command produces, or the closing check for a change
    // would fail; hence the 0x01 bytes in the old .rec file.
    const Row rows[] = {
        { "rec import", { "rec", "import", rec, season }, season, seasonBytes },
        { "settings import", { "settings", "import", season, "--gp2", gp2 }, season, seasonBytes },
        { "season import", { "season", "import", "--gp2", gp2, season, "--data", "names,laps,times,settings" }, season,
            seasonBytes },
        { "season random", { "season", "random", tracks, season, "--seed", "7" }, season, seasonBytes },
        { "laps add",
            { "laps", "add", store, "--time", "1:11.111", "--kind", "Qual", "--driver", "Ann", "--track", "Monza" },
            store, storeBytes },
        { "laps delete", { "laps", "delete", store, "1" }, store, storeBytes },
        { "rec export", { "rec", "export", source, out, "--gp2", gp2 }, out,
            laptime::recFileHeader() + QByteArray(laptime::kRecBlockSize + 4, '\x01') },
    };
    struct Fault {
        const char* name;
        QRegularExpression cause;
        std::function<void(const QString& file)> begin;
        std::function<void(const QString& file)> end;
    };
    // A fault is a pair of steps around the command. The read-only pattern accepts either of two
    // wordings. That fault needs a case of its own because on POSIX systems renaming a new file
    // over a read-only one needs write access only to the folder.
    const Fault faults[] = {
        { "full disk", QRegularExpression(QStringLiteral("Disk full: ")), [&](const QString&) { disk.fill(); },
            [&](const QString&) { disk.drain(); } },
        { "read-only file", QRegularExpression(QStringLiteral("Permission denied: |is read-only")),
            [](const QString& file) { QFile::setPermissions(file, QFileDevice::ReadOwner); },
            [](const QString& file) {
                // Write access must come back, since the next round writes its starting bytes to
                // this same path.
                QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            } },
    };

    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        for (const Fault& f : faults) {
            SCOPED_TRACE(f.name);
            writeFileBytes(r.file, r.bytes);
            f.begin(r.file);
            const ToolRun run = velmtool(r.args);
            // The fault is lifted before anything is checked, so that the next round can write its
            // file even if an expectation here fails.
            f.end(r.file);
            EXPECT_EQ(run.code, 1);
            EXPECT_TRUE(run.err.contains(f.cause)) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(QDir::toNativeSeparators(r.file))) << run.err.toStdString();
            // Nothing may appear on standard output, where a command would report the work as
            // done.
            EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
            EXPECT_EQ(readFileBytes(r.file), r.bytes);
            // A half-written temporary file must be cleared away as well, or it would go on taking
            // up room on the disk.
            EXPECT_EQ(tempFilesIn(disk.path()), QStringList());
        }
        // The same arguments must now succeed and change the file. This shows that the failures
        // above came from the faults and not from a command that could never have worked.
        const ToolRun run = velmtool(r.args);
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        EXPECT_NE(readFileBytes(r.file), r.bytes);
    }
}

} // namespace

} // namespace velmora::test
