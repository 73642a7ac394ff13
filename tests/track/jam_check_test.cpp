/*
 * Checks the report that CheckJam makes of a track's jam list against a game directory. Each test
 * writes the jam files with present() and a track naming them with track(), then compares the
 * counts and the report text. The report starts with a summary and an empty line; missing and
 * refused names follow, and found names come last. Names are matched without regard to letter
 * case, but may not lead out of the game directory. A track whose list cannot be read gives a
 * numbered error instead of a report.
 */
#include "track/jam_check.h"

#include "game/game_paths.h"

#include "support/directory_listings.h"
#include "support/error_of.h"
#include "support/file_fixtures.h"
#include "support/jam_list_fixture.h"
#include "support/qt_gtest_printers.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// A game directory "gp2" with the given files inside, and "outside.jam" beside it, which no
// jam name may reach.
class JamCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT, because without a valid temporary folder the paths built below would lead
        // somewhere else.
        ASSERT_TRUE(m_root.isValid());
        QDir().mkpath(gp2());
        writeFileBytes(m_root.filePath(QStringLiteral("outside.jam")), "x");
    }

    QString gp2() const { return m_root.filePath(QStringLiteral("gp2")); }
    QString outside() const { return m_root.filePath(QStringLiteral("outside.jam")); }

    void present(const QStringList& files) const
    {
        for (const QString& file : files)
            writeFileBytes(gp2() + QLatin1Char('/') + file, "x");
    }

    // Each call overwrites the same track.dat, so a test can hold only one track at a time. With
    // the default countByte of -1 the count read back equals the number of names; other values
    // make the count disagree with the names.
    QString track(const QStringList& names, int countByte = -1) const
    {
        QString path = m_root.filePath(QStringLiteral("track.dat"));
        writeFileBytes(path, trackFileWithJamList(names, countByte));
        return path;
    }

private:
    QTemporaryDir m_root;
};

// The trailing spaces belong to the report lines, which are compared character by character.
const QString kFound = QStringLiteral("Found          ");
const QString kMissing = QStringLiteral("Not Found!  ");
const QString kRefused = QStringLiteral("Refused!  ");

TEST_F(JamCheckTest, CountFiveWithThreeNamesCountsTheEmptyEntriesAsMissing)
{
    present({ QStringLiteral("a.jam"), QStringLiteral("b.jam"), QStringLiteral("c.jam") });
    const track::JamCheckResult result = track::CheckJam(track({ "a.jam", "b.jam", "c.jam" }, 5), gp2());
    // The two entries without a name count as missing in the summary, 5 - 3 = 2, but get no line
    // of their own.
    EXPECT_EQ(result.count, 5);
    EXPECT_EQ(result.found, 3);
    EXPECT_EQ(result.lines,
        (QStringList { QStringLiteral("2 of 5 JamFiles was not found in ") + gp2(), QString(), kFound + "a.jam",
            kFound + "b.jam", kFound + "c.jam" }));
}

TEST_F(JamCheckTest, MissingAndRefusedNamesComeBeforeTheFoundOnes)
{
    struct Case {
        const char* what;
        QStringList files; // in the game directory
        QStringList names; // in the track's jam list
        QStringList lines; // after the summary and the empty line
        int found;
    };
    const QString absolute = outside();
    // Names are reported as the track spells them, not as the disk does: KERBS.JAM is found as
    // kerbs.jam and still shown in capitals. Within the missing and refused group, and within the
    // found group, the order of the track's list is kept. A hidden file and a folder of the right
    // name both count as missing. The refused targets include files that do exist, such as
    // outside.jam.
    const std::vector<Case> cases {
        { "all present", { "gamejams/a.jam", "b.jam", "gamejams/x/c.jam" },
            { "gamejams\\a.jam", "b.jam", "gamejams\\x\\c.jam" },
            { kFound + "gamejams\\a.jam", kFound + "b.jam", kFound + "gamejams\\x\\c.jam" }, 3 },
        { "one missing", { "a.jam", "c.jam" }, { "a.jam", "b.jam", "c.jam" },
            { kMissing + "b.jam", kFound + "a.jam", kFound + "c.jam" }, 2 },
        { "other letter case", { "GameJams/Monza/Trees.JAM", "kerbs.jam" },
            { "gamejams\\monza\\trees.jam", "KERBS.JAM" },
            { kFound + "gamejams\\monza\\trees.jam", kFound + "KERBS.JAM" }, 2 },
        { "hidden file", { "gamejams/.hidden.jam", "b.jam" }, { "gamejams\\.hidden.jam", "b.jam" },
            { kMissing + "gamejams\\.hidden.jam", kFound + "b.jam" }, 1 },
        { "folder of that name", { "gamejams/dir.jam/inner.txt" }, { "gamejams\\dir.jam" },
            { kMissing + "gamejams\\dir.jam" }, 0 },
        { "pattern is no wildcard", { "gamejams/a.jam" }, { "gamejams\\*.jam", "gamejams\\?.jam" },
            { kMissing + "gamejams\\*.jam", kMissing + "gamejams\\?.jam" }, 0 },
        { "traversal", { "a.jam" }, { "..\\outside.jam", "a.jam", "gamejams\\..\\..\\outside.jam" },
            { kRefused + "..\\outside.jam", kRefused + "gamejams\\..\\..\\outside.jam", kFound + "a.jam" }, 1 },
        { "absolute", { "a.jam" }, { absolute, "a.jam", "C:\\gp2\\a.jam" },
            { kRefused + absolute, kRefused + "C:\\gp2\\a.jam", kFound + "a.jam" }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The game directory is emptied for each case. Otherwise the b.jam of the first case would
        // still be there and "one missing" would find all three.
        QDir(gp2()).removeRecursively();
        QDir().mkpath(gp2());
        present(c.files);
        const track::JamCheckResult result = track::CheckJam(track(c.names), gp2());
        const int count = static_cast<int>(c.names.size());
        EXPECT_EQ(result.count, count);
        EXPECT_EQ(result.found, c.found);
        // Refused names count as not found: the traversal case has three names and one found, so
        // its summary says 2 of 3.
        const QString summary = c.found == count
            ? QStringLiteral("All %1 JamFiles was found in ").arg(count) + gp2()
            : QStringLiteral("%1 of %2 JamFiles was not found in ").arg(count - c.found).arg(count) + gp2();
        EXPECT_EQ(result.lines, QStringList({ summary, QString() }) + c.lines);
    }
}

// A track's jams in another case than the game folder has them: each folder is listed once for
// the whole check, not once for each name.
TEST_F(JamCheckTest, EachFolderIsListedOnceForTheWholeCheck)
{
    QStringList names;
    for (int n = 0; n < 20; ++n) {
        // The files are written in capitals and listed in lower case, so a direct lookup of the
        // name fails on a file system that tells case apart and the folders have to be listed.
        present({ QStringLiteral("GAMEJAMS/MONZA/JAM%1.JAM").arg(n) });
        names << QStringLiteral("gamejams\\monza\\jam%1.jam").arg(n);
    }
    // Created after the files are written, so that only the work of the check itself is counted.
    const DirectoryListings listings;
    const track::JamCheckResult result = track::CheckJam(track(names), gp2());
    EXPECT_EQ(result.found, names.size());
    // Listing anew for each of the 20 names would give 20 instead of 1 here.
    for (const QString& folder :
        { gp2(), gp2() + QStringLiteral("/GAMEJAMS"), gp2() + QStringLiteral("/GAMEJAMS/MONZA") })
        EXPECT_EQ(listings.of(folder), 1) << folder.toStdString();
}

TEST_F(JamCheckTest, WithoutAGameDirectoryNothingIsFound)
{
    // The file does exist in the fixture's game directory, so a check that fell back to another
    // folder would be noticed. With an empty directory the summary simply ends after "in ".
    present({ QStringLiteral("a.jam") });
    const track::JamCheckResult result = track::CheckJam(track({ "a.jam" }), QString());
    EXPECT_EQ(result.lines,
        (QStringList { QStringLiteral("1 of 1 JamFiles was not found in "), QString(), kMissing + "a.jam" }));
}

TEST_F(JamCheckTest, AnUnreadableJamListIsAnError)
{
    QTemporaryDir dir;
    struct Case {
        const char* what;
        QByteArray bytes; // empty: no file at all
        int error;
    };
    // A count that disagrees with the names is an error when it is too small, while a count that
    // is too large is accepted, as the test with a count of five shows.
    const std::vector<Case> cases {
        { "missing track", {}, 53 },
        { "shorter than the list area", QByteArray(2504, '\x11'), 62 },
        { "no jam list", withGp2Checksum(QByteArray(4096, '\x11')), 5 },
        { "count of zero", trackFileWithJamList({ "a.jam" }, 0), 9 },
        { "more names than counted", trackFileWithJamList({ "a.jam", "b.jam" }, 1), 9 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a file name of its own, made from its label. Since "missing track" writes
        // nothing, its path cannot point at a file left by another case.
        const QString path = dir.filePath(QString::fromLatin1(c.what).replace(QLatin1Char(' '), QLatin1Char('_')));
        if (!c.bytes.isEmpty())
            writeFileBytes(path, c.bytes);
        EXPECT_EQ(errorOf([&] { track::CheckJam(path, gp2()); }), c.error);
    }
}

} // namespace

} // namespace velmora::test
