// Every operation that writes many values into one season writes them in one replacement of the
// file, or, when that fails, leaves the season as it was and says why, naming it.

#include "game/game_install.h"
#include "harnix/atomic_file.h"
#include "harnix/runtime_error.h"
#include "laptime/rec_file.h"
#include "sample/sample_installation.h"
#include "workflow/random_season.h"
#include "workflow/season_import.h"
#include "workflow/settings_transfer.h"

#include "support/error_of.h"
#include "support/file_fixtures.h"
#include "support/full_file_system.h"
#include "support/qt_gtest_printers.h"
#include "support/recording_messages.h"
#include "support/rename_watch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace velmora::test {

namespace {

const QByteArray kSeason("[Track 1]\r\nName=Monza\r\nQTime=1:30.000\r\n[Misc]\r\nYear=1999\r\n");

// The settings import once wrote key by key, so a failing write left some of the game's settings
// in the season and not others, and neither it nor the lap record import and the random season
// told of a season they could not write.
TEST(SeasonWrites, AllValuesInOneWriteOrNoneAndTheSeasonNamed)
{
    FullFileSystem disk;
    if (!disk.available())
        GTEST_SKIP() << disk.skipReason().toStdString();
    TestProgramDir programDir; // Org.lda for the random season's track information
    QTemporaryDir dir;
    sample::SampleInstallationOptions sampleOptions;
    sampleOptions.sampleTracks = 16;
    const QString gp2 = dir.filePath(QStringLiteral("gp2"));
    const sample::SampleInstallation sample = writeSampleInstallation(gp2, sampleOptions);
    const QString rec = dir.filePath(QStringLiteral("laps.rec"));
    writeFileBytes(rec, laptime::recFileHeader() + QByteArray(laptime::kRecBlockSize, '\0'));
    RecordingMessages messages;
    workflow::ImportOptions everything;
    everything.lapTimes = true;
    everything.settings = true;

    struct Writer {
        const char* name;
        std::function<void(const QString& season)> write;
    };
    const Writer writers[] = {
        { "settings import",
            [&](const QString& season) {
                workflow::importSettings(game::GameInstall { gp2, 2 }, season);
            } },
        { "season import",
            [&](const QString& season) {
                game::GameInstall game { gp2, 0 };
                importSeason(game, season, everything, messages);
            } },
        { "lap record import", [&](const QString& season) { laptime::importRecFile(rec, season); } },
        { "random slots",
            [&](const QString& season) { workflow::writeRandomSlots(sample.tracks, season, programDir.path(), {}); } },
    };
    const QString season = disk.path() + QStringLiteral("/season.vls");
    struct Fault {
        const char* name;
        harnix::ErrorCode error;
        std::function<void()> begin;
        std::function<void()> end;
    };
    const Fault faults[] = {
        { "full disk", harnix::ErrorCode::DiskFull, [&] { disk.fill(); }, [&] { disk.drain(); } },
        { "read-only season", harnix::ErrorCode::PermissionDenied,
            [&] { QFile::setPermissions(season, QFileDevice::ReadOwner); },
            [&] { QFile::setPermissions(season, QFileDevice::ReadOwner | QFileDevice::WriteOwner); } },
    };

    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        for (const Fault& f : faults) {
            SCOPED_TRACE(f.name);
            writeFileBytes(season, kSeason);
            RenameWatch watch(disk.path());
            ASSERT_TRUE(watch.valid());
            f.begin();
            const harnix::RuntimeError error = caughtError([&] { w.write(season); });
            f.end();
            EXPECT_EQ(error.number(), static_cast<int>(f.error));
            EXPECT_TRUE(error.description().contains(season)) << error.description().toStdString();
            EXPECT_EQ(readFileBytes(season), kSeason);
            EXPECT_EQ(watch.renamedTo(), QStringList());
            EXPECT_EQ(tempFilesIn(disk.path()), QStringList());
        }
        RenameWatch watch(disk.path());
        w.write(season);
        EXPECT_EQ(watch.renamedTo(), QStringList { QStringLiteral("season.vls") });
        EXPECT_NE(readFileBytes(season), kSeason);
    }
}

} // namespace

} // namespace velmora::test
