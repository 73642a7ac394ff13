// What the Misc Settings page shows once settings are put on it, worked out without the page.
#include "season/misc_settings.h"

#include "support/qt_gtest_printers.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::test {

// The aids are a text of 35 characters, one per box, with 1 for on. An empty text leaves the boxes
// as shown, but any other text sets all 35: "1x 1" gives 1001 and then 31 zeros.
TEST(MiscShown, AidsFollowThePagesRules)
{
    const QString shown = season::defaultAidsString();
    struct Case {
        const char* what;
        QString aids;
        QString expected;
    };
    const std::vector<Case> cases = {
        { "nothing changes nothing", QString(), shown },
        { "all 35", QString(35, QLatin1Char('1')), QString(35, QLatin1Char('1')) },
        { "a short text turns the rest off", QStringLiteral("11"),
            QStringLiteral("11") + QString(33, QLatin1Char('0')) },
        { "anything but 1 is off", QStringLiteral("1x 1"), QStringLiteral("1001") + QString(31, QLatin1Char('0')) },
        { "past the 35th is dropped", QString(40, QLatin1Char('1')), QString(35, QLatin1Char('1')) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(season::aidsShownAfter(shown, c.aids), c.expected);
    }
}

TEST(MiscShown, ANumberOutsideItsRangeKeepsTheOneShown)
{
    season::MiscSettings shown;
    shown.year = 2001;
    shown.grip = 500;
    shown.pitSpeed = 80;
    // Walks the table of numbers, each with its limits and a pointer to its member, and tries both
    // limits and the values just outside. Limits are inclusive: min and max are taken, min - 1 and
    // max + 1 leave the shown value.
    for (const season::MiscNumber& number : season::kMiscNumbers) {
        for (const int value : { number.min - 1, number.min, number.max, number.max + 1 }) {
            season::MiscSettings incoming = shown;
            incoming.*number.value = value;
            const bool inRange = value >= number.min && value <= number.max;
            EXPECT_EQ(shownAfter(shown, incoming).*number.value, inRange ? value : shown.*number.value) << value;
        }
    }
    // The boxes always take the incoming values.
    season::MiscSettings incoming = shown;
    incoming.ccFuel = true;
    incoming.noSpeedLimit = true;
    // Aids are the exception to taking what comes in: cleared aids mean no change, so the result
    // keeps those shown.
    incoming.aids.clear();
    const season::MiscSettings result = shownAfter(shown, incoming);
    EXPECT_TRUE(result.ccFuel);
    EXPECT_TRUE(result.noSpeedLimit);
    EXPECT_EQ(result.aids, shown.aids);
}

} // namespace velmora::test
