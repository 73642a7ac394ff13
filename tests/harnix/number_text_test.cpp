/*
 * Checks that textToNumber accepts a text only if all of it is one finite number, and otherwise
 * returns nullopt.
 */
#include "harnix/number_text.h"

#include <QString>

#include <gtest/gtest.h>

#include <optional>

namespace velmora::test {

namespace {

TEST(NumberText, TextToNumberTakesOnlyAWholeNumber)
{
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    // Blanks around the number are ignored, but blanks within it are not. Words such as "inf",
    // which many parsers accept, give no number.
    const Case cases[] = {
        { "9999", 9999.0 },
        { " -5 ", -5.0 },
        { "2.5", 2.5 },
        { "1e3", 1000.0 },
        { "", std::nullopt },
        { "   ", std::nullopt },
        { "12x", std::nullopt },
        { "7 8", std::nullopt },
        { "fast", std::nullopt },
        { "inf", std::nullopt },
        { "nan", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(harnix::textToNumber(QString::fromLatin1(c.text)), c.expected);
    }
}

} // namespace

} // namespace velmora::test
