/*
 * Tests the setup commands show, store and remove of velmtool on car setup files and on track
 * files that carry setups. One known setup serves as input for most tests, so its stored numbers
 * can be compared with the units that show prints. For store and remove the track is read before
 * and after the run, to prove that only the setup area and the checksum change. Wrong arguments
 * give exit code 2 and unusable files give 1.
 */
#include "support/velmtool_run.h"

#include "setup/car_setup.h"
#include "setup/setup_file.h"
#include "setup/track_setup_area.h"
#include "support/file_fixtures.h"
#include "support/qt_gtest_printers.h"
#include "support/setup_file_fixture.h"
#include "support/track_file_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// Starts from the editor's new setup and changes four values so that the conversions show. A
// stored ride height of 117 is printed as 58.5, a spring rate of 90 as 900, anti-roll position 10
// as 12500 from a list, and a packer of 7 stays 7.
setup::CarSetup showableSetup()
{
    setup::CarSetup s = setup::editorNewSetup();
    s.setRideHeight(setup::CarSetup::Wheel::RearLeft, 117);
    s.setSpringRate(setup::CarSetup::Wheel::FrontRight, 90);
    s.setFrontAntiRoll(10);
    s.setPacker(setup::CarSetup::Wheel::RearRight, 7);
    return s;
}

bool checksumValid(const QByteArray& bytes)
{
    // Renewing the checksum of bytes whose checksum is already right gives the same bytes back, so
    // equality is the test.
    return withGp2Checksum(bytes) == bytes;
}

class SetupCommandTest : public ::testing::Test {
protected:
    // Using a name again overwrites the earlier file, which the store test relies on to start each
    // case with a fresh track.
    QString file(const QString& name, const QByteArray& bytes)
    {
        QString path = dir.filePath(name);
        writeFileBytes(path, bytes);
        return path;
    }

    TestProgramDir programDir;
    QTemporaryDir dir;
};

TEST_F(SetupCommandTest, ShowPrintsEachFieldInTheEditorsUnits)
{
    const QString path = file(QStringLiteral("mine.cs1"), setupFileBytes(showableSetup()));
    const ToolRun run = velmtool({ QStringLiteral("setup"), QStringLiteral("show"), path });
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Each field has a line of its own, and empty parts are skipped because the output ends in a
    // line break.
    EXPECT_EQ(lines.size(), 40);
    const char* const expected[] = { "FrontWing: 10", "RearWing: 12", "Gear1: 28", "Gear6: 59", "BrakeFront: 62.75%",
        "BrakeRear: 37.25%", "PackersRearRight: 7", "FastBumpFrontLeft: 4", "SlowReboundRearLeft: 15",
        "SlowReboundFrontRight: 21", "SpringRearLeft: 1100", "SpringFrontRight: 900", "RideHeightRearLeft: 58.5",
        "RideHeightFrontLeft: 32", "AntiRollRear: 100", "AntiRollFront: 12500" };
    for (const char* line : expected)
        EXPECT_TRUE(lines.contains(QLatin1String(line))) << line;
    EXPECT_EQ(lines.first(), QStringLiteral("FrontWing: 10"));
    EXPECT_EQ(lines.last(), QStringLiteral("AntiRollFront: 12500"));

    const ToolRun json = velmtool({ QStringLiteral("setup"), QStringLiteral("show"), path, QStringLiteral("--json") });
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    QJsonParseError error {};
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out.toStdString();
    EXPECT_EQ(object.size(), 40);
    // 62.75 and 58.5 can be held exactly in binary, so comparing doubles for equality is sound
    // here. The JSON value is a plain number, without the percent sign of the text form.
    EXPECT_EQ(object.value(QStringLiteral("BrakeFront")).toDouble(), 62.75);
    EXPECT_EQ(object.value(QStringLiteral("RideHeightRearLeft")).toDouble(), 58.5);
    EXPECT_EQ(object.value(QStringLiteral("SpringFrontRight")).toInt(), 900);
    EXPECT_EQ(object.value(QStringLiteral("AntiRollRear")).toInt(), 100);
    // The order of the fields is checked on the raw text because QJsonObject sorts its keys, so
    // the parsed object no longer shows the order they were printed in.
    EXPECT_TRUE(json.out.startsWith(QLatin1String("{\"FrontWing\":10,\"RearWing\":12,\"Gear1\":28,")));
}

TEST_F(SetupCommandTest, ShowNamesAnAntiRollPositionPastTheList)
{
    setup::CarSetup setup = showableSetup();
    // Position 14 has no entry in the anti-roll list, so there is no value to print. The text form
    // names the position, and the JSON form gives null.
    setup.setRearAntiRoll(14);
    const QString path = file(QStringLiteral("odd.cs"), setupFileBytes(setup));
    const ToolRun text = velmtool({ QStringLiteral("setup"), QStringLiteral("show"), path });
    EXPECT_TRUE(text.out.contains(QLatin1String("AntiRollRear: position 14, not in the list\n")))
        << text.out.toStdString();
    const ToolRun json = velmtool({ QStringLiteral("setup"), QStringLiteral("show"), path, QStringLiteral("--json") });
    // isNull is true only for a real JSON null. A missing key gives an undefined value, so leaving
    // the field out would fail this check.
    EXPECT_TRUE(QJsonDocument::fromJson(json.out.toUtf8()).object().value(QStringLiteral("AntiRollRear")).isNull());
}

TEST_F(SetupCommandTest, ShowReadsATracksRecords)
{
    setup::CarSetup race = showableSetup();
    // The race setup differs from the qualifying one only in its front wing, 20 against 10, so the
    // first printed line tells which of the two was read.
    race.setFrontWing(20);
    const QString track
        = file(QStringLiteral("t.dat"), trackFileBytes(kTrackFixtureSize, TrackSetups { showableSetup(), race }));
    const ToolRun qual = velmtool(
        { QStringLiteral("setup"), QStringLiteral("show"), track, QStringLiteral("--track"), QStringLiteral("qual") });
    const ToolRun raceRun = velmtool(
        { QStringLiteral("setup"), QStringLiteral("show"), track, QStringLiteral("--track"), QStringLiteral("race") });
    EXPECT_EQ(qual.code, 0) << qual.err.toStdString();
    EXPECT_TRUE(qual.out.startsWith(QLatin1String("FrontWing: 10\n")));
    EXPECT_TRUE(raceRun.out.startsWith(QLatin1String("FrontWing: 20\n")));

    const QString bare = file(QStringLiteral("bare.dat"), trackFileBytes());
    const ToolRun none = velmtool(
        { QStringLiteral("setup"), QStringLiteral("show"), bare, QStringLiteral("--track"), QStringLiteral("qual") });
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(none.err.contains(QLatin1String("holds no player car setup")));
    // No default setup may be printed in place of the missing one.
    EXPECT_TRUE(none.out.isEmpty());
}

TEST_F(SetupCommandTest, StoreWritesTheChosenKindsAndRenewsTheChecksum)
{
    struct Case {
        const char* kind;
        bool qual;
        bool race;
    };
    const setup::CarSetup stored = showableSetup();
    const QString from = file(QStringLiteral("from.cs"), setupFileBytes(stored));
    for (const Case& c : { Case { "qual", true, false }, Case { "race", false, true }, Case { "both", true, true } }) {
        SCOPED_TRACE(c.kind);
        // Two different patterns are used, so a setup written to the wrong place, or the two
        // exchanged, would be noticed.
        const setup::CarSetup oldQual = patternSetup(1);
        const setup::CarSetup oldRace = patternSetup(2);
        const QString track
            = file(QStringLiteral("t.dat"), trackFileBytes(kTrackFixtureSize, TrackSetups { oldQual, oldRace }));
        const QByteArray before = readFileBytes(track);
        const ToolRun run = velmtool({ QStringLiteral("setup"), QStringLiteral("store"), track,
            QStringLiteral("--kind"), QLatin1String(c.kind), QStringLiteral("--from"), from });
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        // Both records are read back in each case, because the kind that was not asked for must
        // keep its old setup.
        EXPECT_EQ(setup::readTrackSetup(track, game::RecordKind::Qual), c.qual ? stored : oldQual);
        EXPECT_EQ(setup::readTrackSetup(track, game::RecordKind::Race), c.race ? stored : oldRace);
        const QByteArray after = readFileBytes(track);
        EXPECT_TRUE(checksumValid(after));
        // Only the bytes ahead of the marker can be compared as they are; the setup area and the
        // checksum are meant to change.
        EXPECT_EQ(after.left(setup::kSetupMarkerOffset), before.left(setup::kSetupMarkerOffset));
    }

    // A track without setups gets its marker and flag.
    const QString bare = file(QStringLiteral("bare.dat"), trackFileBytes());
    EXPECT_EQ(velmtool({ QStringLiteral("setup"), QStringLiteral("store"), bare, QStringLiteral("--kind"),
                           QStringLiteral("qual"), QStringLiteral("--from"), from })
                  .code,
        0);
    EXPECT_TRUE(setup::HasSetup(bare));
}

TEST_F(SetupCommandTest, RemoveZeroesTheAreaAndRenewsTheChecksum)
{
    const QString track = file(
        QStringLiteral("t.dat"), trackFileBytes(kTrackFixtureSize, TrackSetups { patternSetup(1), patternSetup(2) }));
    const QByteArray before = readFileBytes(track);
    const ToolRun run = velmtool({ QStringLiteral("setup"), QStringLiteral("remove"), track });
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    const QByteArray after = readFileBytes(track);
    // The whole area is zeroed, the marker with it, so HasSetup finds nothing afterwards.
    EXPECT_EQ(after.mid(setup::kSetupMarkerOffset, setup::kSetupAreaSize), QByteArray(setup::kSetupAreaSize, '\0'));
    EXPECT_EQ(after.left(setup::kSetupMarkerOffset), before.left(setup::kSetupMarkerOffset));
    EXPECT_FALSE(setup::HasSetup(track));
    // Zeroing the area changes the bytes that the checksum covers, so remove has to renew it just
    // as store does.
    EXPECT_TRUE(checksumValid(after));
}

TEST_F(SetupCommandTest, WrongArgumentsAndFilesFail)
{
    const QString from = file(QStringLiteral("from.cs"), setupFileBytes(showableSetup()));
    const QString track = file(QStringLiteral("t.dat"), trackFileBytes());
    const QString shortTrack = file(QStringLiteral("short.dat"), trackFileBytes(4099));
    struct Case {
        const char* what;
        QStringList args;
        int code;
    };
    // Store has no default for the kind or the source, so leaving out either is a usage error with
    // code 2. The last three commands are well formed and fail on the file itself, hence 1.
    const Case cases[] = {
        { "no kind", { QStringLiteral("setup"), QStringLiteral("store"), track, QStringLiteral("--from"), from }, 2 },
        { "unknown kind",
            { QStringLiteral("setup"), QStringLiteral("store"), track, QStringLiteral("--kind"), QStringLiteral("all"),
                QStringLiteral("--from"), from },
            2 },
        { "no source",
            { QStringLiteral("setup"), QStringLiteral("store"), track, QStringLiteral("--kind"),
                QStringLiteral("qual") },
            2 },
        { "unknown track kind",
            { QStringLiteral("setup"), QStringLiteral("show"), track, QStringLiteral("--track"),
                QStringLiteral("pit") },
            2 },
        { "short setup file",
            { QStringLiteral("setup"), QStringLiteral("show"), file(QStringLiteral("s.cs"), QByteArray(79, 'x')) }, 1 },
        { "missing setup file",
            { QStringLiteral("setup"), QStringLiteral("show"), dir.filePath(QStringLiteral("none.cs")) }, 1 },
        { "track too short for the area", { QStringLiteral("setup"), QStringLiteral("remove"), shortTrack }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun run = velmtool(c.args);
        EXPECT_EQ(run.code, c.code);
        EXPECT_FALSE(run.err.isEmpty());
    }
    // The fixture builds the same bytes again for the same size, so no copy from before the run is
    // needed. The short track must not be padded out or partly zeroed by the failed remove.
    EXPECT_EQ(readFileBytes(shortTrack), trackFileBytes(4099));
    EXPECT_EQ(readFileBytes(track), trackFileBytes());
}

} // namespace

} // namespace velmora::test
