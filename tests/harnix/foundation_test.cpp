/*
 * Tests the basics that other code builds on: the error box, the table of error descriptions, the
 * Windows-1252 codec and the number helpers. RecordingMessages keeps each box that would be shown,
 * so text, title, icon and buttons can be compared without a window. The codec is tested in both
 * directions, first on whole texts and then byte by byte. The number tests pin down rounding and
 * which texts count as numbers.
 */
#include "harnix/messages.h"
#include "harnix/number_text.h"
#include "harnix/runtime_error.h"
#include "harnix/text_codec.h"

#include "support/recording_messages.h"

#include <gtest/gtest.h>

#include <iterator>
#include <new>

namespace velmora::test {

namespace {

TEST(ErrorBox, TextTitleAndIconAreTheStandardOnes)
{
    RecordingMessages messages;
    showError(messages, QStringLiteral("DropTrack"), harnix::RuntimeError(harnix::ErrorCode::FileNotFound));
    showError(messages, QStringLiteral("SaveFileAs()"), harnix::RuntimeError(harnix::ErrorCode::PermissionDenied));
    ASSERT_EQ(messages.shown.size(), 2);
    // The brackets after the source are added when missing: DropTrack becomes DropTrack(), while
    // SaveFileAs() below already has them and does not get a second pair.
    EXPECT_EQ(messages.shown[0].text,
        QStringLiteral("Error Nr: 53\nError Desctiption: File not found\nError Source: DropTrack()"));
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Gp2 Velmora - Error"));
    EXPECT_EQ(messages.shown[0].icon, harnix::Messages::Icon::Critical);
    EXPECT_EQ(messages.shown[0].buttons, harnix::Messages::Buttons::Ok);
    EXPECT_TRUE(messages.shown[1].text.endsWith(QStringLiteral("Error Source: SaveFileAs()")));
}

TEST(ErrorBox, RunGuardedReportsEveryFailureOnce)
{
    RecordingMessages messages;
    // Success returns true and shows nothing, so the three calls leave two boxes.
    EXPECT_TRUE(runGuarded(messages, QStringLiteral("Fine"), [] {}));
    EXPECT_FALSE(runGuarded(
        messages, QStringLiteral("Load"), [] { throw harnix::RuntimeError(harnix::ErrorCode::InputPastEndOfFile); }));
    // A standard exception is caught as well and shown under a number of its own, 7 for failed
    // memory.
    EXPECT_FALSE(runGuarded(messages, QStringLiteral("Alloc"), [] { throw std::bad_alloc(); }));
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(
        messages.shown[0].text.contains(QStringLiteral("Error Nr: 62\nError Desctiption: Input past end of file")));
    EXPECT_TRUE(messages.shown[1].text.contains(QStringLiteral("Error Nr: 7")));
}

TEST(ErrorTable, NumbersCarryTheirDescriptions)
{
    const std::pair<harnix::ErrorCode, const char*> cases[] = {
        { harnix::ErrorCode::InvalidArgument, "Invalid procedure call or argument" },
        { harnix::ErrorCode::PathFileAccess, "Path/File access error" },
        { harnix::ErrorCode::PathNotFound, "Path not found" },
        { harnix::ErrorCode::DiskFull, "Disk full" },
        { harnix::ErrorCode::InvalidPropertyValue, "Invalid property value" },
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(harnix::RuntimeError(code).description(), QString::fromLatin1(text));
}

TEST(TextCodec, Windows1252BothWays)
{
    // The length is given as 15, the number of bytes once each escape counts as one.
    const QByteArray bytes("S\xE3o Paulo \x80 \x8A \x9F", 15);
    const QString text = harnix::fromWindows1252(bytes);
    EXPECT_EQ(text, QStringLiteral("São Paulo € Š Ÿ"));
    EXPECT_EQ(harnix::toWindows1252(text), bytes);
    // Letters without a byte become a question mark, one for each: Ł and ź are lost, ó is 0xF3.
    // The expected literal is split because the d would otherwise be read as another hex digit of
    // the escape.
    EXPECT_EQ(harnix::toWindows1252(QStringLiteral("Łódź")),
        QByteArray("?\xF3"
                   "d?"));
    // Bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D have no character: they come back as they were.
    const QByteArray undefined("\x81\x8D\x8F\x90\x9D", 5);
    EXPECT_EQ(harnix::toWindows1252(harnix::fromWindows1252(undefined)), undefined);

    // A question mark already in the text is a proper character and is not reported; only Ł and ź
    // are, in the order they appear.
    EXPECT_EQ(harnix::charactersOutsideWindows1252(QString::fromUtf8("Łódź?")), QString::fromUtf8("Łź"));
    EXPECT_EQ(harnix::charactersOutsideWindows1252(QString::fromUtf8("€ Š ? São")), QString());
    // The flag takes two UTF-16 units. It must come back as one whole character, and only once
    // although the text has it twice.
    EXPECT_EQ(harnix::charactersOutsideWindows1252(QString::fromUtf8("\xF0\x9F\x8F\x81 \xF0\x9F\x8F\x81")),
        QString::fromUtf8("\xF0\x9F\x8F\x81"));
}

// Each byte against its character as written: a round trip alone passes a table with two
// entries swapped.
TEST(TextCodec, Windows1252HighBytesAreTheirCharacters)
{
    const struct {
        unsigned char byte;
        const char* character; // UTF-8
    } defined[] = {
        { 0x80, "€" },
        { 0x82, "‚" },
        { 0x83, "ƒ" },
        { 0x84, "„" },
        { 0x85, "…" },
        { 0x86, "†" },
        { 0x87, "‡" },
        { 0x88, "ˆ" },
        { 0x89, "‰" },
        { 0x8A, "Š" },
        { 0x8B, "‹" },
        { 0x8C, "Œ" },
        { 0x8E, "Ž" },
        { 0x91, "‘" },
        { 0x92, "’" },
        { 0x93, "“" },
        { 0x94, "”" },
        { 0x95, "•" },
        { 0x96, "–" },
        { 0x97, "—" },
        { 0x98, "˜" },
        { 0x99, "™" },
        { 0x9A, "š" },
        { 0x9B, "›" },
        { 0x9C, "œ" },
        { 0x9E, "ž" },
        { 0x9F, "Ÿ" },
    };
    // The range 0x80 to 0x9F has 32 bytes; 27 are listed here and the other five are tested below,
    // so a row dropped by mistake stops the build.
    static_assert(std::size(defined) == 27);
    for (const auto& c : defined) {
        const QByteArray byte(1, static_cast<char>(c.byte));
        SCOPED_TRACE(byte.toHex().toStdString());
        const QString character = QString::fromUtf8(c.character);
        // Guards the table itself: a character saved wrongly in the source would decode to more
        // than one unit.
        ASSERT_EQ(character.size(), 1);
        EXPECT_EQ(harnix::fromWindows1252(byte), character);
        EXPECT_EQ(harnix::toWindows1252(character), byte);
    }

    // The five bytes without a character stand for the C1 control of their number, both ways.
    const unsigned char undefined[] = { 0x81, 0x8D, 0x8F, 0x90, 0x9D };
    for (const unsigned char b : undefined) {
        const QByteArray byte(1, static_cast<char>(b));
        SCOPED_TRACE(byte.toHex().toStdString());
        const QString control(QChar(static_cast<char16_t>(b)));
        EXPECT_EQ(harnix::fromWindows1252(byte), control);
        EXPECT_EQ(harnix::toWindows1252(control), byte);
    }
    // The C1 control of a byte that has a character is none of the table's: it has no byte.
    for (const char16_t control : { u'\u0080', u'\u0092', u'\u009F' })
        EXPECT_EQ(harnix::toWindows1252(QString(QChar(control))), QByteArray("?"));
}

TEST(NumberText, RoundingAndReadingNumbers)
{
    // Ties go to the even neighbour, so 2.5 goes down to 2 but 3.5 up to 4. Other values go to the
    // nearest whole number.
    EXPECT_EQ(harnix::roundHalfEven(2.5), 2);
    EXPECT_EQ(harnix::roundHalfEven(3.5), 4);
    EXPECT_EQ(harnix::roundHalfEven(-2.5), -2);
    EXPECT_EQ(harnix::roundHalfEven(595.9999), 596);

    // Skips leading blanks and stops at the first character that does not belong to the number.
    // Having no number at all gives an empty result, not 0.
    EXPECT_EQ(harnix::leadingNumber(QStringLiteral(" 45.9abc")), 45.9);
    EXPECT_EQ(harnix::leadingNumber(QStringLiteral("-3")), -3.0);
    EXPECT_FALSE(harnix::leadingNumber(QStringLiteral("abc")).has_value());
    EXPECT_FALSE(harnix::leadingNumber(QString()).has_value());

    // Here the whole text must be a number, apart from blanks around it, so "12x" fails where
    // leadingNumber would give 12. A fraction is rounded, with 2.5 giving 2, and 32768 is refused
    // because it is one more than 16 signed bits can hold.
    EXPECT_EQ(harnix::textToInt16(QStringLiteral(" 1313 ")), std::optional<std::int16_t>(1313));
    EXPECT_EQ(harnix::textToInt16(QStringLiteral("2.5")), std::optional<std::int16_t>(2));
    EXPECT_FALSE(harnix::textToInt16(QStringLiteral("32768")).has_value());
    EXPECT_FALSE(harnix::textToInt16(QStringLiteral("12x")).has_value());
    EXPECT_FALSE(harnix::textToInt16(QString()).has_value());
}

} // namespace

} // namespace velmora::test
