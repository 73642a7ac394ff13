/*
 * Pins down the text form of a lap record: six fields joined by five semicolons and split back
 * again, plus the check that tells a qualifying line from a race line. The tables run their inputs
 * through one function each, and SCOPED_TRACE names the line that failed.
 */
#include "laptime/lap_record_line.h"

#include "support/qt_gtest_printers.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::test {

namespace {

TEST(LapRecordLine, SplitsIntoSixFields)
{
    struct Case {
        const char* line;
        laptime::LapRecordFields fields;
    };
    const std::vector<Case> cases = {
        { "1:24.145;1999-06-19;Qual;Ann;Works;Monza", { "1:24.145", "1999-06-19", "Qual", "Ann", "Works", "Monza" } },
        { ";;;;;", {} },
        { "", {} },
        // A ";" typed into a name shifts the later fields; the track takes the rest of the line.
        { "1:20.000;;Race;A;B;C;D", { "1:20.000", "", "Race", "A", "B", "C;D" } },
        { "1:20.000;;Race;Jo;hn;Team;Spa", { "1:20.000", "", "Race", "Jo", "hn", "Team;Spa" } },
        // Fewer than five separators: the fields there are, the rest empty.
        { "1:20.000", { "1:20.000", "", "", "", "", "" } },
        { "1:20.000;2001-01-01;Race", { "1:20.000", "2001-01-01", "Race", "", "", "" } },
        { "a;b;c;d;e", { "a", "b", "c", "d", "e", "" } },
        { "a;b;c;d;", { "a", "b", "c", "d", "", "" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(laptime::splitLapRecordLine(QString::fromLatin1(c.line)), c.fields);
    }
}

TEST(LapRecordLine, LinesSplitBackIntoTheirFields)
{
    // The empty fifth field still gets its separator. The round trip holds because none of the
    // first five fields contains a semicolon; one there would shift the later fields.
    const laptime::LapRecordFields fields { "1:24.145", "1999-06-19", "Race", "Zoë", "", "Spa" };
    EXPECT_EQ(lapRecordLine(fields), QString::fromUtf8("1:24.145;1999-06-19;Race;Zoë;;Spa"));
    EXPECT_EQ(laptime::splitLapRecordLine(lapRecordLine(fields)), fields);
    EXPECT_EQ(laptime::lapRecordLine({}), QStringLiteral(";;;;;"));
}

TEST(LapRecordLine, QualAnywhereInTheLineMakesItQualifying)
{
    // The search covers the whole line, ignores case and needs the four letters together: EQUALITY
    // and Tom Qualls count although the third field says Race, while "Qua l" doesn't.
    const std::vector<std::pair<const char*, bool>> cases = {
        { "1:20.000;;Qual;A;B;C", true },
        { "1:20.000;;Race;A;B;C", false },
        { "1:20.000;;Race;Tom Qualls;B;C", true },
        { "1:20.000;;Race;A;EQUALITY;C", true },
        { "1:20.000;;race;A;B;qUaL ring", true },
        { "1:20.000;;Race;Qua l;B;C", false },
        { "", false },
    };
    for (const auto& [line, qual] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(laptime::isQualifyingLine(QString::fromLatin1(line)), qual);
    }
}

} // namespace

} // namespace velmora::test
