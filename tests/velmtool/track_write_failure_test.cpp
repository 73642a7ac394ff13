/*
 * Checks that velmtool commands which fail to rewrite a track leave its bytes alone and say which
 * file failed and why. The first test runs three commands against each fault of a volume that is
 * broken after the track was put on it; the second gives the setup commands a track that is too
 * short. Both keep the original bytes in memory and compare them with the file after the run.
 */
#include "support/velmtool_run.h"

#include "harnix/runtime_error.h"
#include "setup/car_setup.h"
#include "support/broken_volume.h"
#include "support/file_fixtures.h"
#include "support/setup_file_fixture.h"
#include "support/track_file_fixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// The commands that rewrite a track file: each must leave it byte for byte as it was when the
// volume refuses the write, exit 1 and name the track.
TEST(TrackWriteFailure, TheTrackStaysAsItWasAndTheMessageNamesIt)
{
    TestProgramDir programDir;
    QTemporaryDir outside;
    // The setup file lies outside the volume, so the fault hits the track and not the reading of
    // the source.
    const QString from = outside.filePath(QStringLiteral("from.cs"));
    // Pattern 30 differs from patterns 1 and 2 in the track, so "setup store" has a real change to
    // write.
    writeFileBytes(from, setupFileBytes(patternSetup(30)));
    struct Command {
        const char* name;
        QStringList args; // the track is appended
    };
    const Command commands[] = {
        { "checksum write", { QStringLiteral("checksum"), QStringLiteral("write") } },
        { "setup store",
            { QStringLiteral("setup"), QStringLiteral("store"), QStringLiteral("--kind"), QStringLiteral("both"),
                QStringLiteral("--from"), from } },
        { "setup remove", { QStringLiteral("setup"), QStringLiteral("remove") } },
    };
    for (const VolumeFaultCase& fault : kVolumeFaults) {
        for (const Command& command : commands) {
            SCOPED_TRACE(std::string(command.name) + ", " + fault.name);
            // A stale checksum, so that even the checksum command has something to write.
            const QByteArray original
                = trackFileBytes(kTrackFixtureSize, TrackSetups { patternSetup(1), patternSetup(2) });
            // A new volume for each pair of fault and command: the fault of one run cannot carry
            // over into the next.
            BrokenVolume volume(QStringLiteral("f1ct01.dat"), original);
            // The skip returns from the test function, so it ends the whole test and not just this
            // pair.
            if (!volume.available())
                GTEST_SKIP() << volume.skipReason().toStdString();
            // The volume is broken only now because the track had to be written to it first.
            ASSERT_TRUE(volume.breakWith(fault.fault));
            const ToolRun run = velmtool(QStringList(command.args) << volume.file());
            EXPECT_EQ(run.code, 1);
            EXPECT_TRUE(run.err.contains(volume.file())) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(harnix::standardErrorDescription(fault.error))) << run.err.toStdString();
            EXPECT_EQ(readFileBytes(volume.file()), original);
            // The track is the only entry, so a failed write has left no temporary file behind.
            EXPECT_EQ(volume.entries(), QStringList { QStringLiteral("f1ct01.dat") });
        }
    }
}

TEST(TrackWriteFailure, ATrackTooShortForASetupIsNamedWithTheCause)
{
    TestProgramDir programDir;
    QTemporaryDir dir;
    const QString track = dir.filePath(QStringLiteral("short.dat"));
    const QByteArray original = trackFileBytes(3000);
    writeFileBytes(track, original);
    const QString from = dir.filePath(QStringLiteral("from.cs"));
    writeFileBytes(from, setupFileBytes(patternSetup(30)));
    // The track's path comes last for "remove" and before the options for "store". In both lists
    // the second word names the command for the trace.
    for (const QStringList& args : { QStringList { QStringLiteral("setup"), QStringLiteral("remove"), track },
             QStringList { QStringLiteral("setup"), QStringLiteral("store"), track, QStringLiteral("--kind"),
                 QStringLiteral("qual"), QStringLiteral("--from"), from } }) {
        SCOPED_TRACE(args.at(1).toStdString());
        const ToolRun run = velmtool(args);
        EXPECT_EQ(run.code, 1);
        // The general cause and the sentence with the path and the length must both be in the
        // message; the cause alone would not tell which of the two files was short.
        EXPECT_TRUE(run.err.contains(QStringLiteral("Input past end of file"))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(track + QStringLiteral(" is 3000 bytes long, too short to hold a car setup")))
            << run.err.toStdString();
        EXPECT_EQ(readFileBytes(track), original);
    }
}

} // namespace

} // namespace velmora::test
