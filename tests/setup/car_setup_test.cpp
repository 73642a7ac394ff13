#include "harnix/runtime_error.h"
#include "setup/car_setup.h"

#include "support/qt_gtest_printers.h"

#include "support/error_of.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmora::test {

namespace {

using Wheel = setup::CarSetup::Wheel;

TEST(CarSetupRecord, DefaultIsTheBuiltInRecord)
{
    const QByteArray expected = QByteArray::fromHex("0a0c1c232a30363b0264000000000000"
                                                    "000000000404040404040404 0f0f1515"
                                                    "0f0f15156464 8c8c74744040 02000500");
    ASSERT_EQ(expected.size(), setup::CarSetup::Size);
    const setup::CarSetup d = setup::DefaultCarSetup();
    EXPECT_EQ(d.toBytes(), expected);

    EXPECT_EQ(d.frontWing(), 10);
    EXPECT_EQ(d.rearWing(), 12);
    const int gears[] = { 28, 35, 42, 48, 54, 59 };
    for (int g = 1; g <= 6; ++g)
        EXPECT_EQ(d.gearRatio(g), gears[g - 1]) << "gear " << g;
    EXPECT_EQ(d.brakeBalance(), 100);
    EXPECT_EQ(d.packer(Wheel::FrontRight), 0);
    EXPECT_EQ(d.fastBump(Wheel::RearLeft), 4);
    EXPECT_EQ(d.fastRebound(Wheel::FrontLeft), 4);
    EXPECT_EQ(d.slowBump(Wheel::RearRight), 15);
    EXPECT_EQ(d.slowBump(Wheel::FrontLeft), 21);
    EXPECT_EQ(d.slowRebound(Wheel::RearLeft), 15);
    EXPECT_EQ(d.slowRebound(Wheel::FrontRight), 21);
    EXPECT_EQ(d.springRate(Wheel::RearLeft), 100);
    EXPECT_EQ(d.springRate(Wheel::FrontRight), 140);
    EXPECT_EQ(d.rideHeight(Wheel::RearRight), 116);
    EXPECT_EQ(d.rideHeight(Wheel::FrontLeft), 64);
    EXPECT_EQ(setup::rearAntiRollBars().at(d.rearAntiRoll()), QStringLiteral("150"));
    EXPECT_EQ(setup::frontAntiRollBars().at(d.frontAntiRoll()), QStringLiteral("3000"));
}

TEST(CarSetupRecord, EditorNewSetupDiffersFromTheDefaultInItsOwnFieldsOnly)
{
    const setup::CarSetup d = setup::DefaultCarSetup();
    const setup::CarSetup n = setup::editorNewSetup();
    const struct {
        int offset;
        int value;
    } own[] = { { 8, 0 }, { 9, 102 }, { 36, 110 }, { 37, 110 }, { 44, 1 } };
    for (int i = 0; i < setup::CarSetup::Size; ++i) {
        SCOPED_TRACE(i);
        int expected = d.byteAt(i);
        for (const auto& o : own) {
            if (o.offset == i)
                expected = o.value;
        }
        EXPECT_EQ(n.byteAt(i), expected);
    }
    EXPECT_EQ(setup::rearAntiRollBars().at(n.rearAntiRoll()), QStringLiteral("100"));
    EXPECT_EQ(n.springRate(Wheel::RearRight) * 10, 1100);
}

TEST(CarSetupRecord, EachNamedFieldOwnsItsOffset)
{
    const struct {
        const char* name;
        std::function<void(setup::CarSetup&)> set;
        int offset;
    } cases[] = {
        { "front wing", [](setup::CarSetup& s) { s.setFrontWing(0xA5); }, 0 },
        { "rear wing", [](setup::CarSetup& s) { s.setRearWing(0xA5); }, 1 },
        { "first gear", [](setup::CarSetup& s) { s.setGearRatio(1, 0xA5); }, 2 },
        { "sixth gear", [](setup::CarSetup& s) { s.setGearRatio(6, 0xA5); }, 7 },
        { "brake balance", [](setup::CarSetup& s) { s.setBrakeBalance(0xA5); }, 9 },
        { "packer rear left", [](setup::CarSetup& s) { s.setPacker(Wheel::RearLeft, 0xA5); }, 16 },
        { "packer front right", [](setup::CarSetup& s) { s.setPacker(Wheel::FrontRight, 0xA5); }, 19 },
        { "fast bump rear right", [](setup::CarSetup& s) { s.setFastBump(Wheel::RearRight, 0xA5); }, 21 },
        { "fast bump front left", [](setup::CarSetup& s) { s.setFastBump(Wheel::FrontLeft, 0xA5); }, 22 },
        { "fast rebound rear left", [](setup::CarSetup& s) { s.setFastRebound(Wheel::RearLeft, 0xA5); }, 24 },
        { "fast rebound front right", [](setup::CarSetup& s) { s.setFastRebound(Wheel::FrontRight, 0xA5); }, 27 },
        { "slow bump rear left", [](setup::CarSetup& s) { s.setSlowBump(Wheel::RearLeft, 0xA5); }, 28 },
        { "slow bump front left", [](setup::CarSetup& s) { s.setSlowBump(Wheel::FrontLeft, 0xA5); }, 30 },
        { "slow rebound rear right", [](setup::CarSetup& s) { s.setSlowRebound(Wheel::RearRight, 0xA5); }, 33 },
        { "slow rebound front right", [](setup::CarSetup& s) { s.setSlowRebound(Wheel::FrontRight, 0xA5); }, 35 },
        { "spring rear left", [](setup::CarSetup& s) { s.setSpringRate(Wheel::RearLeft, 0xA5); }, 36 },
        { "spring front left", [](setup::CarSetup& s) { s.setSpringRate(Wheel::FrontLeft, 0xA5); }, 38 },
        { "ride height rear right", [](setup::CarSetup& s) { s.setRideHeight(Wheel::RearRight, 0xA5); }, 41 },
        { "ride height front right", [](setup::CarSetup& s) { s.setRideHeight(Wheel::FrontRight, 0xA5); }, 43 },
        { "rear anti-roll", [](setup::CarSetup& s) { s.setRearAntiRoll(0x01A5); }, 44 },
        { "front anti-roll", [](setup::CarSetup& s) { s.setFrontAntiRoll(0x01A5); }, 46 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setup::CarSetup s;
        c.set(s);
        QByteArray expected(setup::CarSetup::Size, '\0');
        expected[c.offset] = static_cast<char>(0xA5);
        if (c.offset >= 44)
            expected[c.offset + 1] = 0x01; // the anti-roll bars are little-endian words
        EXPECT_EQ(s.toBytes(), expected);
    }
    setup::CarSetup s;
    s.setFrontAntiRoll(0x0203);
    EXPECT_EQ(s.frontAntiRoll(), 0x0203);
    s.setPacker(Wheel::FrontLeft, 40);
    EXPECT_EQ(s.packer(Wheel::FrontLeft), 40);
}

TEST(CarSetupRecord, BytesInAndOut)
{
    const setup::CarSetup d = setup::DefaultCarSetup();
    EXPECT_EQ(setup::CarSetup::fromBytes(d.toBytes() + QByteArray("tail")), d);
    EXPECT_EQ(errorOf([&] { setup::CarSetup::fromBytes(d.toBytes().left(47)); }), 62);
    EXPECT_EQ(errorOf([] { setup::CarSetup().gearRatio(0); }), 9);
    EXPECT_EQ(errorOf([] { setup::CarSetup().setGearRatio(7, 1); }), 9);
    EXPECT_EQ(errorOf([] { setup::CarSetup().byteAt(48); }), 9);
}

TEST(CarSetupRecord, AntiRollBarLists)
{
    EXPECT_EQ(setup::rearAntiRollBars(),
        QStringList({ "0", "100", "150", "200", "300", "400", "500", "550", "750", "1000", "1250" }));
    EXPECT_EQ(setup::frontAntiRollBars(),
        QStringList({ "0", "500", "1000", "1500", "2000", "3000", "4000", "5500", "7500", "10000", "12500" }));
}

} // namespace

} // namespace velmora::test
