/*
 * Checks how the tables of gp2.exe are read and written in place: the block of track texts, the
 * laps, length and ware figures of each slot, the season settings and the pit speed. The fixture
 * writes an exe of one edition and opens it; a test then pokes bytes at offsets from GP2Info,
 * calls ExeTables on the same open file and peeks at what is left behind. openExe() has to come
 * first, because it sets the edition the text offset depends on. Errors are compared by the number
 * of the RuntimeError thrown.
 */
#include "game/exe_tables.h"

#include "game/exe_offsets.h"
#include "harnix/runtime_error.h"
#include "harnix/text_codec.h"

#include "support/failing_device.h"
#include "support/gp2_exe_fixture.h"
#include "support/qt_gtest_printers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace velmora::test {

namespace {

// Returns 0 when nothing is thrown, so the same comparison also catches an operation that should
// have failed and did not. Exceptions of other types pass through and fail the test.
int errorNumberOf(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const harnix::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

// Gives sixteen texts, one for each track slot, counted from 1: slot 5 is index 4, "Circuit 5".
QStringList numbered(const char* stem, const char* tail = "")
{
    QStringList out;
    for (int i = 1; i <= 16; ++i)
        out << QStringLiteral("%1 %2%3").arg(QLatin1String(stem)).arg(i).arg(QLatin1String(tail));
    return out;
}

// An empty text still gives its lone zero byte, which keeps the texts after it at their numbers.
QByteArray zeroTerminated(const QStringList& texts)
{
    QByteArray out;
    for (const QString& text : texts)
        out += harnix::toWindows1252(text) + '\0';
    return out;
}

// Takes the length from the array type and drops only the literal's own closing zero, so
// raw("\xC6\x00") has two bytes. A QByteArray made from the bare literal would stop at the first
// zero.
template <size_t N> QByteArray raw(const char (&bytes)[N])
{
    return QByteArray(bytes, N - 1);
}

// Follows each group of texts. With the zero that ends the last text a group closes in a run of 17
// zeros, by which the reader finds the end of the copied country groups.
const QByteArray kGap(16, '\0');
// Lies behind the block and has to survive each write. Its first byte is not zero, so the last gap
// has a clear end.
const QByteArray kGameData("\x5A\xA5 game code that follows the texts", 35);

class ExeTablesTest : public ::testing::Test {
protected:
    // ASSERT in a helper leaves only the helper, so a failed open does not end the test by itself.
    // When this is called again the file must have been closed, because setFileName() needs a
    // closed file.
    void openExe(int version = 2, QIODevice::OpenMode mode = QIODevice::ReadWrite)
    {
        ASSERT_TRUE(temp.isValid());
        exeVersion = version;
        file.setFileName(writeGp2Exe(temp.path(), version));
        ASSERT_TRUE(file.open(mode));
    }

    void poke(qint64 pos, const QByteArray& bytes)
    {
        ASSERT_TRUE(file.seek(pos));
        ASSERT_EQ(file.write(bytes), bytes.size());
        ASSERT_TRUE(file.flush());
    }

    // Uses EXPECT because ASSERT cannot stand in a function that returns a value. Near the end of
    // the file fewer bytes than asked for come back.
    QByteArray peek(qint64 pos, qint64 count)
    {
        EXPECT_TRUE(file.seek(pos));
        return file.read(count);
    }

    qint64 textAt() const { return game::GP2Info::Text(exeVersion); }
    // Goes 100 bytes beyond the read size, so a write past that part shows as well.
    QByteArray textRegion() { return peek(textAt(), game::kTrackTextReadSize + 100); }

    // Declared before file, so file is destroyed and closed first and the folder is removed after
    // it.
    QTemporaryDir temp;
    QFile file;
    int exeVersion = 0;
    const QStringList names = [] {
        QStringList n = numbered("Circuit");
        n[1] = QStringLiteral("Interlagos");
        return n;
    }();
    const QStringList countries = [] {
        QStringList c = numbered("Country");
        c[1] = QStringLiteral("São Paulo"); // a Windows-1252 byte, 0xE3
        return c;
    }();
    // Each ends with a blank, the form in which adjectives are stored; WriteTrackTexts adds it
    // after trimming.
    const QStringList adjectives = numbered("Adjective", " ");
};

TEST_F(ExeTablesTest, UnrecognisedEditionIsRefused)
{
    openExe();
    for (int version : { 0, 8, -1 }) {
        SCOPED_TRACE(version);
        EXPECT_EQ(errorNumberOf([&] { game::ExeTables(file, version); }), 5);
    }
}

TEST_F(ExeTablesTest, TextBlockRoundTripsByteForByteInEveryEdition)
{
    for (int version = 1; version <= 7; ++version) {
        SCOPED_TRACE(version);
        file.close();
        openExe(version);
        const QByteArray block = trackTextBlock(names, countries, adjectives);
        poke(textAt(), block + kGameData);
        const QByteArray before = textRegion();

        game::ExeTables tables(file, version);
        const game::TrackTexts texts = tables.ReadTrackTexts();
        EXPECT_EQ(texts.names, names);
        EXPECT_EQ(texts.countries, countries);
        EXPECT_EQ(texts.adjectives, adjectives);
        EXPECT_EQ(texts.blockLength, block.size());

        // Keeping every text, and giving every text anew as the import stored it, write the same bytes.
        tables.WriteTrackTexts({});
        EXPECT_EQ(textRegion(), before);
        game::TrackTextEntries same;
        // Gives all sixteen entries a value, whereas the {} above left them all unset. The
        // adjectives come back with their blank, are trimmed and get it again, so the bytes do not
        // change.
        for (size_t i = 0; i < 16; ++i)
            same[i] = { texts.names[qsizetype(i)], texts.countries[qsizetype(i)], texts.adjectives[qsizetype(i)] };
        tables.WriteTrackTexts(same);
        EXPECT_EQ(textRegion(), before);
        EXPECT_EQ(file.size(), game::kGameEditions[size_t(version - 1)].exeSize);
    }
}

TEST_F(ExeTablesTest, OnlySlotFiveChanged)
{
    openExe(3);
    // The game's copy groups need not match the first group; only the first one is read.
    QStringList copies = countries;
    for (QString& c : copies)
        c = c.toUpper();
    // The whole layout: names, countries, four more groups of the countries and the adjectives,
    // each followed by a gap. The copies are in capitals here so that reading the wrong group
    // would show.
    const QByteArray old = zeroTerminated(names) + kGap + zeroTerminated(countries) + kGap
        + (zeroTerminated(copies) + kGap).repeated(4) + zeroTerminated(adjectives) + kGap;
    poke(textAt(), old + kGameData);

    game::ExeTables tables(file, exeVersion);
    ASSERT_EQ(tables.ReadTrackTexts().blockLength, old.size());
    game::TrackTextEntries entries;
    // Index 4 is slot 5. The blanks around the texts are there to be trimmed; the adjective then
    // gets one blank at its end.
    entries[4] = { QStringLiteral("  Imola "), QStringLiteral("Italy"), QStringLiteral(" Italian  ") };
    tables.WriteTrackTexts(entries);

    QStringList newNames = names, newCountries = countries, newAdjectives = adjectives;
    newNames[4] = "Imola";
    newCountries[4] = "Italy";
    newAdjectives[4] = "Italian ";
    // The writer replaces the copies by the countries themselves, hence five equal groups although
    // the old copies were in capitals. The name, the adjective and each of the five countries get
    // 4 bytes shorter, 9 to 5 or 12 to 8, so the block shrinks by 7 * 4 = 28 bytes.
    const QByteArray expected = zeroTerminated(newNames) + kGap + (zeroTerminated(newCountries) + kGap).repeated(5)
        + zeroTerminated(newAdjectives) + kGap;
    ASSERT_LE(expected.size(), old.size());
    const QByteArray now = peek(textAt(), old.size() + kGameData.size());
    EXPECT_EQ(now.left(expected.size()), expected);
    // The shorter block is followed by zeros up to the old end; the game's bytes after it stay.
    EXPECT_EQ(now.mid(expected.size(), old.size() - expected.size()), QByteArray(old.size() - expected.size(), '\0'));
    EXPECT_EQ(now.mid(old.size()), kGameData);

    const game::TrackTexts back = game::ExeTables(file, exeVersion).ReadTrackTexts();
    EXPECT_EQ(back.names, newNames);
    EXPECT_EQ(back.countries, newCountries);
    EXPECT_EQ(back.adjectives, newAdjectives);
}

TEST_F(ExeTablesTest, CopyGroupsOfAnyShapeArePassed)
{
    openExe();
    QStringList lastEmpty = countries;
    // With the last text empty the group ends in 18 zeros: the one of text 15, the empty text's
    // own and the 16 of the gap. A reader that took the first 17 zeros as the end would have one
    // left over before the next group.
    lastEmpty[15].clear();
    const QByteArray head = zeroTerminated(names) + kGap + zeroTerminated(countries) + kGap;
    const QByteArray tail = zeroTerminated(adjectives) + kGap;
    struct Case {
        const char* what;
        QByteArray block;
        QStringList countries;
    };
    // The copies are passed by their closing zeros and not by counting texts, so seventeen or
    // fifteen texts in a copy make no difference. The names, the first countries and the
    // adjectives hold sixteen in each case.
    const Case cases[] = {
        { "seventeen texts in each copy",
            head + (zeroTerminated(numbered("Land")) + "Extra" + '\0' + kGap).repeated(4) + tail, countries },
        { "fifteen texts in each copy", head + (zeroTerminated(numbered("Land").mid(1)) + kGap).repeated(4) + tail,
            countries },
        { "the last country empty", trackTextBlock(names, lastEmpty, adjectives), lastEmpty },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        poke(textAt(), c.block + kGameData);
        const game::TrackTexts texts = game::ExeTables(file, exeVersion).ReadTrackTexts();
        EXPECT_EQ(texts.names, names);
        EXPECT_EQ(texts.countries, c.countries);
        EXPECT_EQ(texts.adjectives, adjectives);
        EXPECT_EQ(texts.blockLength, c.block.size());
    }
}

TEST_F(ExeTablesTest, TooLongTextsAreRefusedWithNothingWritten)
{
    openExe();
    poke(textAt(), trackTextBlock(names, countries, adjectives) + kGameData);
    const QByteArray before = textRegion();

    game::ExeTables tables(file, exeVersion);
    tables.ReadTrackTexts();
    game::TrackTextEntries entries;
    // Slot 3 grows from 9 to 29 bytes, 20 more. The country of slot 7 grows from 9 to 22, 13 more
    // in each of five groups, so 65. Slot 10's adjective saves 11, "Adjective 10 " becoming "A ".
    // That leaves the block 74 bytes too long.
    entries[2].name = QStringLiteral("Autodromo Enzo e Dino Ferrari");
    entries[6].country = QStringLiteral("Republic of San Marino");
    entries[9].adjective = QStringLiteral("A"); // shorter: not named
    try {
        tables.WriteTrackTexts(entries);
        FAIL() << "the longer block was written";
    } catch (const harnix::RuntimeError& e) {
        EXPECT_EQ(e.number(), 6);
        EXPECT_TRUE(e.description().startsWith("The track texts do not fit into gp2.exe (")) << e.what();
        // Slots are named from 1, and only the texts that got longer: slot 10 is left out because
        // it shrank.
        EXPECT_TRUE(e.description().endsWith("): slot 3 name, slot 7 country")) << e.what();
    }
    EXPECT_EQ(textRegion(), before);

    // A text may grow when others shrink enough to leave the block no longer.
    game::TrackTextEntries fits;
    // Grows by 7 bytes, while the two below give back 9 and 5, so the block ends up 7 bytes
    // shorter and fits.
    fits[2].name = QStringLiteral("Circuit 3 longer");
    // A null QString is a given text, an empty one; only an entry left unset keeps the old text.
    fits[0].name = QString();
    fits[1].name = QStringLiteral("Inter");
    tables.WriteTrackTexts(fits);
    const game::TrackTexts back = game::ExeTables(file, exeVersion).ReadTrackTexts();
    EXPECT_EQ(back.names.mid(0, 3), (QStringList { "", "Inter", "Circuit 3 longer" }));
    EXPECT_EQ(peek(textAt() + before.indexOf(kGameData), kGameData.size()), kGameData);
}

TEST_F(ExeTablesTest, AnEmptyNameKeepsItsZeroByte)
{
    openExe();
    QStringList withEmpty = names;
    withEmpty[2].clear();
    const QByteArray block = trackTextBlock(withEmpty, countries, adjectives);
    poke(textAt(), block + kGameData);

    game::ExeTables tables(file, exeVersion);
    const game::TrackTexts texts = tables.ReadTrackTexts();
    // The empty name takes part in the count. If it were skipped, every later name would move up a
    // slot and the first country would be read as a name.
    EXPECT_EQ(texts.names, withEmpty);
    EXPECT_EQ(texts.countries, countries);
    game::TrackTextEntries entries;
    entries[2].name = QStringLiteral("   ");
    tables.WriteTrackTexts(entries);
    EXPECT_EQ(peek(textAt(), block.size()), block);
}

TEST_F(ExeTablesTest, NewTextsAreWindows1252)
{
    openExe();
    poke(textAt(), trackTextBlock(names, countries, adjectives) + kGameData);
    game::ExeTables tables(file, exeVersion);
    game::TrackTextEntries entries;
    // The ü and the € have Windows-1252 bytes, 0xFC and 0x80. Ł and ź have none and become
    // question marks, as does the zero character inside the adjective.
    entries[0] = { QStringLiteral("Zürich €"), QStringLiteral("Łódź"), QStringLiteral("a\u0000b") };
    tables.WriteTrackTexts(entries);
    const QByteArray now = peek(textAt(), 40);
    EXPECT_TRUE(now.startsWith(QByteArray("Z\xFCrich \x80\0", 9)));
    const game::TrackTexts back = game::ExeTables(file, exeVersion).ReadTrackTexts();
    EXPECT_EQ(back.names[0], QStringLiteral("Zürich €"));
    EXPECT_EQ(back.countries[0], QStringLiteral("?\u00F3d?"));
    EXPECT_EQ(back.adjectives[0], QStringLiteral("a?b ")); // a zero byte would end the text early
    EXPECT_EQ(back.names.mid(1), names.mid(1));
}

TEST_F(ExeTablesTest, ABlockThatDoesNotEndIsInputPastEnd)
{
    openExe();
    const QByteArray block = trackTextBlock(names, countries, adjectives);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        { "no zero byte at all", QByteArray(3100, 'x') },
        { "final gap not zero", block.left(block.size() - 1) + 'x' },
        { "copy groups without a run of 17 zeros",
            zeroTerminated(names) + kGap + zeroTerminated(countries) + kGap + QByteArray(3000, 'y') },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        poke(textAt(), c.bytes);
        EXPECT_EQ(errorNumberOf([&] { game::ExeTables(file, exeVersion).ReadTrackTexts(); }), 62);
        // Even a write that changes no text has to read the old block first, so it fails with the
        // same number before a byte is written.
        EXPECT_EQ(errorNumberOf([&] { game::ExeTables(file, exeVersion).WriteTrackTexts({}); }), 62);
        EXPECT_EQ(peek(textAt(), c.bytes.size()), c.bytes);
    }
}

TEST_F(ExeTablesTest, TrackItems)
{
    openExe(7);
    const qint64 laps = game::GP2Info::Laps(7), length = game::GP2Info::Length(7), ware = game::GP2Info::Ware();
    poke(laps, QByteArray(16, '\x11'));
    // A length entry takes 7 bytes, of which the first two hold the figure; the rest must keep
    // their 0xEE.
    for (int i = 0; i < 16; ++i)
        poke(length + 7 * i, QByteArray(7, '\xEE'));
    poke(ware, QByteArray(32, '\xCD'));

    struct Case {
        game::TrackItem item;
        int slot;
        const char* text;
        qint64 pos;
        QByteArray bytes; // expected at pos afterwards
        const char* readBack;
    };
    // Laps are limited, so "2" is stored as 3 and "200" as 126. An empty text writes nothing, and
    // the old pattern reads back: 0x11 is 17, 0xCDCD is 52685, and 0xEEEE is 61166 feet or 18636
    // m. 9999 m times 3.28212677519917 is 32817.99, stored as 32818 or 0x8032, low byte first.
    // 40000 shows that a ware figure is unsigned.
    const Case cases[] = {
        { game::TrackItem::Laps, 1, "2", laps, "\x03", "3" },
        { game::TrackItem::Laps, 2, "200", laps + 1, "\x7E", "126" },
        { game::TrackItem::Laps, 3, " 50 ", laps + 2, "\x32", "50" },
        { game::TrackItem::Laps, 4, "", laps + 3, "\x11", "17" },
        { game::TrackItem::Length, 1, "9999", length, QByteArray("\x32\x80\xEE\xEE\xEE\xEE\xEE", 7), "9999" },
        { game::TrackItem::Length, 2, "0", length + 7, QByteArray("\0\0\xEE", 3), "0" },
        { game::TrackItem::Length, 3, "", length + 14, "\xEE\xEE", "18636" },
        { game::TrackItem::Ware, 5, "40000", ware + 8, "\x40\x9C\xCD\xCD", "40000" },
        { game::TrackItem::Ware, 16, "", ware + 30, "\xCD\xCD", "52685" },
    };
    game::ExeTables tables(file, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " slot " + std::to_string(c.slot));
        tables.WriteTrackItem(c.slot, c.item, QString::fromLatin1(c.text));
        EXPECT_EQ(peek(c.pos, c.bytes.size()), c.bytes);
        EXPECT_EQ(tables.ReadTrackItem(c.slot, c.item), QString::fromLatin1(c.readBack));
    }
    // The read of a length is the nearest whole metre.
    poke(length + 7 * 15, QByteArray("\x01\x00", 2));
    // One foot is 0.30 m and reads as 0; the two feet below are 0.61 m and read as 1.
    EXPECT_EQ(tables.ReadTrackItem(16, game::TrackItem::Length), QStringLiteral("0"));
    poke(length + 7 * 15, QByteArray("\x02\x00", 2));
    EXPECT_EQ(tables.ReadTrackItem(16, game::TrackItem::Length), QStringLiteral("1"));
}

// gp2.exe keeps a length in feet, 3.28212677519917 to the metre. At 0 and 9999 m a factor cut to
// 3.2821 rounds to the same bytes; at these lengths it does not.
TEST_F(ExeTablesTest, LengthsAreFeetInTheTable)
{
    openExe(7);
    const qint64 length = game::GP2Info::Length(7);
    game::ExeTables tables(file, 7);
    struct Written {
        const char* metres;
        QByteArray feet; // little-endian
    };
    // 4500 m is 14769.57 feet, stored as 14770 or 0x39B2, low byte first. 19967 m is 65534.2 feet;
    // one metre more would be 65537.5, above the 65535 that two bytes hold.
    const Written written[] = {
        { "4500", QByteArray("\xB2\x39", 2) }, { "5000", QByteArray("\x1B\x40", 2) },
        { "4000", QByteArray("\x49\x33", 2) }, { "2500", QByteArray("\x0D\x20", 2) },
        { "19967", QByteArray("\xFE\xFF", 2) }, // the longest that fits in 16 bits
    };
    for (const Written& c : written) {
        SCOPED_TRACE(c.metres);
        tables.WriteTrackItem(1, game::TrackItem::Length, QString::fromLatin1(c.metres));
        EXPECT_EQ(peek(length, 2), c.feet);
        EXPECT_EQ(tables.ReadTrackItem(1, game::TrackItem::Length), QString::fromLatin1(c.metres));
    }
    struct Read {
        QByteArray feet;
        const char* metres;
    };
    // 1239 / 3.28212677519917 is 377.4991, just under the half, so a slightly smaller factor
    // already tips the result. The largest stored value, 65535 feet, is 19967.24 m.
    const Read read[] = {
        { QByteArray("\xD7\x04", 2), "377" }, // 1239 ft: 378 m with the cut factor
        { QByteArray("\xB2\x39", 2), "4500" },
        { QByteArray("\xFF\xFF", 2), "19967" },
    };
    for (const Read& c : read) {
        SCOPED_TRACE(c.metres);
        poke(length + 7 * 2, c.feet);
        EXPECT_EQ(tables.ReadTrackItem(3, game::TrackItem::Length), QString::fromLatin1(c.metres));
    }
}

TEST_F(ExeTablesTest, BadTrackItemTextsWriteNothing)
{
    openExe();
    struct Case {
        game::TrackItem item;
        int slot;
        const char* text;
        int error;
    };
    // A text that is not wholly a number gives 13, a number out of the item's range gives 6, and a
    // slot outside 1 to 16 gives 9. Laps has no range case here, as a figure such as 200 is
    // limited instead of refused.
    const Case cases[] = {
        { game::TrackItem::Laps, 1, "abc", 13 },
        { game::TrackItem::Laps, 1, "12x", 13 },
        { game::TrackItem::Length, 1, "5 km", 13 },
        { game::TrackItem::Length, 1, "20000", 6 },
        { game::TrackItem::Length, 1, "19968", 6 }, // over 65535 ft
        { game::TrackItem::Length, 1, "-5", 6 },
        { game::TrackItem::Ware, 1, "70000", 6 },
        { game::TrackItem::Ware, 1, "-1", 6 },
        { game::TrackItem::Ware, 0, "5", 9 },
        { game::TrackItem::Laps, 17, "5", 9 },
    };
    game::ExeTables tables(file, exeVersion);
    // One snapshot over all three tables, so a write to a wrong slot or table would be seen too.
    const auto all = [this] {
        return peek(game::GP2Info::Laps(2), 16) + peek(game::GP2Info::Length(2), 7 * 16)
            + peek(game::GP2Info::Ware(), 32);
    };
    const QByteArray before = all();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(errorNumberOf([&] { tables.WriteTrackItem(c.slot, c.item, QString::fromLatin1(c.text)); }), c.error);
    }
    EXPECT_EQ(all(), before);
}

TEST_F(ExeTablesTest, ReadSettings)
{
    openExe(5);
    struct Case {
        game::ExeSetting item;
        qint64 pos;
        QByteArray bytes;
        std::optional<QString> expected;
    };
    // The list is 26 bytes long, these eleven and fifteen zeros. After the first six come 101,
    // 100, 255, 150 and 99, the values around what two digits can hold.
    QByteArray points("\x0A\x06\x04\x03\x02\x01\x65\x64\xFF\x96\x63", 11);
    points += QByteArray(15, '\0');
    // Each of the five aids bytes gives seven digits, lowest bit first: 0x01 is 1000000 and 0x40
    // is 0000001. A byte above 0x7F counts as none set, so 0x85 gives seven zeros. UseTeam and
    // CCFuel give no text for a byte that is neither of their two values. Power, grip and weight
    // are signed 16-bit numbers, low byte first: FB FF is -5 and 00 80 is -32768.
    const Case cases[] = {
        { game::ExeSetting::Aids, game::GP2Info::Help(), raw("\x7F\x00\x85\x01\x40"),
            QStringLiteral("1111111"
                           "0000000"
                           "0000000"
                           "1000000"
                           "0000001") },
        { game::ExeSetting::UseTeam, game::GP2Info::UseTeam(), "\xFF", QStringLiteral("0") },
        { game::ExeSetting::UseTeam, game::GP2Info::UseTeam(), QByteArray(1, '\0'), QStringLiteral("1") },
        { game::ExeSetting::UseTeam, game::GP2Info::UseTeam(), "\x07", std::nullopt },
        { game::ExeSetting::CCFuel, game::GP2Info::CCFuel(), "\xEB", QStringLiteral("1") },
        { game::ExeSetting::CCFuel, game::GP2Info::CCFuel(), "\x74", QStringLiteral("0") },
        { game::ExeSetting::CCFuel, game::GP2Info::CCFuel(), "\x09", std::nullopt },
        { game::ExeSetting::OneAsNull, game::GP2Info::OneAsNull(5), "\xFF", QStringLiteral("1") },
        { game::ExeSetting::OneAsNull, game::GP2Info::OneAsNull(5), "\xFE", QStringLiteral("0") },
        // 101 means no points; other figures of 100 or more read as the most two digits hold.
        { game::ExeSetting::Point, game::GP2Info::Point(5), points,
            QStringLiteral("1006040302010099999999") + QStringLiteral("00").repeated(15) },
        { game::ExeSetting::Year, game::GP2Info::Level(5), "1994", QStringLiteral("1994") },
        { game::ExeSetting::QPower, game::GP2Info::PQPower(), "\xFB\xFF", QStringLiteral("-5") },
        { game::ExeSetting::RPower, game::GP2Info::PRPower(), "\x0C\x03", QStringLiteral("780") },
        { game::ExeSetting::Grip, game::GP2Info::PGrip(), raw("\xC6\x00"), QStringLiteral("198") },
        { game::ExeSetting::Weight, game::GP2Info::PWeight(), "\x21\x05", QStringLiteral("1313") },
        { game::ExeSetting::CWeight, game::GP2Info::CWeight(), raw("\x00\x80"), QStringLiteral("-32768") },
    };
    game::ExeTables tables(file, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(seasonKey(c.item).toStdString() + " " + c.bytes.toHex().toStdString());
        poke(c.pos, c.bytes);
        EXPECT_EQ(tables.ReadSetting(c.item), c.expected);
    }
}

TEST_F(ExeTablesTest, SaveRecordSwitchBothWays)
{
    openExe();
    game::ExeTables tables(file, exeVersion);
    // The switch is four bytes in two places, two at SaveLapTime and two at SaveLapTime2. It reads
    // as on only when all four match; a single other byte, 0x8F for 0x90, makes it off.
    const std::pair<QByteArray, const char*> reads[] = {
        { "\x64\x90\x90\x90", "1" },
        { "\x64\x90\x90\x8F", "0" },
        { "\x5C\x72\x72\x5C", "0" },
    };
    for (const auto& [bytes, expected] : reads) {
        poke(game::GP2Info::SaveLapTime(), bytes.left(2));
        poke(game::GP2Info::SaveLapTime2(), bytes.mid(2));
        EXPECT_EQ(tables.ReadSetting(game::ExeSetting::SaveLap), QString::fromLatin1(expected));
    }
    // An empty text counts as off here, unlike the number settings, where it leaves the bytes
    // alone.
    const std::pair<const char*, QByteArray> writes[] = {
        { "1", "\x64\x90\x90\x90" },
        { "0", "\x5C\x72\x72\x5C" },
        { "", "\x5C\x72\x72\x5C" },
    };
    for (const auto& [text, bytes] : writes) {
        tables.WriteSetting(game::ExeSetting::SaveLap, QString::fromLatin1(text));
        EXPECT_EQ(peek(game::GP2Info::SaveLapTime(), 2) + peek(game::GP2Info::SaveLapTime2(), 2), bytes);
    }
}

TEST_F(ExeTablesTest, WriteSettings)
{
    openExe(4);
    struct Case {
        game::ExeSetting item;
        const char* text;
        qint64 pos;
        QByteArray before;
        QByteArray after; // == before: left as it was
    };
    const QByteArray pointsBefore(26, '\x07');
    QByteArray pointsAfter("\x0A\x06\x04\x03\x02\x01", 6);
    pointsAfter += QByteArray(20, '\0');
    // Points are taken as 26 pairs of characters, where " 6" is 6; a shorter text, or one with a
    // pair such as "xx" or "-1", leaves the whole list as it was. The year is padded with blanks
    // or cut to four characters. Aids digits are lowest bit first, 0100111 giving 2 + 16 + 32 + 64
    // = 0x72, and digits that are not given count as 0.
    const Case cases[] = {
        { game::ExeSetting::Point,
            "10 6 4 3 2 1"
            "0000000000000000000000000000000000000000",
            game::GP2Info::Point(4), pointsBefore, pointsAfter },
        { game::ExeSetting::Point, "1006040302", game::GP2Info::Point(4), pointsBefore, pointsBefore },
        { game::ExeSetting::Point, "10xx040302010000000000000000000000000000000000000000", game::GP2Info::Point(4),
            pointsBefore, pointsBefore },
        { game::ExeSetting::Point, "10-1040302010000000000000000000000000000000000000000", game::GP2Info::Point(4),
            pointsBefore, pointsBefore },
        { game::ExeSetting::Point, "", game::GP2Info::Point(4), pointsBefore, pointsBefore },
        { game::ExeSetting::OneAsNull, "0", game::GP2Info::OneAsNull(4), raw("\x00"), "\xFE" },
        { game::ExeSetting::OneAsNull, "1", game::GP2Info::OneAsNull(4), raw("\x00"), "\xFF" },
        { game::ExeSetting::OneAsNull, "x", game::GP2Info::OneAsNull(4), raw("\x00"), "\xFF" },
        { game::ExeSetting::Year, "95", game::GP2Info::Level(4), "1994", "95  " },
        { game::ExeSetting::Year, "19945", game::GP2Info::Level(4), "0000", "1994" },
        { game::ExeSetting::Aids, "11111110111111011111101001110100001", game::GP2Info::Help(), "\xFF\xFF\xFF\xFF\xFF",
            "\x7F\x7E\x7E\x72\x42" },
        { game::ExeSetting::Aids, "1", game::GP2Info::Help(), "\xFF\xFF\xFF\xFF\xFF", QByteArray("\x01\0\0\0\0", 5) },
        { game::ExeSetting::QPower, "-5", game::GP2Info::PQPower(), raw("\x00\x00"), "\xFB\xFF" },
        { game::ExeSetting::RPower, "780", game::GP2Info::PRPower(), raw("\x00\x00"), "\x0C\x03" },
        { game::ExeSetting::Grip, "", game::GP2Info::PGrip(), "\x12\x34", "\x12\x34" },
        { game::ExeSetting::Weight, "1313", game::GP2Info::PWeight(), raw("\x00\x00"), "\x21\x05" },
        { game::ExeSetting::CWeight, "32767", game::GP2Info::CWeight(), raw("\x00\x00"), "\xFF\x7F" },
        { game::ExeSetting::UseTeam, "1", game::GP2Info::UseTeam(), "\x07", QByteArray(1, '\0') },
        { game::ExeSetting::UseTeam, "0", game::GP2Info::UseTeam(), "\x07", "\xFF" },
        { game::ExeSetting::UseTeam, "", game::GP2Info::UseTeam(), "\x07", "\xFF" },
        { game::ExeSetting::CCFuel, "1", game::GP2Info::CCFuel(), "\x07", "\xEB" },
        { game::ExeSetting::CCFuel, "0", game::GP2Info::CCFuel(), "\x07", "\x74" },
        { game::ExeSetting::CCFuel, "2", game::GP2Info::CCFuel(), "\x07", "\x07" },
    };
    game::ExeTables tables(file, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(seasonKey(c.item).toStdString() + " \"" + c.text + "\"");
        poke(c.pos, c.before);
        tables.WriteSetting(c.item, QString::fromLatin1(c.text));
        EXPECT_EQ(peek(c.pos, c.before.size()), c.after);
        // Nothing beyond the item's bytes.
        EXPECT_EQ(peek(c.pos + c.before.size(), 1), QByteArray(1, '\0'));
    }
}

TEST_F(ExeTablesTest, BadNumbersWriteNothing)
{
    openExe();
    poke(game::GP2Info::PQPower(), "\x12\x34");
    game::ExeTables tables(file, exeVersion);
    // The two range cases lie outside a signed 16-bit number, which ends at -32768 and 32767; the
    // last misses it by one.
    const std::pair<const char*, int> cases[] = { { "fast", 13 }, { "7 8", 13 }, { "40000", 6 }, { "-32769", 6 } };
    for (const auto& [text, error] : cases) {
        SCOPED_TRACE(text);
        const QString value = QString::fromLatin1(text);
        EXPECT_EQ(errorNumberOf([&] { tables.WriteSetting(game::ExeSetting::QPower, value); }), error);
        EXPECT_EQ(peek(game::GP2Info::PQPower(), 2), QByteArray("\x12\x34"));
    }
}

TEST_F(ExeTablesTest, PitSpeed)
{
    openExe();
    game::ExeTables tables(file, exeVersion);
    const auto limiter = [this] { return peek(game::GP2Info::NoPitSpeed(), 1); };
    const auto limit = [this] { return peek(game::GP2Info::PitSpeed(), 4); };

    // The limit is stored as speed * 324 + 392 in four bytes, low byte first: 50 gives 16592 or
    // 0x40D0, and 201 further down gives 65516 or 0xFFEC.
    tables.writePitSpeed("0", "50");
    EXPECT_EQ(limiter(), QByteArray("\x74"));
    EXPECT_EQ(limit(), QByteArray("\xD0\x40\0\0", 4)); // 16592
    game::PitSpeedTexts read = tables.readPitSpeed();
    EXPECT_EQ(read.noSpeed, QStringLiteral("0"));
    EXPECT_EQ(read.speed, QStringLiteral("50"));

    tables.writePitSpeed("1", "201");
    EXPECT_EQ(limiter(), QByteArray("\xEB"));
    EXPECT_EQ(limit(), QByteArray("\xEC\xFF\0\0", 4)); // 65516
    EXPECT_EQ(tables.readPitSpeed().noSpeed, QStringLiteral("1"));

    // An empty speed leaves the limit; a bad one writes neither byte.
    tables.writePitSpeed("0", "");
    EXPECT_EQ(limiter(), QByteArray("\x74"));
    EXPECT_EQ(limit(), QByteArray("\xEC\xFF\0\0", 4));
    // The speed has to be converted before the limiter byte is written; in the other order the
    // limiter would already be 0xEB when the error comes.
    EXPECT_EQ(errorNumberOf([&] { tables.writePitSpeed("1", "quick"); }), 13);
    EXPECT_EQ(limiter(), QByteArray("\x74"));

    // A limiter byte of another value leaves NoSpeed as it was; the speed is rounded halves to even.
    poke(game::GP2Info::NoPitSpeed(), "\x90");
    poke(game::GP2Info::PitSpeed(), QByteArray("\xF4\x01\0\0", 4)); // 500: (500 - 392) / 324 = 0.33
    read = tables.readPitSpeed();
    EXPECT_EQ(read.noSpeed, std::nullopt);
    EXPECT_EQ(read.speed, QStringLiteral("0"));
    poke(game::GP2Info::PitSpeed(), QByteArray("\x2A\x02\0\0", 4)); // 554: exactly 0.5
    EXPECT_EQ(tables.readPitSpeed().speed, QStringLiteral("0"));
    poke(game::GP2Info::PitSpeed(), QByteArray("\x6E\x04\0\0", 4)); // 1134: 2.29
    EXPECT_EQ(tables.readPitSpeed().speed, QStringLiteral("2"));
}

TEST_F(ExeTablesTest, TruncatedFileIsInputPastEndAndStaysItsSize)
{
    ASSERT_TRUE(temp.isValid());
    // Shorter than the first item, and ending inside the text block.
    for (qint64 size : { qint64(500000), qint64(game::GP2Info::Text(2) + 100) }) {
        SCOPED_TRACE(size);
        file.close();
        // Made here and not by openExe(), because the file is cut short on purpose. It is opened
        // for writing so that a write past the end could really make it longer.
        file.setFileName(temp.filePath("gp2.exe"));
        writeSizedFile(file.fileName(), size);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        game::ExeTables tables(file, 2);
        const std::function<void()> operations[] = {
            [&] { tables.ReadTrackTexts(); },
            [&] { tables.WriteTrackTexts({}); },
        };
        for (const auto& operation : operations)
            EXPECT_EQ(errorNumberOf(operation), 62);
        // The longer file may hold some of the other items, so only the first size, which ends
        // before them, can demand an error from each.
        if (size != 500000)
            continue;
        for (game::TrackItem item : { game::TrackItem::Laps, game::TrackItem::Length, game::TrackItem::Ware }) {
            EXPECT_EQ(errorNumberOf([&] { tables.ReadTrackItem(16, item); }), 62);
            EXPECT_EQ(errorNumberOf([&] { tables.WriteTrackItem(16, item, "10"); }), 62);
        }
        for (game::ExeSetting item : { game::ExeSetting::Point, game::ExeSetting::OneAsNull, game::ExeSetting::Year,
                 game::ExeSetting::SaveLap, game::ExeSetting::Aids, game::ExeSetting::QPower, game::ExeSetting::RPower,
                 game::ExeSetting::Grip, game::ExeSetting::Weight, game::ExeSetting::CWeight, game::ExeSetting::UseTeam,
                 game::ExeSetting::CCFuel }) {
            SCOPED_TRACE(seasonKey(item).toStdString());
            EXPECT_EQ(errorNumberOf([&] { tables.ReadSetting(item); }), 62);
            // Points need their full 52 characters here: a shorter text would be left unwritten
            // without an error, and the end of the file would not be met.
            const QString text
                = item == game::ExeSetting::Point ? QStringLiteral("01").repeated(26) : QStringLiteral("1");
            EXPECT_EQ(errorNumberOf([&] { tables.WriteSetting(item, text); }), 62);
        }
        EXPECT_EQ(errorNumberOf([&] { tables.readPitSpeed(); }), 62);
        EXPECT_EQ(errorNumberOf([&] { tables.writePitSpeed("1", "50"); }), 62);
        file.close();
        // Writing past the end makes a file longer, so the unchanged size shows that the end is
        // noticed before anything goes out there.
        EXPECT_EQ(QFile(file.fileName()).size(), size);
    }
}

TEST_F(ExeTablesTest, AReadOnlyExeIsNeverWritten)
{
    openExe(2, QIODevice::ReadOnly);
    game::ExeTables tables(file, exeVersion);
    EXPECT_EQ(tables.ReadTrackItem(1, game::TrackItem::Laps), QStringLiteral("0"));
    EXPECT_EQ(errorNumberOf([&] { tables.WriteTrackItem(1, game::TrackItem::Laps, "50"); }), 75);
    EXPECT_EQ(errorNumberOf([&] { tables.WriteSetting(game::ExeSetting::SaveLap, "1"); }), 75);
    EXPECT_EQ(errorNumberOf([&] { tables.writePitSpeed("1", "50"); }), 75);
    EXPECT_EQ(peek(game::GP2Info::Laps(2), 1), QByteArray(1, '\0'));
    EXPECT_EQ(peek(game::GP2Info::SaveLapTime(), 2), QByteArray(2, '\0'));
}

TEST_F(ExeTablesTest, AFullDiskFailsTheWriteAsPathFileAccess)
{
    openExe();
    poke(textAt(), trackTextBlock(names, countries, adjectives) + kGameData);
    const QByteArray exe = peek(0, file.size());
    const struct {
        const char* name;
        std::function<void(game::ExeTables&)> write;
        // The number of bytes the device takes before it fails. 100 stops the text block midway, 2
        // stops the save lap switch between its two places, and 1 stops the pit speed right after
        // the limiter byte, which is therefore written first.
        qint64 goodBytes; // fewer than the write needs
    } cases[] = {
        { "track texts", [](game::ExeTables& t) { t.WriteTrackTexts({}); }, 0 },
        { "track texts, part of the block", [](game::ExeTables& t) { t.WriteTrackTexts({}); }, 100 },
        { "laps", [](game::ExeTables& t) { t.WriteTrackItem(1, game::TrackItem::Laps, "50"); }, 0 },
        { "save lap switch, its second part",
            [](game::ExeTables& t) { t.WriteSetting(game::ExeSetting::SaveLap, "1"); }, 2 },
        { "pit limiter", [](game::ExeTables& t) { t.writePitSpeed("1", "50"); }, 0 },
        { "pit speed after the limiter", [](game::ExeTables& t) { t.writePitSpeed("1", "50"); }, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case, since the device writes into it and part of a write may
        // already have gone in.
        QByteArray bytes = exe;
        FailingDevice device(&bytes, c.goodBytes);
        ASSERT_TRUE(device.open(QIODevice::ReadWrite));
        game::ExeTables tables(device, exeVersion);
        EXPECT_EQ(errorNumberOf([&] { c.write(tables); }), 75);
        EXPECT_EQ(device.written(), c.goodBytes);
        EXPECT_EQ(bytes.size(), exe.size());
    }
}

} // namespace

} // namespace velmora::test
