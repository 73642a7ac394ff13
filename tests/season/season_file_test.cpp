/*
 * Runs the season file functions on real files and checks both directions: what a save writes,
 * byte for byte, and what a load makes of text written by hand. The fixture gives its tests one
 * path in a temporary directory; a test puts raw ini bytes there or lets a save create the file,
 * then compares bytes or loaded structures. The settings round trip uses values that differ from
 * the defaults, so a field that is not written or not read shows up. The last test reads the
 * shipped template instead of the fixture's file.
 */
#include "season/season_file.h"

#include "season/profile.h"
#include "support/file_fixtures.h"

#include <QTemporaryDir>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// GoogleTest builds a new fixture for each test, so path names a file that does not exist until
// the test writes or saves it.
class SeasonFile : public ::testing::Test {
protected:
    // Must stay above path: members are initialised in the order they are declared, and path asks
    // dir for its full name.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("velm1.lda"));

    void write(const QByteArray& bytes) { writeFileBytes(path, bytes); }
    QByteArray bytes() const { return readFileBytes(path); }
};

season::SlotData sampleSlot()
{
    // Filled by position, so the values follow the member order of SlotData. The R and Q value of
    // each pair differ, so two swapped fields break a comparison.
    return season::SlotData { QStringLiteral("/tracks/monza.dat"), QStringLiteral("53"), QStringLiteral("20000"),
        QStringLiteral("5800"), QStringLiteral("Monza"), QStringLiteral("Italy"), QStringLiteral("Italian"),
        QStringLiteral("1:24.145"), QStringLiteral("1:21.003"), QStringLiteral("1999-06-19"),
        QStringLiteral("1998-05-02"), QStringLiteral("M. Schumacher"), QStringLiteral("D. Hill"),
        QStringLiteral("Ferrari"), QStringLiteral("Williams"), QStringLiteral("/pics/big.bmp"),
        QStringLiteral("/pics/small.bmp") };
}

// Every value away from its default and inside its range.
season::MiscSettings sentinelSettings()
{
    season::MiscSettings s;
    s.year = 2001;
    s.quick = 50;
    s.cWeight = 600;
    s.zeroAsOne = true;
    s.saveLap = true;
    s.rPower = 1000;
    s.qPower = 1100;
    s.grip = 500;
    s.pitSpeed = 80;
    s.noSpeedLimit = true;
    s.weight = 700;
    s.useTeamPower = true;
    s.ccFuel = true;
    s.aids = QStringLiteral("00000000000000000000000000000000001");
    return s;
}

TEST_F(SeasonFile, SlotSectionNames)
{
    EXPECT_EQ(season::slotSection(1), QStringLiteral("Track 1"));
    EXPECT_EQ(season::slotSection(16), QStringLiteral("Track 16"));
}

TEST_F(SeasonFile, TrackDataGoesInKeyOrderAtTheEndOfItsOwnSection)
{
    // Track 1 starts with TPath only. The save has to replace that line where it stands and put
    // the other sixteen keys before [Track 2], not at the end of the file.
    write("[Track 1]\r\nTPath=old.dat\r\n[Track 2]\r\nTPath=b.dat\r\n");
    // Found without season:: because the SlotData argument brings that namespace into the lookup.
    // LoadTrackData takes only an int and a QString, so it needs the qualifier.
    SaveTrackData(1, sampleSlot(), path);
    EXPECT_EQ(bytes(),
        QByteArray("[Track 1]\r\nTPath=/tracks/monza.dat\r\nLaps=53\r\nWare=20000\r\nLength=5800\r\n"
                   "Name=Monza\r\nCountry=Italy\r\nAdjective=Italian\r\nRTime=1:24.145\r\n"
                   "QTime=1:21.003\r\nRDate=1999-06-19\r\nQDate=1998-05-02\r\n"
                   "RDriver=M. Schumacher\r\nQDriver=D. Hill\r\nRTeam=Ferrari\r\nQTeam=Williams\r\n"
                   "BPic=/pics/big.bmp\r\nSPic=/pics/small.bmp\r\n[Track 2]\r\nTPath=b.dat\r\n"));
    EXPECT_EQ(season::LoadTrackData(1, path), sampleSlot());
    EXPECT_EQ(season::LoadTrackData(2, path).path, QStringLiteral("b.dat"));
}

TEST_F(SeasonFile, LapsLoadAsTheirWholePartOrThree)
{
    struct Case {
        const char* stored; // nullptr: no Laps key at all
        const char* laps;
    };
    // The fraction is cut before the range 3 to 126 is checked: 126.9 becomes 126 and is kept,
    // while 2.99 becomes 2 and falls back to 3. A number too high also gives 3, not the nearest
    // limit, and text after a leading number is ignored.
    const std::vector<Case> cases = {
        { "45.9", "45" },
        { "2", "3" },
        { "127", "3" },
        { "abc", "3" },
        { "", "3" },
        { nullptr, "3" },
        { "3", "3" },
        { "126", "126" },
        { "126.9", "126" },
        { "-5", "3" },
        { "60 laps", "60" },
        { "2.99", "3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored == nullptr ? "missing" : c.stored);
        // The missing case still writes the section with another key, so it is the key that is
        // absent and not the whole section.
        write(c.stored == nullptr ? QByteArray("[Track 3]\r\nTPath=x.dat\r\n")
                                  : "[Track 3]\r\nLaps=" + QByteArray(c.stored) + "\r\n");
        EXPECT_EQ(season::LoadTrackData(3, path).laps, QLatin1String(c.laps));
    }
}

TEST_F(SeasonFile, LongValuesReadBackAsTheirFirst254Characters)
{
    // Looks only at what comes back: of 300 characters the load returns the first 254. How much of
    // the value the file holds is not checked.
    season::SlotData slot = sampleSlot();
    slot.name = QString(300, QLatin1Char('n'));
    SaveTrackData(5, slot, path);
    EXPECT_EQ(season::LoadTrackData(5, path).name, QString(254, QLatin1Char('n')));
}

TEST_F(SeasonFile, MiscDataIsWrittenToMiscAndPlayerAndReadBack)
{
    SaveMiscData(sentinelSettings(), path);
    EXPECT_EQ(bytes(),
        QByteArray("[Misc]\r\nYear=2001\r\nQuick=50\r\nCWeight=600\r\n0as1=1\r\nSaveLap=1\r\n"
                   "CCFuel=1\r\nAids=00000000000000000000000000000000001\r\n"
                   "[Player]\r\nRPower=1000\r\nQPower=1100\r\nGrip=500\r\nSpeed=80\r\nNoSpeed=1\r\n"
                   "Weight=700\r\nUseTeam=1\r\n"));
    // Starts at the defaults, and every sentinel differs from its default, so a field that the
    // load skips fails the comparison.
    season::MiscSettings loaded;
    LoadMiscData(path, loaded);
    EXPECT_EQ(loaded, sentinelSettings());
}

TEST_F(SeasonFile, MiscValuesOutsideTheControlsRangeLeaveThemAsTheyWere)
{
    struct Case {
        const char* line; // one line of [Misc] or [Player]
        bool player;
        std::function<void(season::MiscSettings&)> change; // empty: nothing changes
    };
    // Pairs such as 1579 and 1580 fix the limits. Numbers are rounded before the check, so 0.4 is
    // 0 and turns the flag off. Text behind a number spoils the whole value here: 12x changes
    // nothing, although Laps takes 60 from "60 laps".
    const std::vector<Case> cases = {
        { "Year=1900", false, [](season::MiscSettings& s) { s.year = 1900; } },
        { "Year=1899", false, {} },
        { "Year=2100", false, {} },
        { "Year=abc", false, {} },
        { "Year=", false, {} },
        { "Year=1994.5", false, [](season::MiscSettings& s) { s.year = 1994; } }, // halves to even
        { "Year=99999", false, {} }, // not a 16-bit number
        { "Quick=0", false, {} },
        { "Quick=100", false, [](season::MiscSettings& s) { s.quick = 100; } },
        { "CWeight=400", false, {} },
        { "0as1=2", false, {} },
        { "0as1=0", false, [](season::MiscSettings& s) { s.zeroAsOne = false; } },
        { "CCFuel=-1", false, {} },
        { "RPower=1579", true, [](season::MiscSettings& s) { s.rPower = 1579; } },
        { "RPower=1580", true, {} },
        { "QPower=-1", true, {} },
        { "Grip=0", true, [](season::MiscSettings& s) { s.grip = 0; } },
        { "Speed=202", true, {} },
        { "NoSpeed=0", true, [](season::MiscSettings& s) { s.noSpeedLimit = false; } },
        { "Weight=12x", true, {} },
        { "UseTeam=0.4", true, [](season::MiscSettings& s) { s.useTeamPower = false; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        write((c.player ? "[Player]\r\n" : "[Misc]\r\n") + QByteArray(c.line) + "\r\n");
        season::MiscSettings expected = sentinelSettings();
        // No case has an Aids line, and a missing one loads as an empty string instead of leaving
        // the old value.
        expected.aids.clear(); // Aids is handed on as read
        if (c.change)
            c.change(expected);
        // Starts from the sentinels and not the defaults; otherwise a field left alone could not
        // be told from one reset to its default.
        season::MiscSettings loaded = sentinelSettings();
        LoadMiscData(path, loaded);
        EXPECT_EQ(loaded, expected);
    }
}

TEST_F(SeasonFile, AidsAreHandedOnAsRead)
{
    write("[Misc]\r\nAids=1101\r\n");
    season::MiscSettings loaded;
    LoadMiscData(path, loaded);
    EXPECT_EQ(loaded.aids, QStringLiteral("1101"));
}

TEST_F(SeasonFile, WriteAllRecordsSetsBothRecordsOfEverySlot)
{
    // One file covers three situations: RTime is there and gets replaced, the other record keys of
    // Track 1 are missing, and the sections from Track 2 on do not exist yet.
    write("[Track 1]\r\nTPath=a.dat\r\nRTime=9:99.999\r\n[Misc]\r\nYear=1994\r\n");
    season::WriteAllRecords(QStringLiteral("Senna"), QStringLiteral("McLaren"), QStringLiteral("1:20.000"),
        QStringLiteral("1993-04-11"), path);
    for (int slot = 1; slot <= 16; ++slot) {
        SCOPED_TRACE(slot);
        const season::SlotData data = season::LoadTrackData(slot, path);
        EXPECT_EQ(data.rTime, QStringLiteral("1:20.000"));
        EXPECT_EQ(data.qTime, QStringLiteral("1:20.000"));
        EXPECT_EQ(data.rDriver, QStringLiteral("Senna"));
        EXPECT_EQ(data.qDriver, QStringLiteral("Senna"));
        EXPECT_EQ(data.rTeam, QStringLiteral("McLaren"));
        EXPECT_EQ(data.qTeam, QStringLiteral("McLaren"));
        EXPECT_EQ(data.rDate, QStringLiteral("1993-04-11"));
        EXPECT_EQ(data.qDate, QStringLiteral("1993-04-11"));
    }
    // RTime keeps its old place and the new keys follow it in the order they are written. TPath
    // and [Misc] stay as they were, and [Track 2] is added behind the last section.
    EXPECT_TRUE(bytes().startsWith("[Track 1]\r\nTPath=a.dat\r\nRTime=1:20.000\r\nQTime=1:20.000\r\n"
                                   "QDriver=Senna\r\nRDriver=Senna\r\nQTeam=McLaren\r\nRTeam=McLaren\r\n"
                                   "QDate=1993-04-11\r\nRDate=1993-04-11\r\n[Misc]\r\nYear=1994\r\n[Track 2]\r\n"));
}

TEST_F(SeasonFile, pointStringFromBoxes)
{
    // Each of 26 boxes takes two digits, 52 in all. 10, 8 and an empty box give "10", "08" and
    // "00"; the 23 boxes missing from the list count as empty, which leaves 46 zeros after the
    // first six characters.
    QStringList boxes = { QStringLiteral("10"), QStringLiteral("8"), QString() };
    const QString point = season::pointStringFromBoxes(boxes);
    EXPECT_EQ(point.size(), 52);
    EXPECT_TRUE(point.startsWith(QStringLiteral("100800")));
    EXPECT_EQ(point.mid(6), QString(46, QLatin1Char('0')));

    boxes = QStringList(26, QStringLiteral("7"));
    boxes[25] = QStringLiteral("99");
    EXPECT_EQ(season::pointStringFromBoxes(boxes), QString(QStringLiteral("07")).repeated(25) + QStringLiteral("99"));
}

TEST_F(SeasonFile, boxesFromPointString)
{
    struct Case {
        QString point;
        QStringList firstBoxes;
    };
    // The reverse cuts the string into pairs and drops a leading zero, so "09" is 9 and "00" is 0.
    // Where the string has ended the box stays empty and does not become 0; in "205" the last
    // digit stands alone as 5.
    const std::vector<Case> cases = {
        { QStringLiteral("0910") + QString(48, QLatin1Char('0')),
            { QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("0") } },
        { QStringLiteral("100604030201") + QString(40, QLatin1Char('0')),
            { QStringLiteral("10"), QStringLiteral("6"), QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2"),
                QStringLiteral("1"), QStringLiteral("0") } },
        { QString(), { QString(), QString() } },
        { QStringLiteral("205"), { QStringLiteral("20"), QStringLiteral("5"), QString() } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point.toStdString());
        const QStringList boxes = season::boxesFromPointString(c.point);
        ASSERT_EQ(boxes.size(), 26);
        EXPECT_EQ(boxes.mid(0, c.firstBoxes.size()), c.firstBoxes);
    }
}

TEST_F(SeasonFile, PointsRoundTripThroughMisc)
{
    write("[Misc]\r\nYear=1994\r\n");
    // Filled with "0" and not left empty: an empty box is saved as "00" and would load as "0", so
    // the lists would differ.
    QStringList boxes(26, QStringLiteral("0"));
    boxes[0] = QStringLiteral("10");
    boxes[1] = QStringLiteral("6");
    season::SavePoints(boxes, path);
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Misc"), QStringLiteral("Point"), path),
        QStringLiteral("1006") + QString(48, QLatin1Char('0')));
    EXPECT_EQ(season::LoadPoints(path), boxes);
}

// The shipped template: every slot present and empty, Misc and Player at the page's defaults.
TEST(SeasonTemplate, MallHoldsEmptySlotsAndTheDefaults)
{
    TestProgramDir programDir;
    const QString mall = programDir.file(QStringLiteral("Mall.lda"));
    const QByteArray content = readFileBytes(mall);
    EXPECT_TRUE(content.startsWith("[Track 1]\r\n"));
    // Equal counts mean that no line ends in a bare line feed.
    EXPECT_EQ(content.count('\n'), content.count("\r\n"));

    const char* keys[] = { "TPath", "Laps", "Ware", "Length", "Name", "Country", "Adjective", "RTime", "QTime", "RDate",
        "QDate", "RDriver", "QDriver", "RTeam", "QTeam", "BPic", "SPic" };
    for (int slot = 1; slot <= 16; ++slot) {
        for (const char* key : keys) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(slot).arg(QLatin1String(key)).toStdString());
            // An empty value and a missing key both return an empty array; only this flag tells
            // them apart.
            bool found = false;
            EXPECT_EQ(season::profileLookup(content, season::slotSection(slot).toLatin1(), key, &found), QByteArray());
            EXPECT_TRUE(found);
        }
    }
    // Loading over the sentinels makes the template prove itself: a setting that is missing or out
    // of range there would keep its sentinel and differ from the default.
    season::MiscSettings loaded = sentinelSettings();
    LoadMiscData(mall, loaded);
    EXPECT_EQ(loaded, season::MiscSettings {});
}

} // namespace

} // namespace velmora::test
