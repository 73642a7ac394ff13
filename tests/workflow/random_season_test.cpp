/*
 * Checks how sixteen tracks are drawn at random from a list of files and how a season is filled
 * from them. The draw itself is tested on bare names with scripted or seeded picks, so every
 * choice is known or repeatable and no file is touched. The filling is tested on real track files
 * in a temporary folder, each with an information block built from its number. Since the draw
 * shuffles the files, a test reads the track number back from the path in a slot and derives from
 * it what the slot's other values must be.
 */
#include "workflow/random_season.h"

#include "season/profile.h"
#include "season/season_document.h"
#include "season/season_file.h"
#include "support/file_fixtures.h"
#include "support/info_block_fixture.h"
#include "support/qt_gtest_printers.h"

#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <vector>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// Gives t01.dat, t02.dat and so on. The zero padding makes text order equal number order, so a
// sorted draw can be compared with this list directly.
QStringList names(int count)
{
    QStringList files;
    for (int i = 1; i <= count; ++i)
        files << QStringLiteral("t%1.dat").arg(i, 2, 10, QLatin1Char('0'));
    return files;
}

TEST(DrawSeasonTracks, FewerThanSixteenGiveNothing)
{
    // Counting the calls shows that a list that is too short is turned down before anything is
    // drawn. The 0 returned would be a valid choice for any bound.
    int picks = 0;
    const workflow::RandomPick counting = [&picks](int) {
        ++picks;
        return 0;
    };
    EXPECT_TRUE(workflow::drawSeasonTracks(names(15), counting).isEmpty());
    EXPECT_TRUE(workflow::drawSeasonTracks({}, counting).isEmpty());
    EXPECT_EQ(picks, 0);
}

// Each choice is made among exactly the files still left: one drop for each file over 16, then
// one pick per slot from 16 down to 1.
TEST(DrawSeasonTracks, EveryChoiceIsAmongTheFilesRemaining)
{
    for (int count : { 16, 17, 20 }) {
        SCOPED_TRACE(count);
        std::vector<int> bounds;
        const workflow::RandomPick last = [&bounds](int bound) {
            bounds.push_back(bound);
            return bound - 1;
        };
        const QStringList slots = workflow::drawSeasonTracks(names(count), last);
        // For 17 files this is 17, 16, 15 down to 1: the first bound belongs to the one drop, the
        // other sixteen to the slots. With 16 files there is no drop and the list starts at 16.
        std::vector<int> expected;
        for (int left = count; left >= 1; --left)
            expected.push_back(left);
        EXPECT_EQ(bounds, expected);
        // Always taking the last one drops the highest names and fills the slots from the end.
        QStringList reversed = names(16);
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(slots, reversed);
    }
}

TEST(DrawSeasonTracks, SixteenTracksAllGoInInRandomOrder)
{
    // The fixed seed makes the test repeatable. One pick function serves all 20 runs and moves on
    // through its sequence, so the runs differ; creating it inside the loop would give the same
    // order 20 times.
    const workflow::RandomPick pick = workflow::seededPick(20240611);
    QSet<QString> orders;
    for (int run = 0; run < 20; ++run) {
        const QStringList slots = workflow::drawSeasonTracks(names(16), pick);
        ASSERT_EQ(slots.size(), 16);
        QStringList sorted = slots;
        sorted.sort();
        EXPECT_EQ(sorted, names(16));
        orders.insert(slots.join(QLatin1Char(',')));
    }
    EXPECT_GT(orders.size(), 15);
}

// Statistical: over many runs each of 17 tracks is left out about equally often. Expected
// 200 each with a standard deviation near 14; the bound allows more than five of them.
TEST(DrawSeasonTracks, WithSeventeenEachIsLeftOutAboutEquallyOften)
{
    // With 17 files each run leaves out exactly one, so 3400 runs share 3400 omissions among 17
    // files, 200 each. The same holds for slot 1, which each file should fill in one run of 17.
    constexpr int kRuns = 17 * 200;
    const workflow::RandomPick pick = workflow::seededPick(7);
    const QStringList files = names(17);
    std::map<QString, int> leftOut;
    std::map<QString, int> firstSlot;
    for (int run = 0; run < kRuns; ++run) {
        const QStringList slots = workflow::drawSeasonTracks(files, pick);
        ASSERT_EQ(slots.size(), 16);
        for (const QString& file : files) {
            if (!slots.contains(file))
                ++leftOut[file];
        }
        ++firstSlot[slots.first()];
    }
    // Walking the file list rather than the maps matters: a file that was never left out has no
    // entry yet, and the lookup then yields 0, which fails the lower bound.
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_GT(leftOut[file], 120);
        EXPECT_LT(leftOut[file], 280);
        EXPECT_GT(firstSlot[file], 120);
        EXPECT_LT(firstSlot[file], 280);
    }
}

TEST(SeededPick, SameSeedSameDraws)
{
    const workflow::RandomPick a = workflow::seededPick(42);
    const workflow::RandomPick b = workflow::seededPick(42);
    for (int i = 0; i < 50; ++i) {
        const int x = a(17);
        EXPECT_EQ(x, b(17));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 17);
    }
    // Copies draw on from the same sequence rather than repeating it.
    const workflow::RandomPick c = workflow::seededPick(42);
    const workflow::RandomPick copy = c;
    const workflow::RandomPick fresh = workflow::seededPick(42);
    // The order of the calls is the point. The original takes the first number, so the copy must
    // give the second, which is what the fresh sequence gives on its second call.
    const int first = c(1000);
    EXPECT_EQ(first, fresh(1000));
    EXPECT_EQ(copy(1000), fresh(1000));
}

// Makes every numeric field differ by track, so a value that lands in the wrong slot is noticed.
// The remainder by 10 keeps the lap times well formed: track 12 gets the record 1:22.145 and the
// qualifying record 1:12.003.
QByteArray infoBlock(int n, const QString& country)
{
    return ("#GP2INFO|Name|Track " + QByteArray::number(n) + "|Country|" + country.toLatin1() + "|Laps|"
        + QByteArray::number(40 + n) + "|Tyre|" + QByteArray::number(20000 + n) + "|LengthMeters|"
        + QByteArray::number(4000 + n) + "|LapRecord|1:2" + QByteArray::number(n % 10) + ".145|LapRecordQualify|1:1"
        + QByteArray::number(n % 10) + ".003|");
}

// The program folder is declared before the document because members are initialised in that order
// and the document needs its path.
class RandomSeasonTest : public ::testing::Test {
protected:
    TestProgramDir programDir;
    QTemporaryDir tracks;
    season::SeasonDocument document { programDir.path() };

    QString track(int n, const QByteArray& bytes)
    {
        QString path = tracks.filePath(QStringLiteral("t%1.dat").arg(n, 2, 10, QLatin1Char('0')));
        writeFileBytes(path, bytes);
        return path;
    }
    // Reads from the working copy's file, so a test sees what was written there and not a value
    // held in memory.
    QString value(int slot, const char* key) const
    {
        return season::GetIniValue(season::slotSection(slot), QLatin1String(key), document.workingCopy());
    }
};

TEST_F(RandomSeasonTest, FillsEachSlotFromItsTracksInformation)
{
    QStringList files;
    for (int n = 1; n <= 16; ++n)
        files << track(n, trackWithHead(infoBlock(n, n % 2 ? QStringLiteral("Italy") : QStringLiteral("Spain"))));
    document.NewWorkingCopy();
    // Saving under a name first gives the later check for an untitled document something to prove.
    document.saveAs(tracks.filePath(QStringLiteral("named.vls")));
    const QString before = document.workingCopy();

    const workflow::AdjectiveOf adjective = [](const QString& country) { return QStringLiteral("Adj of ") + country; };
    ASSERT_TRUE(workflow::randomSeason(files, document, workflow::seededPick(3), adjective));
    EXPECT_TRUE(document.isUntitled());
    EXPECT_NE(document.workingCopy(), before);
    EXPECT_FALSE(QFileInfo::exists(before));

    QSet<QString> used;
    for (int slot = 1; slot <= 16; ++slot) {
        SCOPED_TRACE(slot);
        const QString path = value(slot, "TPath");
        ASSERT_TRUE(files.contains(path));
        used.insert(path);
        // The slot order is random, so the number comes from the file: t07.dat has the base name
        // t07, which without its first letter reads as 7.
        const int n = QFileInfo(path).baseName().mid(1).toInt();
        const QString country = n % 2 ? QStringLiteral("Italy") : QStringLiteral("Spain");
        EXPECT_EQ(value(slot, "Name"), QStringLiteral("Track %1").arg(n));
        EXPECT_EQ(value(slot, "Country"), country);
        EXPECT_EQ(value(slot, "Adjective"), QStringLiteral("Adj of ") + country);
        EXPECT_EQ(value(slot, "Laps"), QString::number(40 + n));
        EXPECT_EQ(value(slot, "Ware"), QString::number(20000 + n));
        EXPECT_EQ(value(slot, "Length"), QString::number(4000 + n));
        EXPECT_EQ(value(slot, "RTime"), QStringLiteral("1:2%1.145").arg(n % 10));
        EXPECT_EQ(value(slot, "QTime"), QStringLiteral("1:1%1.003").arg(n % 10));
    }
    // Sixteen different paths in sixteen slots mean that no track was used twice.
    EXPECT_EQ(used.size(), 16);
    EXPECT_TRUE(readFileBytes(document.workingCopy()).startsWith("[Track 1]"));
}

TEST_F(RandomSeasonTest, FilesThatAreNoTracksLeaveTheirSlotsEmpty)
{
    QStringList files;
    for (int n = 1; n <= 14; ++n)
        files << track(n, trackWithHead(infoBlock(n, QStringLiteral("Italy"))));
    // Fourteen good files and two bad ones make exactly sixteen, so none is dropped in the draw
    // and both bad ones are bound to reach a slot. That is why exactly two empty slots can be
    // expected whatever the seed.
    const QString plain = track(15, trackWithHead("no block here"));
    const QString broken = track(16, trackWithHead("#GP2INFO|Name|open")); // no closing bar
    files << plain << broken;

    ASSERT_TRUE(workflow::randomSeason(files, document, workflow::seededPick(11), {}));
    int empty = 0;
    for (int slot = 1; slot <= 16; ++slot) {
        const QString path = value(slot, "TPath");
        EXPECT_NE(path, plain);
        EXPECT_NE(path, broken);
        if (path.isEmpty()) {
            ++empty;
            EXPECT_EQ(value(slot, "Name"), QString());
        }
    }
    EXPECT_EQ(empty, 2);
}

TEST_F(RandomSeasonTest, FewerThanSixteenTracksChangeNothing)
{
    document.NewWorkingCopy();
    // The marker must outlive the refused call: the unchanged path shows that no new working copy
    // was begun, and the marker that the old one was not rewritten.
    season::SaveIniValue(
        QStringLiteral("Track 1"), QStringLiteral("Name"), QStringLiteral("Kept"), document.workingCopy());
    const QString before = document.workingCopy();
    QStringList files;
    for (int n = 1; n <= 15; ++n)
        files << track(n, trackWithHead(infoBlock(n, QStringLiteral("Italy"))));
    EXPECT_FALSE(workflow::randomSeason(files, document, workflow::seededPick(1), {}));
    EXPECT_EQ(document.workingCopy(), before);
    EXPECT_EQ(value(1, "Name"), QStringLiteral("Kept"));
}

} // namespace

} // namespace velmora::test
