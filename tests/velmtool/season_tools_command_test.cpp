/*
 * Checks the season convert and season random commands of velmtool by running them and reading the
 * written season back key by key. The convert tests build a foreign season image with known values
 * in slot 1 and look for them under the matching section of the new file. The random tests make a
 * folder of small track files, let the command fill the 16 slots from it and compare the stored
 * paths with that folder. Both groups also check that a refused command leaves an existing output
 * as it was or creates none.
 */
#include "season/profile.h"
#include "season/season_document.h"
#include "support/file_fixtures.h"
#include "support/foreign_season_fixture.h"
#include "support/info_block_fixture.h"
#include "support/qt_gtest_printers.h"
#include "support/velmtool_run.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

class SeasonToolsCommandTest : public ::testing::Test {
protected:
    TestProgramDir programDir;
    QTemporaryDir dir;

    QString file(const QString& name) const { return dir.filePath(name); }
    QString name(const QString& season, int slot) const
    {
        return season::GetIniValue(QStringLiteral("Track ") + QString::number(slot), QStringLiteral("Name"), season);
    }
    // Writes t1.dat up to t<count>.dat, each with its own number in the Name field of its info
    // block. The differing names let a test tell from a finished season which tracks were chosen.
    // A test picks the count to sit above, at or below the 16 tracks that a season needs.
    QString tracksDir(int count)
    {
        QString tracks = file(QStringLiteral("tracks"));
        for (int n = 1; n <= count; ++n)
            writeFileBytes(tracks + QStringLiteral("/t%1.dat").arg(n),
                trackWithHead("#GP2INFO|Name|Track " + QByteArray::number(n) + "|Country|Italy|"));
        return tracks;
    }
};

TEST_F(SeasonToolsCommandTest, ConvertWritesTheSlotsIntoANewSeason)
{
    ForeignSeasonImage image = season14336Image();
    // The two values are planted at offsets 256 and 364 of slot 1, and must come back as the Name
    // and Length keys of the [Track 1] section.
    image.putPrefixed(1, 256, "Monza");
    image.put(1, 364, QByteArray("\xAD\x39", 2));
    writeFileBytes(file(QStringLiteral("old.set")), image.bytes());
    // The output exists already and holds a [Misc] section that the image does not supply, so a
    // merge would show up as a leftover year.
    writeFileBytes(file(QStringLiteral("out.vls")), "[Track 1]\r\nName=Old\r\n[Misc]\r\nYear=1990\r\n");

    const ToolRun run
        = velmtool({ "season", "convert", file(QStringLiteral("old.set")), file(QStringLiteral("out.vls")) });
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QString out = file(QStringLiteral("out.vls"));
    EXPECT_TRUE(season::SeasonDocument::isSeasonDocument(out));
    EXPECT_EQ(name(out, 1), QStringLiteral("Monza"));
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("Length"), out), QStringLiteral("4499"));
    // A new season: nothing of the file it replaced is left.
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Misc"), QStringLiteral("Year"), out), QString());
}

TEST_F(SeasonToolsCommandTest, ConvertRefusesOtherFiles)
{
    writeFileBytes(file(QStringLiteral("odd.set")), QByteArray(14000, ' '));
    writeFileBytes(file(QStringLiteral("out.vls")), "[Track 1]\r\nName=Kept\r\n");
    const ToolRun run
        = velmtool({ "season", "convert", file(QStringLiteral("odd.set")), file(QStringLiteral("out.vls")) });
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("This file is not supported by Gp2 Velmora.")))
        << run.err.toStdString();
    // The refusal has to come before the output is replaced, since convert otherwise discards what
    // was there.
    EXPECT_EQ(name(file(QStringLiteral("out.vls")), 1), QStringLiteral("Kept"));

    EXPECT_EQ(
        velmtool({ "season", "convert", file(QStringLiteral("missing.set")), file(QStringLiteral("x.vls")) }).code, 1);
    EXPECT_EQ(velmtool({ "season", "convert", file(QStringLiteral("odd.set")) }).code, 2);
}

TEST_F(SeasonToolsCommandTest, RandomWithASeedIsRepeatable)
{
    // With 18 tracks for 16 slots two are left over, so the seed decides which tracks are used as
    // well as their order.
    const QString tracks = tracksDir(18);
    const QString a = file(QStringLiteral("a.vls"));
    const QString b = file(QStringLiteral("b.vls"));
    const ToolRun first = velmtool({ "season", "random", tracks, a, "--seed", "99" });
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    ASSERT_EQ(velmtool({ "season", "random", tracks, b, "--seed", "99" }).code, 0);
    // Comparing whole files works because the output's own name does not appear in it; only the
    // track folder does, and both runs share that.
    EXPECT_EQ(readFileBytes(a), readFileBytes(b));
    EXPECT_TRUE(season::SeasonDocument::isSeasonDocument(a));

    QSet<QString> names;
    for (int slot = 1; slot <= 16; ++slot) {
        const QString path
            = season::GetIniValue(QStringLiteral("Track ") + QString::number(slot), QStringLiteral("TPath"), a);
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(tracks).absoluteFilePath());
        // The command reports its choice as one line per slot, the slot number and the stored path
        // with a tab between them.
        EXPECT_TRUE(first.out.contains(QString::number(slot) + QLatin1Char('\t') + path + QLatin1Char('\n')));
        names.insert(name(a, slot));
    }
    // Sixteen different names in sixteen slots mean that no track was used twice.
    EXPECT_EQ(names.size(), 16);
    // The template's other sections come along.
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Misc"), QStringLiteral("Year"), a),
        season::GetIniValue(
            QStringLiteral("Misc"), QStringLiteral("Year"), programDir.file(QStringLiteral("Mall.lda"))));
}

// A season used from another folder must still find its tracks.
TEST_F(SeasonToolsCommandTest, RandomStoresFullPathsForARelativeFolder)
{
    tracksDir(16);
    const QString before = QDir::currentPath();
    // The working directory belongs to the whole process. It is put back straight after the run
    // and before the ASSERT, because a failing ASSERT returns from the test and would leave later
    // tests in a folder that is about to be deleted.
    QDir::setCurrent(dir.path());
    const ToolRun run = velmtool({ "season", "random", "tracks", "out.vls", "--seed", "5" });
    QDir::setCurrent(before);
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    for (int slot = 1; slot <= 16; ++slot) {
        const QString path = season::GetIniValue(
            QStringLiteral("Track ") + QString::number(slot), QStringLiteral("TPath"), file(QStringLiteral("out.vls")));
        EXPECT_TRUE(QFileInfo(path).isAbsolute()) << path.toStdString();
        // By now the working directory is the old one again, so a path stored relative to the test
        // folder would no longer lead to the file.
        EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
    }
}

TEST_F(SeasonToolsCommandTest, RandomRefusesTooFewTracksAndBadArguments)
{
    // One track fewer than the 16 slots, the nearest count that must be refused.
    const QString tracks = tracksDir(15);
    const ToolRun few = velmtool({ "season", "random", tracks, file(QStringLiteral("a.vls")) });
    EXPECT_EQ(few.code, 1);
    EXPECT_TRUE(few.err.contains(QStringLiteral("at least 16 tracks"))) << few.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("a.vls"))));

    EXPECT_EQ(velmtool({ "season", "random", file(QStringLiteral("nowhere")), file(QStringLiteral("a.vls")) }).code, 1);
    // This folder is also too small, which alone would give 1. The 2 shows that the bad seed is
    // noticed first.
    EXPECT_EQ(velmtool({ "season", "random", tracks, file(QStringLiteral("a.vls")), "--seed", "x" }).code, 2);
    EXPECT_EQ(velmtool({ "season", "random", tracks }).code, 2);
}

} // namespace

} // namespace velmora::test
