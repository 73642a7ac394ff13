/*
 * Runs "velmtool track cc" on made-up track files and checks how it prints two records, the CC car
 * setup and the pit-stop strategy, as text and as JSON. A test writes its track with track() and
 * then calls cc(), and the two meet at the shared path. The records are read independently: when
 * one fails the other is still shown, but the exit code becomes 1.
 */
#include "support/velmtool_run.h"

#include "support/cc_track_fixture.h"
#include "support/file_fixtures.h"
#include "support/qt_gtest_printers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

class CcCommandTest : public ::testing::Test {
protected:
    // Has to come before cc(), which reads whatever lies at path. A second call replaces the file,
    // so a loop can go through several tracks.
    QString track(const QByteArray& bytes)
    {
        writeFileBytes(path, bytes);
        return path;
    }
    ToolRun cc(bool json = false)
    {
        QStringList args { QStringLiteral("track"), QStringLiteral("cc"), path };
        if (json)
            args << QStringLiteral("--json");
        return velmtool(args);
    }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("track.dat"));
};

// What the tool prints for the unchanged sample record. Tests search for it as one string, so the
// order of the keys and the lack of spaces count too.
const char kCCJson[] = "{\"position\":4327,\"frontWing\":12,\"frontWingMax\":20,\"rearWing\":14,\"rearWingMax\":20,"
                       "\"gears\":[30,36,42,48,54,60],\"tyre\":\"B\",\"grip\":70,\"brakeBalance\":55,"
                       "\"acceleration\":65,\"airResistance\":45,\"fuel\":2600,\"notes\":[]}";
const char kPitJson[] = "{\"position\":19276,\"laps\":60,\"oneStopPercent\":50,\"oneStopStart\":27,\"oneStopWithin\":6,"
                        "\"twoStopsPercent\":30,\"twoStopsFirstStart\":18,\"twoStopsFirstWithin\":5,"
                        "\"twoStopsSecondStart\":37,\"twoStopsSecondWithin\":5,\"threeStopsPercent\":20,"
                        "\"threeStopsFirstStart\":13,\"threeStopsFirstWithin\":4,\"threeStopsSecondStart\":28,"
                        "\"threeStopsSecondWithin\":4,\"threeStopsThirdStart\":43,\"threeStopsThirdWithin\":4}";

TEST_F(CcCommandTest, PrintsBothRecordsAsTextOrJson)
{
    track(ccTrackBytes());
    const ToolRun text = cc();
    EXPECT_EQ(text.code, 0) << text.err.toStdString();
    EXPECT_EQ(text.out,
        "CC car setup (byte 4327):\n  Front wing: 12\n  Rear wing: 14\n  Gears: 30 36 42 48 54 60\n"
        "  Tyre compound: B\n  Track grip: 70\n  Brake balance: 55\n  Acceleration: 65\n  Air resistance: 45\n"
        "  Fuel load: 2600\n"
        "Pit-stop strategy (byte 19276):\n  Laps: 60\n  One stop: 50 % start at lap 27 within 6\n"
        "  Two stops: 30 % start at lap 18 within 5, start at lap 37 within 5\n"
        "  Three stops: 20 % start at lap 13 within 4, start at lap 28 within 4, start at lap 43 within 4\n");
    // Standard error must stay empty when both records are read, since the messages about
    // unreadable ones go there.
    EXPECT_TRUE(text.err.isEmpty());

    const ToolRun json = cc(true);
    EXPECT_EQ(json.code, 0);
    EXPECT_EQ(json.out,
        QStringLiteral("{\"ccSetup\":%1,\"pitStop\":%2}\n").arg(QLatin1String(kCCJson), QLatin1String(kPitJson)));
}

TEST_F(CcCommandTest, AWingOutsideItsRangeIsShownWithItsNote)
{
    QByteArray record = sampleCCRecord();
    // The byte 176 comes out as wing 25. The reported maximum rises with it, from the usual 20 to
    // 25, and the command still succeeds: the odd value earns a note, not an error.
    record[1] = static_cast<char>(176);
    CCTrackPlan plan;
    plan.ccRecord = record;
    track(ccTrackBytes(plan));
    const ToolRun json = cc(true);
    EXPECT_EQ(json.code, 0);
    EXPECT_TRUE(json.out.contains(QLatin1String("\"frontWing\":25,\"frontWingMax\":25,")));
    // The note has a line break, which JSON carries as an escaped \n; the text form puts a space
    // there to keep the note on one line.
    EXPECT_TRUE(json.out.contains(QLatin1String("\"notes\":[\"The front wing is set to high, it's 25.\\nThe program")));
    EXPECT_TRUE(cc().out.contains(QLatin1String("  Note: The front wing is set to high, it's 25. The program")));
}

TEST_F(CcCommandTest, ARecordThatCannotBeReadIsReportedAndTheOtherStillShown)
{
    struct Case {
        const char* what;
        CCTrackPlan plan;
        bool ccRead;
        bool pitRead;
        const char* error;
    };
    // Just one byte differs from the sample, so the tyre compound alone makes this record
    // unreadable.
    QByteArray badTyre = sampleCCRecord();
    badTyre[9] = 60;
    // Each row changes only the plan members it names and leaves the others at their defaults. The
    // first three break one record each, the last breaks both.
    const Case cases[] = {
        { "CC pointer outside", { .pointer = 100000 }, false, true,
            "The CC car setup record of this track cannot be found" },
        { "no zero pair", { .zeroPairFromEnd = 0 }, true, false, "The pit-stop record of this track cannot be found" },
        { "tyre byte", { .ccRecord = badTyre }, false, true, "the tyre compound byte is 60" },
        { "neither", { .pointer = -5000, .zeroPairFromEnd = 0 }, false, false, "cannot be found" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        track(ccTrackBytes(c.plan));
        const ToolRun text = cc();
        // One unreadable record is enough for exit code 1, even though the other is printed.
        EXPECT_EQ(text.code, c.ccRead && c.pitRead ? 0 : 1);
        EXPECT_TRUE(text.err.contains(QLatin1String(c.error))) << text.err.toStdString();
        EXPECT_EQ(text.out.contains(QLatin1String("CC car setup: cannot be read\n")), !c.ccRead);
        EXPECT_EQ(text.out.contains(QLatin1String("Pit-stop strategy: cannot be read\n")), !c.pitRead);

        const ToolRun json = cc(true);
        EXPECT_EQ(json.code, text.code);
        // An unreadable record keeps its key with the value null and gets an error key beside it,
        // so a reader of the JSON always finds ccSetup and pitStop.
        EXPECT_EQ(json.out.contains(QLatin1String("\"ccSetup\":null,\"ccSetupError\":\"")), !c.ccRead);
        EXPECT_EQ(json.out.contains(QLatin1String("\"pitStop\":null,\"pitStopError\":\"")), !c.pitRead);
        // The record that can be read must come out exactly as it does from an intact track.
        EXPECT_EQ(json.out.contains(QLatin1String(kCCJson)), c.ccRead);
        EXPECT_EQ(json.out.contains(QLatin1String(kPitJson)), c.pitRead);
    }
}

TEST_F(CcCommandTest, AMissingFileOrWrongArgumentsFail)
{
    // No track() call came before, so there is no file at path.
    EXPECT_EQ(cc().code, 1);
    EXPECT_EQ(velmtool({ QStringLiteral("track"), QStringLiteral("cc") }).code, 2);
}

} // namespace

} // namespace velmora::test
