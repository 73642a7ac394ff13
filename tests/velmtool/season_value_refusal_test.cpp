// Values a season cannot hold (characters outside Windows-1252, more than the 254 characters a value
// reads back) are refused by the commands that would write them, with exit 1 and nothing written.
#include "season/profile.h"
#include "support/file_fixtures.h"
#include "support/foreign_season_fixture.h"
#include "support/info_block_fixture.h"
#include "support/qt_gtest_printers.h"
#include "support/velmtool_run.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <vector>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// Holds the program folder and a scratch folder for one test; gtest builds both anew for each
// test, so an output that must not exist cannot be left over from another one.
class SeasonValueRefusalTest : public ::testing::Test {
protected:
    TestProgramDir programDir;
    QTemporaryDir dir;

    QString file(const QString& name) const { return dir.filePath(name); }
};

TEST_F(SeasonValueRefusalTest, RandomSeasonRefusesATrackWhosePathASeasonCannotHold)
{
    struct Case {
        const char* what;
        QString folder;
        QString oddName; // one track of this name among ordinary ones ("" for none)
        QString cause;
    };
    // The first and third cases make all 16 paths unfit through their folder, while the second
    // spoils a single file name. In the third, 240 characters of folder name and the 7 of
    // "/t1.dat" come to 247, and the path of the temporary folder in front takes it past 254. That
    // part varies between machines, so the expected cause leaves out the actual length.
    const std::vector<Case> cases {
        { "folder outside Windows-1252", QStringLiteral("Spiele 日本"), QString(),
            QStringLiteral("a season cannot store \"日\", \"本\"") },
        { "file name outside Windows-1252", QStringLiteral("tracks"), QStringLiteral("鈴鹿.dat"),
            QStringLiteral("\"鈴\", \"鹿\"") },
        { "path too long", QString(240, QLatin1Char('d')), QString(),
            QStringLiteral("characters long; a season reads "
                           "back at most 254") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString tracks = file(c.folder);
        // Exactly 16 tracks are made for the 16 slots. The oddly named one therefore has to be
        // chosen, whatever the seed, and the refusal does not depend on luck.
        for (int n = 1; n <= 16; ++n) {
            const QString name = n == 16 && !c.oddName.isEmpty() ? c.oddName : QStringLiteral("t%1.dat").arg(n);
            writeFileBytes(tracks + QLatin1Char('/') + name, trackWithHead("#GP2INFO|Name|Track|Country|Italy|"));
        }
        const QString out = file(QStringLiteral("out.vls"));
        const ToolRun run = velmtool({ "season", "random", tracks, out, "--seed", "3" });
        EXPECT_EQ(run.code, 1);
        // Only the folder part is compared, because the seed decides which of the unfit tracks is
        // met first.
        EXPECT_TRUE(run.err.contains(QStringLiteral("Invalid property value: ") + tracks + QLatin1Char('/')))
            << run.err.toStdString();
        // Here a single file is at fault, so the message must name that very file.
        if (!c.oddName.isEmpty()) {
            EXPECT_TRUE(run.err.contains(tracks + QLatin1Char('/') + c.oddName)) << run.err.toStdString();
        }
        EXPECT_TRUE(run.err.contains(c.cause)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("(error 380)"))) << run.err.toStdString();
        // The output did not exist before the run, so a season with just some of its slots filled
        // would be caught here.
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}

TEST_F(SeasonValueRefusalTest, IniSetRefusesWhatAProfileCannotHoldNamingTheKey)
{
    struct Case {
        const char* what;
        QString section;
        QString key;
        QString value;
        // For a bad value the message leads with section, key and file. For a bad key or section
        // name it first says which of the two names is at fault.
        QString named; // what the message names
    };
    const QString season = file(QStringLiteral("season.vls"));
    const QString where = QStringLiteral("[Track 1] TPath in ") + season;
    // The value of 255 characters is one over the limit of 254; the value of 254 further down is
    // the other side of that edge. The names of keys and sections are held to the same character
    // set as the values, since they end up in the same file.
    const std::vector<Case> cases {
        { "value outside Windows-1252", QStringLiteral("Track 1"), QStringLiteral("TPath"),
            QStringLiteral("/Spiele 日本/a.dat"), where + QStringLiteral(": a season cannot store \"日\", \"本\"") },
        { "value of 255 characters", QStringLiteral("Track 1"), QStringLiteral("TPath"), QString(255, QLatin1Char('x')),
            where + QStringLiteral(": it is 255 characters long") },
        { "key name outside Windows-1252", QStringLiteral("Track 1"), QStringLiteral("名前"), QStringLiteral("x"),
            QStringLiteral("the key name of [Track 1] 名前 in ") + season },
        { "section name outside Windows-1252", QStringLiteral("Track 日"), QStringLiteral("Name"), QStringLiteral("x"),
            QStringLiteral("the section name of [Track 日] Name in ") + season },
    };
    const QByteArray kept = "[Track 1]\r\nTPath=/tracks/a.dat\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The season is written afresh for each case, so a failure in one cannot spoil the
        // comparison in the next.
        writeFileBytes(season, kept);
        const ToolRun run = velmtool({ "ini", "set", season, c.section, c.key, c.value });
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.err.contains(QStringLiteral("Invalid property value: ") + c.named)) << run.err.toStdString();
        // Comparing the whole file also catches a new section or key that was added before the
        // refusal, which reading TPath alone would miss.
        EXPECT_EQ(readFileBytes(season), kept);
    }

    // The longest value a season reads back whole, and a Windows-1252 one, are written as given.
    for (const QString& value : { QString(254, QLatin1Char('x')), QStringLiteral("Jerez € café") }) {
        // The euro sign is in Windows-1252 but not in Latin-1, so this value would be lost if the
        // file were written with the narrower set.
        const ToolRun run = velmtool({ "ini", "set", season, "Track 1", "TPath", value });
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        EXPECT_EQ(season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("TPath"), season), value);
    }
}

TEST_F(SeasonValueRefusalTest, ConvertRefusesAPathTooLongForASeason)
{
    ForeignSeasonImage image = season14336Image();
    // "/t/" and 252 letters make 255 characters, one more than a season reads back.
    image.putPrefixed(2, 0, "/t/" + QByteArray(252, 'x'));
    const QString source = file(QStringLiteral("old.set"));
    writeFileBytes(source, image.bytes());
    const QString out = file(QStringLiteral("out.vls"));
    writeFileBytes(out, "[Track 1]\r\nName=Kept\r\n");

    const ToolRun run = velmtool({ "season", "convert", source, out });
    EXPECT_EQ(run.code, 1);
    // The message names the slot and the source file, because that is where the long path comes
    // from; the output is not at fault.
    EXPECT_TRUE(run.err.contains(QStringLiteral("Invalid property value: slot 2 TPath in ") + source
        + QStringLiteral(": it is 255 characters long; a season reads back at most 254 (error 380)")))
        << run.err.toStdString();
    // A successful convert replaces the output altogether, so the lengths must be checked before
    // the old file is given up.
    EXPECT_EQ(readFileBytes(out), QByteArray("[Track 1]\r\nName=Kept\r\n"));
}

} // namespace

} // namespace velmora::test
