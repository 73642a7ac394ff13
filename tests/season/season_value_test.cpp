/*
 * Checks one rule through two functions: seasonValueProblem returns the reason a value cannot be
 * kept, or an empty string, and requireSeasonValue throws an error built from that same reason.
 * Each case goes through both. A value that passes is also written to a season image in memory and
 * read back, so the check and the reader cannot drift apart.
 */
#include "season/season_value.h"

#include "harnix/text_codec.h"
#include "season/profile.h"
#include "support/error_of.h"
#include "support/qt_gtest_printers.h"

#include <vector>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// Every value either comes back from a season exactly as written, or is refused with its cause.
TEST(SeasonValue, HeldOrRefusedWithTheCause)
{
    struct Case {
        const char* what;
        QString value;
        QString problem; // "" = held
    };
    const QString x254(254, QLatin1Char('x'));
    // Blanks around a value are dropped before counting, so 258 characters with two blanks at each
    // end still pass. Refused characters are listed in the order they first appear.
    const std::vector<Case> cases {
        { "empty", QString(), QString() },
        { "254 characters", x254, QString() },
        { "255 characters", x254 + QLatin1Char('x'),
            QStringLiteral("it is 255 characters long; a season reads back at most 254") },
        { "blanks around do not count", QStringLiteral("  ") + x254 + QStringLiteral("  "), QString() },
        { "Windows-1252 beyond Latin-1", QStringLiteral("Jerez € „café“ Š"), QString() },
        { "non-Latin, each listed once", QStringLiteral("/Spiele 日本/日.dat"),
            QStringLiteral("a season cannot store \"日\", \"本\" (its text is Windows-1252)") },
        { "beyond 16 bits, listed whole", QStringLiteral("Ziel 🏁"),
            QStringLiteral("a season cannot store \"🏁\" (its text is Windows-1252)") },
        { "characters before length", QString(300, QChar(0x0416)),
            QStringLiteral("a season cannot store \"Ж\" (its text is Windows-1252)") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(season::seasonValueProblem(c.value), c.problem);
        const harnix::RuntimeError e
            = caughtError([&] { season::requireSeasonValue(c.value, QStringLiteral("[Track 2] Name")); });
        if (c.problem.isEmpty()) {
            // Number 0 stands for nothing thrown, so a refusal of a value that should be held
            // fails here.
            EXPECT_EQ(e.number(), 0);
            // What is held reads back as written (blanks around dropped, as the reader does).
            const QByteArray image = season::profileWriteAll("[Track 1]\r\n", { { "Track 2", "Name", c.value } });
            EXPECT_EQ(season::profileLookup(image, "Track 2", "Name"), harnix::toWindows1252(c.value.trimmed()));
            continue;
        }
        EXPECT_EQ(e.number(), 380);
        // The message joins the field name and the problem text; the subject carries the name
        // alone.
        EXPECT_EQ(e.description(), QStringLiteral("Invalid property value: [Track 2] Name: ") + c.problem);
        EXPECT_EQ(e.subject(), QStringLiteral("[Track 2] Name"));
    }
}

} // namespace

} // namespace velmora::test
