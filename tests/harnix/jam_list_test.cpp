/*
 * Checks how a JAM name list is read, first from a window in memory and then from a track file on
 * disk. The window tests build a block whose tail is a count byte, a zero byte and the names
 * parted by zero bytes, and hand it to readJamList. The file tests put such a list into a
 * temporary file and go through readTrackJamList, which has to find the window first. Lists that
 * cannot be read must end in a harnix::RuntimeError with the expected number.
 */
#include "harnix/jam_list.h"

#include "harnix/runtime_error.h"
#include "support/file_fixtures.h"
#include "support/jam_list_fixture.h"
#include "support/qt_gtest_printers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// A jam window: filler, then `list`, the list's last byte ending the window.
QByteArray windowEndingWith(const QByteArray& list, char filler = '\x11')
{
    // The list must fit into the window, or the result is longer than kJamWindowSize. The default
    // filler is not zero, so a search for the zero byte before the first name cannot stop in the
    // filler.
    return QByteArray(harnix::kJamWindowSize - list.size(), filler) + list;
}

// The bytes of a literal, zero bytes included.
template <std::size_t N> QByteArray bytes(const char (&text)[N])
{
    // N counts the literal's closing zero, which is left off. The length has to be given because a
    // QByteArray made from a bare pointer ends at the first zero: "\x01\0a.jam" would shrink from
    // 7 bytes to 1.
    return QByteArray(text, N - 1);
}

QStringList listOf(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* n : names)
        out << QString::fromUtf8(n);
    return out;
}

// Gives each file test a folder of its own that is removed with the fixture.
class JamListFile : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        QString path = m_dir.filePath(name);
        writeFileBytes(path, bytes);
        return path;
    }
    QTemporaryDir m_dir;
};

TEST(JamList, ReadsTheNamesOfTheWindow)
{
    struct Case {
        const char* what;
        QByteArray window;
        QStringList expected;
    };
    // In the row with zero filler, zeros also stand before the list and after the 7. The zero
    // nearest the first ".jam" decides, so the count is 2 and not 7.
    const std::vector<Case> cases = {
        { "three names", windowEndingWith(jamListBytes(listOf({ "a.jam", "b.jam", "c.jam" }))),
            listOf({ "a.jam", "b.jam", "c.jam" }) },
        { "count 5 leaves two empty entries", windowEndingWith(jamListBytes(listOf({ "a.jam", "b.jam", "c.jam" }), 5)),
            listOf({ "a.jam", "b.jam", "c.jam", "", "" }) },
        { "upper-case extension and backslash paths",
            windowEndingWith(jamListBytes(listOf({ "GAMEJAMS\\PIT.JAM", "tracks\\monza\\tree.Jam" }))),
            listOf({ "GAMEJAMS\\PIT.JAM", "tracks\\monza\\tree.Jam" }) },
        { "Windows-1252 names", windowEndingWith(bytes("\x01\0jams\\\xE9t\xE9\x80.jam")),
            QStringList { QStringLiteral("jams\\\u00E9t\u00E9\u20AC.jam") } },
        // A remainder of four bytes or fewer is no name.
        { "short remainder dropped", windowEndingWith(bytes("\x02\0a.jam\0abcd")), listOf({ "a.jam", "" }) },
        { "count byte before the zero nearest the first .jam",
            windowEndingWith(bytes("\x07\0\x02\0x.jam\0y.jam"), '\0'), listOf({ "x.jam", "y.jam" }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(harnix::readJamList(c.window), c.expected);
    }
}

TEST(JamList, FirstJamMayStandFiftyBytesIn)
{
    // The '.' of the first ".jam" at window index 50 is the earliest place that still works.
    const QByteArray window = QByteArray(47, '\x11') + jamListBytes(listOf({ "x.jam", "y.jam" }));
    // 47 filler bytes, the count byte, the zero byte and the 'x' take indexes 0 to 49.
    ASSERT_EQ(window.indexOf(".jam"), 50);
    EXPECT_EQ(harnix::readJamList(window), listOf({ "x.jam", "y.jam" }));
    // Without its first byte the window has the '.' at index 49, one too early.
    EXPECT_THROW(harnix::readJamList(window.mid(1)), harnix::RuntimeError);
}

TEST(JamList, DamagedListsAreReportedWithTheirReason)
{
    // The 50 bytes before ".jam" are indexes 100 to 149. The zero at 100 is still found, but its
    // count byte would be at 99, outside that part.
    QByteArray countOutside(harnix::kJamWindowSize, '\x11');
    countOutside[100] = 0; // the only zero, exactly 50 bytes before ".jam"
    countOutside.replace(150, 4, ".jam");

    struct Case {
        const char* what;
        QByteArray window;
        int number;
        const char* inDescription;
    };
    // Lists whose layout cannot be found give 5, and a count that does not suit the names gives 9.
    const std::vector<Case> cases = {
        { "no .jam", QByteArray(harnix::kJamWindowSize, '\x11'), 5, "no \".jam\"" },
        { ".jam in the first 50 bytes", bytes("\x01\0a.jam") + QByteArray(harnix::kJamWindowSize - 7, '\x11'), 5,
            "too close" },
        { "no zero byte before .jam", windowEndingWith("trees.jam"), 5, "no zero byte" },
        { "count byte outside the part searched", countOutside, 5, "count byte" },
        { "count 0", windowEndingWith(jamListBytes(listOf({ "a.jam" }), 0)), 9, "counts 0" },
        { "more names than the count", windowEndingWith(jamListBytes(listOf({ "a.jam", "b.jam", "c.jam" }), 2)), 9,
            "more names" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            harnix::readJamList(c.window);
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "no error";
        } catch (const harnix::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_TRUE(e.description().contains(QLatin1String(c.inDescription))) << e.what();
        }
    }
}

TEST_F(JamListFile, TrackFileWindowEndsFiveBytesBeforeTheEnd)
{
    const QString path
        = write(QStringLiteral("track.dat"), trackFileWithJamList(listOf({ "a.jam", "b.jam", "c.jam" })));
    EXPECT_EQ(harnix::readTrackJamList(path), listOf({ "a.jam", "b.jam", "c.jam" }));

    // In a file of exactly 2505 bytes the window starts at offset 0, and a first ".jam" 50 bytes in is found.
    const QStringList names { QStringLiteral("x.jam"), QString(2441, QLatin1Char('t')) + QStringLiteral(".jam") };
    // The sum is 47 bytes ahead of the list, 2 for count and zero, 5 for "x.jam", 1 for the zero
    // between and 2445 for the long name: 2500, and five more bytes close the file.
    const QByteArray exact = trackFileWithJamList(names, -1, harnix::kJamWindowStart);
    ASSERT_EQ(exact.indexOf(".jam"), 50);
    EXPECT_EQ(harnix::readTrackJamList(write(QStringLiteral("exact.dat"), exact)), names);
}

TEST_F(JamListFile, ShortOrMissingFilesFail)
{
    // One byte less than the smallest file that still holds a whole window.
    const QString shortPath = write(QStringLiteral("short.dat"), QByteArray(harnix::kJamWindowStart - 1, '\x11'));
    try {
        harnix::readTrackJamList(shortPath);
        ADD_FAILURE() << "no error";
    } catch (const harnix::RuntimeError& e) {
        EXPECT_EQ(e.number(), 62);
        EXPECT_EQ(e.description(), QStringLiteral("Input past end of file"));
    }
    try {
        harnix::readTrackJamList(m_dir.filePath(QStringLiteral("missing.dat")));
        ADD_FAILURE() << "no error";
    } catch (const harnix::RuntimeError& e) {
        EXPECT_EQ(e.number(), 53);
    }
}

} // namespace

} // namespace velmora::test
