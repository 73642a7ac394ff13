/*
 * Checks the conversions between millisecond counts and lap time text, and between day counts and
 * dates. Each test walks a table of cases and traces the current input, so a failure names its
 * row. Valid values, range ends and refused texts sit in separate tables, and the refusals are
 * compared by error number.
 */
#include "game/lap_time_text.h"

#include "support/error_of.h"
#include "support/qt_gtest_printers.h"

#include <gtest/gtest.h>

#include <optional>

namespace velmora::test {

namespace {

// Minutes are neither padded nor carried into hours: 4294967295 ms is 71582 minutes (4294920000
// ms) with 47295 ms left, hence 71582:47.295.
TEST(LapTimeText, MillisecondsAsMinutesSecondsThousandths)
{
    const struct {
        quint32 ms;
        const char* text;
    } cases[] = {
        { 0, "0:00.000" },
        { 60005, "1:00.005" },
        { 83456, "1:23.456" },
        { 180000, "3:00.000" },
        { 599999, "9:59.999" },
        { 600000, "10:00.000" },
        { 4294967295u, "71582:47.295" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(game::lapTimeText(c.ms), QString::fromLatin1(c.text));
    }
}

// A text without a colon gives no value at all, which differs from a time of 0. Otherwise minutes
// and seconds are simply added, so 2:75.000 is 120000 + 75000 = 195000.
TEST(LapTimeText, TextToMillisecondsRoundsToWholeMilliseconds)
{
    const struct {
        const char* text;
        std::optional<quint32> ms;
    } cases[] = {
        { "1:23.456", 83456 },
        { "3:00.000", 180000 },
        { "0:00.000", 0 },
        { "1:23", 83000 },
        { "1:23.4", 83400 },
        { "2:75.000", 195000 }, // seconds past 59 still count
        { " 1 : 23.456 ", 83456 },
        { "0:00.0005", 0 }, // half a millisecond goes to even
        { "0:00.0015", 2 },
        { "0:00.00051", 1 },
        { "0:00.0004999", 0 },
        { "71582:47.295", 4294967295u },
        { "1245.", std::nullopt }, // no colon: the stored time stays
        { "", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(game::lapTimeMs(QString::fromLatin1(c.text)), c.ms);
    }
}

// Malformed texts give 13, well-formed ones too large for quint32 give 6. 71582:47.296 is
// 4294967296 ms, one more than fits.
TEST(LapTimeText, BadTimeTextsAreErrors)
{
    const struct {
        const char* text;
        int error;
    } cases[] = {
        { "1:", 13 },
        { ":23.456", 13 },
        { "a:23.456", 13 },
        { "1:2x.000", 13 },
        { "1:23.4.5", 13 },
        { "1:-3.000", 13 },
        { "-1:00.000", 13 },
        { "1:23:45", 13 },
        { "71582:47.296", 6 },
        { "99999999999:00.000", 6 },
        { "0:9999999999.000", 6 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(errorOf([&] { game::lapTimeMs(QString::fromLatin1(c.text)); }), c.error);
    }
}

// Days are an unsigned 16-bit count: the rows 32767 and 32768 cross the signed limit, and 65535 is
// the last date that fits.
TEST(LapTimeText, DatesCountDaysFrom1978)
{
    const struct {
        const char* text;
        quint16 days;
    } cases[] = {
        { "1978-01-01", 0 },
        { "1978-01-02", 1 },
        { "1999-06-19", 7839 },
        { "2067-09-18", 32767 },
        { "2067-09-19", 32768 },
        { "2157-06-06", 65535 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(game::dateDays(QString::fromLatin1(c.text)), c.days);
        EXPECT_EQ(game::dateText(c.days), QString::fromLatin1(c.text));
    }
}

// Dates before 1978 become day 0 instead of an error, so they do not survive a round trip.
// 2157-06-07 would be day 65536.
TEST(LapTimeText, DateTextsBeforeTheBaseOrBadOrTooLate)
{
    EXPECT_EQ(game::dateDays(QStringLiteral("1977-12-31")), 0);
    EXPECT_EQ(game::dateDays(QStringLiteral("1900-01-01")), 0);
    EXPECT_EQ(game::dateDays(QStringLiteral(" 1999-6-9 ")), game::dateDays(QStringLiteral("1999-06-09")));

    const struct {
        const char* text;
        int error;
    } cases[] = {
        { "1999-02-30", 13 },
        { "19990619", 13 },
        { "1999/06/19", 13 },
        { "", 13 },
        { "abcd-ef-gh", 13 },
        { "99-06-19", 13 },
        { "2157-06-07", 6 },
        { "9999-12-31", 6 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(errorOf([&] { game::dateDays(QString::fromLatin1(c.text)); }), c.error);
    }
}

} // namespace

} // namespace velmora::test
