/*
 * Describes each editable field of a setup record in one table and does all reading, writing and
 * fitting through it. fitToEditor walks the table, reads each field with setupFieldValue, asks
 * nearestEditorValue for the closest value the editor can hold, and writes back only those that
 * differ. Values stay in stored units throughout; the last two functions convert them for display.
 * The table's offsets must agree with the accessors of CarSetup, since both address the same
 * bytes.
 */
#include "setup/setup_fields.h"

#include <algorithm>

namespace velmora::setup {

namespace {

QStringList rates(int first, int last)
{
    QStringList out;
    // The last rate is included, so 800 to 1600 gives nine entries.
    for (int rate = first; rate <= last; rate += 100)
        out << QString::number(rate);
    return out;
}

using K = SetupFieldKind;

// clang-format off
constexpr SetupField kFields[] = {
    { "FrontWing", "Front Wing", 0, K::Number, kWingMinimum, kWingMaximum },
    { "RearWing", "Rear Wing", 1, K::Number, kWingMinimum, kWingMaximum },
    { "Gear1", "1st Gear", 2, K::Number, gearMinimum(0), gearMaximum(0) },
    { "Gear2", "2nd Gear", 3, K::Number, gearMinimum(1), gearMaximum(1) },
    { "Gear3", "3rd Gear", 4, K::Number, gearMinimum(2), gearMaximum(2) },
    { "Gear4", "4th Gear", 5, K::Number, gearMinimum(3), gearMaximum(3) },
    { "Gear5", "5th Gear", 6, K::Number, gearMinimum(4), gearMaximum(4) },
    { "Gear6", "6th Gear", 7, K::Number, gearMinimum(5), gearMaximum(5) },
    { "BrakeBalance", "Brake Balance", 9, K::Brake, 0, kBrakeMaximum },
    { "PackersRearLeft", "Left Rear Packers", 16, K::Number, 0, kRearPackersMaximum },
    { "PackersRearRight", "Right Rear Packers", 17, K::Number, 0, kRearPackersMaximum },
    { "PackersFrontLeft", "Left Front Packers", 18, K::Number, 0, kFrontPackersMaximum },
    { "PackersFrontRight", "Right Front Packers", 19, K::Number, 0, kFrontPackersMaximum },
    { "FastBumpRearLeft", "Left Rear Fast Bump", 20, K::Number, 0, kFastDamperMaximum },
    { "FastBumpRearRight", "Right Rear Fast Bump", 21, K::Number, 0, kFastDamperMaximum },
    { "FastBumpFrontLeft", "Left Front Fast Bump", 22, K::Number, 0, kFastDamperMaximum },
    { "FastBumpFrontRight", "Right Front Fast Bump", 23, K::Number, 0, kFastDamperMaximum },
    { "FastReboundRearLeft", "Left Rear Fast Rebound", 24, K::Number, 0, kFastDamperMaximum },
    { "FastReboundRearRight", "Right Rear Fast Rebound", 25, K::Number, 0, kFastDamperMaximum },
    { "FastReboundFrontLeft", "Left Front Fast Rebound", 26, K::Number, 0, kFastDamperMaximum },
    { "FastReboundFrontRight", "Right Front Fast Rebound", 27, K::Number, 0, kFastDamperMaximum },
    { "SlowBumpRearLeft", "Left Rear Slow Bump", 28, K::Number, 0, kSlowDamperMaximum },
    { "SlowBumpRearRight", "Right Rear Slow Bump", 29, K::Number, 0, kSlowDamperMaximum },
    { "SlowBumpFrontLeft", "Left Front Slow Bump", 30, K::Number, 0, kSlowDamperMaximum },
    { "SlowBumpFrontRight", "Right Front Slow Bump", 31, K::Number, 0, kSlowDamperMaximum },
    { "SlowReboundRearLeft", "Left Rear Slow Rebound", 32, K::Number, 0, kSlowDamperMaximum },
    { "SlowReboundRearRight", "Right Rear Slow Rebound", 33, K::Number, 0, kSlowDamperMaximum },
    { "SlowReboundFrontLeft", "Left Front Slow Rebound", 34, K::Number, 0, kSlowDamperMaximum },
    { "SlowReboundFrontRight", "Right Front Slow Rebound", 35, K::Number, 0, kSlowDamperMaximum },
    { "SpringRearLeft", "Left Rear Spring", 36, K::Spring, 60, 140, 10 },
    { "SpringRearRight", "Right Rear Spring", 37, K::Spring, 60, 140, 10 },
    { "SpringFrontLeft", "Left Front Spring", 38, K::Spring, 80, 160, 10 },
    { "SpringFrontRight", "Right Front Spring", 39, K::Spring, 80, 160, 10 },
    { "RideHeightRearLeft", "Left Rear Ride Height", 40, K::RideHeight, kRearRideHeightMinimum, kRearRideHeightMaximum },
    { "RideHeightRearRight", "Right Rear Ride Height", 41, K::RideHeight, kRearRideHeightMinimum, kRearRideHeightMaximum },
    { "RideHeightFrontLeft", "Left Front Ride Height", 42, K::RideHeight, kFrontRideHeightMinimum, kFrontRideHeightMaximum },
    { "RideHeightFrontRight", "Right Front Ride Height", 43, K::RideHeight, kFrontRideHeightMinimum, kFrontRideHeightMaximum },
    { "AntiRollRear", "Rear Anti Roll Bar", 44, K::AntiRoll, 0, 10 },
    { "AntiRollFront", "Front Anti Roll Bar", 46, K::AntiRoll, 0, 10 },
};
// clang-format on

} // namespace

QStringList frontSpringRates()
{
    return rates(800, 1600);
}

QStringList rearSpringRates()
{
    return rates(600, 1400);
}

// The span points at a constant table that lives as long as the program, so callers may keep it
// and references to its entries.
std::span<const SetupField> setupFields()
{
    return kFields;
}

int setupFieldValue(const CarSetup& setup, const SetupField& field)
{
    // Only the anti-roll bars take two bytes, low byte first: bytes 5 and 0 give position 5. For
    // any other kind the next byte belongs to another field.
    if (field.kind == SetupFieldKind::AntiRoll)
        return setup.byteAt(field.offset) | (setup.byteAt(field.offset + 1) << 8);
    return setup.byteAt(field.offset);
}

// Does not check the field's range: the value is cut to the bytes the field has, so 300 in a
// one-byte field is stored as 44. Callers limit the value first, as fitToEditor does with
// nearestEditorValue.
void setSetupFieldValue(CarSetup& setup, const SetupField& field, int value)
{
    setup.setByteAt(field.offset, static_cast<quint8>(value & 0xFF));
    if (field.kind == SetupFieldKind::AntiRoll)
        setup.setByteAt(field.offset + 1, static_cast<quint8>((value >> 8) & 0xFF));
}

int nearestEditorValue(const SetupField& field, int value)
{
    // Clamping comes first so that the step arithmetic below starts from a distance that is never
    // negative.
    const int inRange = std::clamp(value, field.minimum, field.maximum);
    if (field.step <= 1)
        return inRange;
    // Integer division drops the part step, counted from the minimum. For a rear spring (60 to 140
    // in tens) 97 gives 60 + 37 / 10 * 10 = 90.
    const int below = field.minimum + (inRange - field.minimum) / field.step * field.step;
    // The strict comparison sends a tie down: 97 is 7 above 90 and becomes 100, while 95 is 5
    // above and stays at 90. Stepping up cannot pass the maximum as long as the range is a whole
    // number of steps, which holds for the springs.
    return inRange - below > field.step / 2 ? below + field.step : below;
}

CarSetup fitToEditor(const CarSetup& setup, QStringList& adjusted)
{
    // Starting from a full copy is what carries over the bytes that have no table entry, such as
    // byte 8.
    CarSetup out = setup;
    for (const SetupField& field : setupFields()) {
        const int value = setupFieldValue(setup, field);
        const int nearest = nearestEditorValue(field, value);
        if (nearest != value) {
            setSetupFieldValue(out, field, nearest);
            // Labels are added to whatever the caller's list already holds; it is not cleared
            // here.
            adjusted << QString::fromLatin1(field.label);
        }
    }
    return out;
}

int brakeFrontShare(int value)
{
    // One stored unit is 0.125 %, or 125 thousandths, on top of an even 50 % split. Integers keep
    // the result exact; the editor's maximum of 200 gives 75000.
    return value * 125 + 50000;
}

QString rideHeightText(int value)
{
    // Halving drops the odd unit, which the ".5" puts back, so no floating point or locale
    // formatting is involved.
    return QString::number(value / 2) + (value % 2 != 0 ? QStringLiteral(".5") : QString());
}

} // namespace velmora::setup
