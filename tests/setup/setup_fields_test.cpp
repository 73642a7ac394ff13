#include "setup/setup_fields.h"

#include "support/qt_gtest_printers.h"

#include <gtest/gtest.h>

#include <set>

namespace velmora::test {

namespace {

const setup::SetupField& field(const char* key)
{
    for (const setup::SetupField& f : setup::setupFields()) {
        if (QLatin1String(f.key) == QLatin1String(key))
            return f;
    }
    throw std::logic_error(key);
}

TEST(SetupFields, CoverEveryEditedByteOnce)
{
    std::set<int> bytes;
    for (const setup::SetupField& f : setup::setupFields()) {
        const int width = f.kind == setup::SetupFieldKind::AntiRoll ? 2 : 1;
        for (int i = 0; i < width; ++i)
            EXPECT_TRUE(bytes.insert(f.offset + i).second) << f.key;
    }
    std::set<int> expected;
    for (int i = 0; i < setup::CarSetup::Size; ++i) {
        if (i != 8 && (i < 10 || i > 15))
            expected.insert(i);
    }
    EXPECT_EQ(bytes, expected);
}

TEST(SetupFields, SpringListsHoldNineRatesEach)
{
    EXPECT_EQ(setup::frontSpringRates(),
        (QStringList { "800", "900", "1000", "1100", "1200", "1300", "1400", "1500", "1600" }));
    EXPECT_EQ(
        setup::rearSpringRates(), (QStringList { "600", "700", "800", "900", "1000", "1100", "1200", "1300", "1400" }));
}

TEST(SetupFields, NearestEditorValue)
{
    struct Case {
        const char* key;
        int value;
        int nearest;
    };
    // Stored spring values are a tenth of the listed rate, so 104 goes to 100, listed as 1000. The
    // anti-roll value 0x0102 is limited as a whole: its low byte alone, 2, would pass as a valid
    // position.
    const Case cases[] = {
        { "FrontWing", 0, 1 },
        { "FrontWing", 21, 20 },
        { "FrontWing", 20, 20 },
        { "Gear1", 15, 16 },
        { "Gear1", 76, 75 },
        { "Gear6", 80, 80 },
        { "Gear6", 20, 21 },
        { "BrakeBalance", 201, 200 },
        { "PackersFrontLeft", 41, 40 },
        { "PackersRearRight", 81, 80 },
        { "FastBumpRearLeft", 9, 8 },
        { "SlowReboundFrontRight", 25, 24 },
        { "SpringRearLeft", 110, 110 },
        { "SpringRearLeft", 104, 100 },
        { "SpringRearLeft", 105, 100 }, // halfway: the softer spring
        { "SpringRearLeft", 106, 110 },
        { "SpringRearLeft", 0, 60 },
        { "SpringFrontLeft", 255, 160 },
        { "SpringFrontRight", 79, 80 },
        { "RideHeightFrontLeft", 29, 30 },
        { "RideHeightFrontLeft", 101, 100 },
        { "RideHeightRearRight", 39, 40 },
        { "RideHeightRearRight", 161, 160 },
        { "AntiRollRear", 11, 10 },
        { "AntiRollFront", 0x0102, 10 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
        EXPECT_EQ(nearestEditorValue(field(c.key), c.value), c.nearest);
    }
}

TEST(SetupFields, FitLeavesWhatTheEditorCanShow)
{
    for (const setup::CarSetup& setup : { setup::DefaultCarSetup(), setup::editorNewSetup() }) {
        QStringList adjusted;
        EXPECT_EQ(fitToEditor(setup, adjusted), setup);
        EXPECT_TRUE(adjusted.isEmpty()) << adjusted.join(QLatin1Char(',')).toStdString();
    }
}

TEST(SetupFields, FitMovesFieldsAndNamesThemInRecordOrder)
{
    setup::CarSetup setup = setup::editorNewSetup();
    setup.setByteAt(8, 77); // bytes the editor does not show stay as they are
    setup.setByteAt(12, 5);
    setup.setSpringRate(setup::CarSetup::Wheel::FrontRight, 155);
    setup.setRearAntiRoll(300);
    setup.setFrontWing(0);
    setup.setRideHeight(setup::CarSetup::Wheel::RearLeft, 2);

    QStringList adjusted { "earlier" };
    const setup::CarSetup fitted = fitToEditor(setup, adjusted);
    EXPECT_EQ(adjusted,
        (QStringList { "earlier", "Front Wing", "Right Front Spring", "Left Rear Ride Height", "Rear Anti Roll Bar" }));
    setup::CarSetup expected = setup;
    expected.setSpringRate(setup::CarSetup::Wheel::FrontRight, 150);
    expected.setRearAntiRoll(10);
    expected.setFrontWing(1);
    expected.setRideHeight(setup::CarSetup::Wheel::RearLeft, 40);
    EXPECT_EQ(fitted, expected);
}

TEST(SetupFields, Displays)
{
    EXPECT_EQ(setup::brakeFrontShare(102), 62750);
    EXPECT_EQ(setup::brakeRearShare(102), 37250);
    EXPECT_EQ(setup::brakeFrontShare(0), 50000);
    EXPECT_EQ(setup::brakeRearShare(200), 25000);
    EXPECT_EQ(setup::rideHeightText(116), QStringLiteral("58"));
    EXPECT_EQ(setup::rideHeightText(117), QStringLiteral("58.5"));
    EXPECT_EQ(setup::rideHeightText(31), QStringLiteral("15.5"));
}

} // namespace

} // namespace velmora::test
