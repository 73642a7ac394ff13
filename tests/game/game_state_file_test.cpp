/*
 * Checks reading and writing of the quick race byte and the lap records in a game state file, and
 * of the same records in a lap record file, where they start at 32 instead of 649. Most tests
 * build the bytes in memory, run one write through a QBuffer and compare the result with the
 * original, so a stray byte shows as well as a wrong field. An empty text means that its field is
 * left alone. Failures are checked by error number, and where the input is refused the bytes must
 * be unchanged too.
 */
#include "game/game_state_file.h"
#include "harnix/runtime_error.h"

#include "support/failing_device.h"
#include "support/qt_gtest_printers.h"
#include "support/state_file_fixture.h"

#include <QBuffer>

#include "support/error_of.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmora::test {

namespace {

// A lap record file (.rec): header, sixteen record pairs, checksum.
constexpr qsizetype kRecFileSize = 32 + 16 * 88 + 4;

// Runs `change` on the bytes through a read-write buffer and returns them.
QByteArray changed(QByteArray bytes, const std::function<void(QIODevice&)>& change)
{
    // The buffer works on this function's own copy, so the caller's original remains usable for
    // comparison. ReadWrite keeps the existing content, where WriteOnly alone would empty it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    change(buffer);
    buffer.close();
    return bytes;
}

game::LapRecordTexts readRecord(QByteArray bytes, qint64 base, int slot, game::RecordKind kind)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Found without the game:: prefix through the type of its kind argument. The quick race
    // functions take no type from that namespace and need the prefix.
    return ReadLapRecord(buffer, base, slot, kind);
}

TEST(QuickRace, ReadsTheByteAsDecimal)
{
    QByteArray bytes = stateFileBytes(kStateFileFixtureSize, 42);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(game::ReadQuickRace(buffer), QStringLiteral("42"));
}

TEST(QuickRace, WritesOnlyItsByteClampedToTheGamesRange)
{
    // The byte sits at offset 647. Values are limited to 1 to 100 before they are narrowed to a
    // byte: 300 has to give 100, while plain narrowing would give 44. Halves go to the even
    // neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
    const QByteArray original = stateFileBytes();
    const struct {
        const char* text;
        int stored; // -1: the file stays as it was
    } cases[] = {
        { "", -1 },
        { "37", 37 },
        { "1", 1 },
        { "100", 100 },
        { "0", 1 },
        { "150", 100 },
        { "300", 100 },
        { "-5", 1 },
        { "2.5", 2 },
        { "3.5", 4 },
        { " 42 ", 42 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QByteArray after
            = changed(original, [&](QIODevice& d) { game::WriteQuickRace(d, QString::fromLatin1(c.text)); });
        // Comparing the whole file, not just the one byte, also proves that the neighbours and the
        // length are untouched.
        QByteArray expected = original;
        if (c.stored >= 0)
            expected[647] = static_cast<char>(c.stored);
        EXPECT_EQ(after, expected);
    }
}

TEST(QuickRace, NonNumbersAndShortFilesWriteNothing)
{
    const QByteArray original = stateFileBytes();
    // A single space is an error here, unlike the empty text, which is skipped. The texts nan and
    // inf must be refused as well, though some number parsers accept them.
    for (const char* text : { "abc", "12x", " ", "nan", "inf" }) {
        SCOPED_TRACE(text);
        QByteArray bytes = original;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        EXPECT_EQ(errorOf([&] { game::WriteQuickRace(buffer, QString::fromLatin1(text)); }), 13);
        buffer.close();
        EXPECT_EQ(bytes, original);
    }

    // With 647 bytes the last offset is 646, so the byte wanted is the first one missing. Writing
    // must fail as reading does and not extend the file by one byte.
    const QByteArray shortFile = stateFileBytes(647);
    QByteArray bytes = shortFile;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    EXPECT_EQ(errorOf([&] { game::ReadQuickRace(buffer); }), 62);
    EXPECT_EQ(errorOf([&] { game::WriteQuickRace(buffer, QStringLiteral("50")); }), 62);
    buffer.close();
    EXPECT_EQ(bytes, shortFile);
}

TEST(LapRecordLayout, RecordsPairUpPerSlotAtAnyBase)
{
    // A slot takes 88 bytes, the Qual record first and the Race record 44 bytes later. The offset
    // is base + 88 * (slot - 1), plus 44 for Race: slot 16 from base 32 gives 32 + 1320 + 44 =
    // 1396.
    EXPECT_EQ(lapRecordOffset(649, 1, game::RecordKind::Qual), 649);
    EXPECT_EQ(lapRecordOffset(649, 1, game::RecordKind::Race), 693);
    EXPECT_EQ(lapRecordOffset(649, 16, game::RecordKind::Race), 649 + 88 * 15 + 44);
    EXPECT_EQ(lapRecordOffset(32, 16, game::RecordKind::Race), 1396);
    EXPECT_EQ(lapRecordOffset(32, 2, game::RecordKind::Qual), 120);
    // Slots count from 1 to 16; the numbers just outside are refused with error 9 instead of
    // giving an offset in foreign data.
    EXPECT_EQ(errorOf([] { lapRecordOffset(649, 0, game::RecordKind::Qual); }), 9);
    EXPECT_EQ(errorOf([] { lapRecordOffset(649, 17, game::RecordKind::Race); }), 9);
}

TEST(LapRecordTextFields, DriverAndTeamFillTheirFieldsAndReadBack)
{
    const QByteArray original = stateFileBytes(kRecFileSize);
    // Slot 3 starts at 32 + 2 * 88 = 208. Within a record the driver takes bytes 0 to 22 and the
    // team bytes 24 to 35. Shorter texts are filled up with zero bytes, which also clears what a
    // longer name left behind, and longer ones are cut without an error.
    const qint64 at = lapRecordOffset(32, 3, game::RecordKind::Qual);
    const struct {
        const char* driver;
        const char* team;
        QByteArray driverField;
        QByteArray teamField;
        const char* readDriver;
        const char* readTeam;
    } cases[] = {
        { "ABCDEFGHIJKLMNOPQRSTUVW", "Williams-Ren", "ABCDEFGHIJKLMNOPQRSTUVW", "Williams-Ren",
            "ABCDEFGHIJKLMNOPQRSTUVW", "Williams-Ren" },
        { "Senna", "McLaren", QByteArray("Senna") + QByteArray(18, '\0'), QByteArray("McLaren") + QByteArray(5, '\0'),
            "Senna", "McLaren" },
        { "Heinz-Harald Frentzen of Germany", "Sauber Petronas", "Heinz-Harald Frentzen o", "Sauber Petro",
            "Heinz-Harald Frentzen o", "Sauber Petro" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver);
        const game::LapRecordTexts texts { QString::fromLatin1(c.driver), QString::fromLatin1(c.team), {}, {} };
        const QByteArray after
            = changed(original, [&](QIODevice& d) { WriteLapRecord(d, 32, 3, game::RecordKind::Qual, texts); });
        EXPECT_EQ(after.mid(at, 23), c.driverField);
        EXPECT_EQ(after.mid(at + 24, 12), c.teamField);
        // Byte 23, between driver and team, belongs to neither field and must survive even a
        // driver name that fills all 23 bytes.
        EXPECT_EQ(after.mid(at + 23, 1), original.mid(at + 23, 1));
        // From byte 36 on nothing may change: the time and date texts are empty, so their fields
        // are left too.
        EXPECT_EQ(after.mid(at + 36), original.mid(at + 36));
        EXPECT_EQ(after.left(at), original.left(at));
        const game::LapRecordTexts read = readRecord(after, 32, 3, game::RecordKind::Qual);
        EXPECT_EQ(read.driver, QString::fromLatin1(c.readDriver));
        EXPECT_EQ(read.team, QString::fromLatin1(c.readTeam));
    }
}

TEST(LapRecordTextFields, AFieldEndingInNonZeroIsReadWhole)
{
    QByteArray bytes = stateFileBytes(kRecFileSize);
    const qint64 at = lapRecordOffset(32, 1, game::RecordKind::Race);
    // The length is given because the text holds a zero byte, at which the plain constructor would
    // stop. The last byte, not the first zero, decides how a field is read: this one ends in 5 and
    // comes back with all 23 characters, while the team ends in zero and is cut at its first zero,
    // giving Ab.
    const QByteArray driver("Michael\0Schumacher12345", 23);
    const QByteArray team("Ab\0cd\0\0\0\0\0\0\0", 12);
    bytes.replace(at, 23, driver);
    bytes.replace(at + 24, 12, team);
    const game::LapRecordTexts read = readRecord(bytes, 32, 1, game::RecordKind::Race);
    EXPECT_EQ(read.driver.size(), 23);
    EXPECT_EQ(read.driver, QString::fromLatin1(driver.constData(), 23));
    EXPECT_EQ(read.team, QStringLiteral("Ab"));
}

TEST(LapRecordTextFields, TextsAreWindows1252)
{
    const QByteArray original = stateFileBytes(kRecFileSize);
    // The team text is what tells the encodings apart: Š and € have the codes 8A and 80 in
    // Windows-1252 and do not exist in Latin-1, whereas ä is E4 in both.
    const game::LapRecordTexts texts { QStringLiteral("Mika Häkkinen"), QStringLiteral("Š€"), {}, {} };
    const QByteArray after
        = changed(original, [&](QIODevice& d) { WriteLapRecord(d, 32, 1, game::RecordKind::Qual, texts); });
    EXPECT_EQ(after.mid(32, 13), QByteArray("Mika H\xE4kkinen"));
    EXPECT_EQ(after.mid(32 + 24, 2), QByteArray("\x8A\x80"));
    const game::LapRecordTexts read = readRecord(after, 32, 1, game::RecordKind::Qual);
    EXPECT_EQ(read.driver, texts.driver);
    EXPECT_EQ(read.team, texts.team);
}

TEST(LapRecordNumbers, TimesAndDatesAreStoredLittleEndian)
{
    const QByteArray original = stateFileBytes();
    const qint64 at = lapRecordOffset(649, 5, game::RecordKind::Race);
    // Times are milliseconds in four bytes: 1:23.456 is 83456, hex 14600, stored as 00 46 01 00.
    // Dates are days since 1978-01-01 in two bytes: 1999-06-19 is day 7839, hex 1E9F, stored as 9F
    // 1E. Both are unsigned, so the largest are 71582:47.295 and 2157-06-06. An earlier date is
    // stored as day 0 and therefore reads back as 1978-01-01.
    const struct {
        const char* time;
        const char* date;
        QByteArray timeBytes;
        QByteArray dateBytes;
        const char* readDate;
    } cases[] = {
        { "1:23.456", "1999-06-19", QByteArray("\x00\x46\x01\x00", 4), QByteArray("\x9F\x1E", 2), "1999-06-19" },
        { "3:00.000", "1978-01-01", QByteArray("\x20\xBF\x02\x00", 4), QByteArray("\x00\x00", 2), "1978-01-01" },
        { "0:00.000", "1977-12-31", QByteArray("\x00\x00\x00\x00", 4), QByteArray("\x00\x00", 2), "1978-01-01" },
        { "71582:47.295", "2067-09-19", QByteArray("\xFF\xFF\xFF\xFF", 4), QByteArray("\x00\x80", 2), "2067-09-19" },
        { "1:00.005", "2157-06-06", QByteArray("\x65\xEA\x00\x00", 4), QByteArray("\xFF\xFF", 2), "2157-06-06" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        const game::LapRecordTexts texts { {}, {}, QString::fromLatin1(c.time), QString::fromLatin1(c.date) };
        const QByteArray after
            = changed(original, [&](QIODevice& d) { WriteLapRecord(d, 649, 5, game::RecordKind::Race, texts); });
        // The time is at bytes 38 to 41 of the record and the date at 42 and 43, which ends the 44
        // bytes.
        EXPECT_EQ(after.mid(at + 38, 4), c.timeBytes);
        EXPECT_EQ(after.mid(at + 42, 2), c.dateBytes);
        EXPECT_EQ(after.left(at + 38), original.left(at + 38));
        EXPECT_EQ(after.mid(at + 44), original.mid(at + 44));
        const game::LapRecordTexts read = readRecord(after, 649, 5, game::RecordKind::Race);
        EXPECT_EQ(read.time, QString::fromLatin1(c.time));
        EXPECT_EQ(read.date, QString::fromLatin1(c.readDate));
    }
}

TEST(LapRecordWrite, EmptyTextsLeaveTheirFields)
{
    const QByteArray original = stateFileBytes();
    const qint64 at = lapRecordOffset(649, 9, game::RecordKind::Qual);
    // One text is set at a time, so each field is shown to be written independently of the other
    // three. A time without a colon counts as nothing to write, whereas one with a colon and a bad
    // digit is an error.
    const struct {
        game::LapRecordTexts texts;
        qint64 fieldAt; // -1: nothing is written
        QByteArray field;
    } cases[] = {
        { { QStringLiteral("Hill"), {}, {}, {} }, at, QByteArray("Hill") + QByteArray(19, '\0') },
        { { {}, QStringLiteral("Arrows"), {}, {} }, at + 24, QByteArray("Arrows") + QByteArray(6, '\0') },
        { { {}, {}, QStringLiteral("1:24.145"), {} }, at + 38, QByteArray("\xB1\x48\x01\x00", 4) },
        { { {}, {}, {}, QStringLiteral("1999-06-19") }, at + 42, QByteArray("\x9F\x1E", 2) },
        { { {}, {}, QStringLiteral("124145"), {} }, -1, {} }, // no colon: the time stays
        { {}, -1, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.texts.driver + c.texts.team + c.texts.time + c.texts.date).toStdString());
        const QByteArray after
            = changed(original, [&](QIODevice& d) { WriteLapRecord(d, 649, 9, game::RecordKind::Qual, c.texts); });
        QByteArray expected = original;
        // The replacement is as long as what it replaces, so the expected file keeps its size.
        if (c.fieldAt >= 0)
            expected.replace(c.fieldAt, c.field.size(), c.field);
        EXPECT_EQ(after, expected);
    }
}

TEST(LapRecordWrite, EverySlotAndKindRoundTripsAndOnlyItsFieldsChange)
{
    const QByteArray original = stateFileBytes();
    // Gives each record a time of its own, so that a mix-up between records shows. Slot 5 for Race
    // becomes Driver 5-1, Team 5-1, 1:15.105 and 1996-06-11. The month wraps after 12 and the day
    // is 10 or 11, so the date is valid for all slots.
    auto textsFor = [](int slot, game::RecordKind kind) {
        const int k = kind == game::RecordKind::Qual ? 0 : 1;
        return game::LapRecordTexts { QStringLiteral("Driver %1-%2").arg(slot).arg(k),
            QStringLiteral("Team %1-%2").arg(slot).arg(k),
            QStringLiteral("1:%1.%2").arg(10 + slot).arg(100 * k + slot, 3, 10, QLatin1Char('0')),
            QStringLiteral("1996-%1-%2").arg(slot % 12 + 1, 2, 10, QLatin1Char('0')).arg(10 + k) };
    };
    // All 32 records are written before the first is read back; a write that spilled into a
    // neighbour would otherwise go unnoticed.
    const QByteArray after = changed(original, [&](QIODevice& d) {
        for (int slot = 1; slot <= 16; ++slot) {
            for (game::RecordKind kind : { game::RecordKind::Qual, game::RecordKind::Race })
                WriteLapRecord(d, 649, slot, kind, textsFor(slot, kind));
        }
    });
    for (int slot = 1; slot <= 16; ++slot) {
        for (game::RecordKind kind : { game::RecordKind::Qual, game::RecordKind::Race }) {
            SCOPED_TRACE(slot);
            const game::LapRecordTexts want = textsFor(slot, kind);
            const game::LapRecordTexts got = readRecord(after, 649, slot, kind);
            EXPECT_EQ(got.driver, want.driver);
            EXPECT_EQ(got.team, want.team);
            EXPECT_EQ(got.time, want.time);
            EXPECT_EQ(got.date, want.date);
        }
    }
    // Outside the driver, team, time and date fields every byte is as it was.
    for (qsizetype i = 0; i < original.size(); ++i) {
        // Before the record area this is negative, and so may be the remainder below; the test for
        // inArea >= 0 comes first and rules those bytes out.
        const qint64 inArea = i - 649;
        const qint64 inRecord = inArea % 44;
        // Bytes 23, 36 and 37 of a record lie between the fields. Offset 672, for example, is byte
        // 23 of the first record and must be unchanged.
        const bool ownField = inArea >= 0 && inArea < 16 * 88 && inRecord != 23 && inRecord != 36 && inRecord != 37;
        if (!ownField) {
            ASSERT_EQ(after[i], original[i]) << "byte " << i;
        }
    }
}

TEST(LapRecordWrite, ABadTimeOrDateWritesNothing)
{
    const QByteArray original = stateFileBytes();
    // The driver and team are valid in all cases, yet must not reach the file, so time and date
    // have to be converted before the first write. Malformed texts give error 13. Values too large
    // for their field give 6: 99999 minutes are 5999940000 ms, above the four-byte limit of
    // 4294967295.
    const struct {
        const char* time;
        const char* date;
        int error;
    } cases[] = {
        { "1:2x.000", "1999-06-19", 13 },
        { "1:23.456", "1999-13-01", 13 },
        { "99999:00.000", "1999-06-19", 6 },
        { "1:23.456", "2200-01-01", 6 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        QByteArray bytes = original;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        const game::LapRecordTexts texts { QStringLiteral("Villeneuve"), QStringLiteral("Williams"),
            QString::fromLatin1(c.time), QString::fromLatin1(c.date) };
        EXPECT_EQ(errorOf([&] { WriteLapRecord(buffer, 649, 2, game::RecordKind::Race, texts); }), c.error);
        buffer.close();
        EXPECT_EQ(bytes, original);
    }
}

TEST(LapRecordWrite, ARecordPastTheEndIsAnErrorAndNothingGrows)
{
    const game::LapRecordTexts texts { QStringLiteral("Alesi"), QStringLiteral("Benetton"), QStringLiteral("1:30.000"),
        QStringLiteral("1996-05-05") };
    // The last record starts at 1396, so the end is 1440. A file of 1439 bytes lacks just the
    // second date byte; the other fields would fit, but still none of them may be written.
    const qint64 end = lapRecordOffset(32, 16, game::RecordKind::Race) + 44;
    for (qsizetype size : { qsizetype(0), qsizetype(100), qsizetype(end - 1) }) {
        SCOPED_TRACE(size);
        const QByteArray original = stateFileBytes(size);
        QByteArray bytes = original;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        EXPECT_EQ(errorOf([&] { ReadLapRecord(buffer, 32, 16, game::RecordKind::Race); }), 62);
        EXPECT_EQ(errorOf([&] { WriteLapRecord(buffer, 32, 16, game::RecordKind::Race, texts); }), 62);
        buffer.close();
        EXPECT_EQ(bytes, original);
    }
    // The record that ends exactly at the end of the file is complete.
    const QByteArray exact
        = changed(stateFileBytes(end), [&](QIODevice& d) { WriteLapRecord(d, 32, 16, game::RecordKind::Race, texts); });
    EXPECT_EQ(exact.size(), end);
    EXPECT_EQ(readRecord(exact, 32, 16, game::RecordKind::Race).driver, texts.driver);
}

TEST(LapRecordWrite, AFileOpenForReadingOnlyIsNotWritten)
{
    const QByteArray original = stateFileBytes();
    QByteArray bytes = original;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Lack of write access must surface as error 75, since a QIODevice refuses such a write by its
    // return value and throws nothing.
    EXPECT_EQ(errorOf([&] {
        WriteLapRecord(buffer, 649, 1, game::RecordKind::Qual, { QStringLiteral("Berger"), {}, {}, {} });
    }),
        75);
    EXPECT_EQ(errorOf([&] { game::WriteQuickRace(buffer, QStringLiteral("50")); }), 75);
    buffer.close();
    EXPECT_EQ(bytes, original);
}

TEST(LapRecordWrite, AFailingWriteIsReportedNotSwallowed)
{
    const game::LapRecordTexts texts { QStringLiteral("Panis"), QStringLiteral("Ligier"), QStringLiteral("1:40.000"),
        QStringLiteral("1996-05-19") };
    // From no byte taken to all but the last of the record's 41: the driver, team, time and date
    // writes each meet the full disk once.
    for (qint64 goodBytes : { 0, 1, 23, 30, 37, 40 }) {
        SCOPED_TRACE(goodBytes);
        QByteArray bytes = stateFileBytes();
        FailingDevice device(&bytes, goodBytes);
        device.open(QIODevice::ReadWrite);
        EXPECT_EQ(errorOf([&] { WriteLapRecord(device, 649, 6, game::RecordKind::Qual, texts); }), 75);
        // The count must match exactly: the bytes before the limit were handed over, and a partial
        // write was not taken for success.
        EXPECT_EQ(device.written(), goodBytes);
    }
    QByteArray bytes = stateFileBytes();
    FailingDevice device(&bytes, 0);
    device.open(QIODevice::ReadWrite);
    EXPECT_EQ(errorOf([&] { game::WriteQuickRace(device, QStringLiteral("20")); }), 75);
}

} // namespace

} // namespace velmora::test
