#pragma once

#include "setup/car_setup.h"

#include <QString>
#include <QStringList>

#include <span>

namespace velmora::setup {

// What the setup editor can show of each field of a CarSetup, in stored units, and how it shows it.

// Gear index 0 (first gear) to 5 (sixth gear).
constexpr int gearMinimum(int index)
{
    return 16 + index;
}
constexpr int gearMaximum(int index)
{
    return 75 + index;
}

inline constexpr int kWingMinimum = 1;
inline constexpr int kWingMaximum = 20;
inline constexpr int kBrakeMaximum = 200;
inline constexpr int kFrontPackersMaximum = 40;
inline constexpr int kRearPackersMaximum = 80;
inline constexpr int kFastDamperMaximum = 8;
inline constexpr int kSlowDamperMaximum = 24;
inline constexpr int kFrontRideHeightMinimum = 30;
inline constexpr int kFrontRideHeightMaximum = 100;
inline constexpr int kRearRideHeightMinimum = 40;
inline constexpr int kRearRideHeightMaximum = 160;

// The spring rates the editor offers: front 800-1600, rear 600-1400, steps of 100. A record stores
// the rate divided by 10.
QStringList frontSpringRates();
QStringList rearSpringRates();

enum class SetupFieldKind {
    Number, // shown as stored
    Brake, // shown as front and rear shares
    Spring, // stored rate / 10, one of the spring lists
    RideHeight, // shown as half the stored value
    AntiRoll, // 16-bit position in an anti-roll bar list
};

struct SetupField {
    const char* key; // "FrontWing", "SpringFrontLeft": stable names for scripts
    const char* label; // "Front Wing", "Left Front Spring": as the user names it
    int offset; // in the record
    SetupFieldKind kind;
    int minimum; // stored units; a list position for anti-roll bars
    int maximum;
    int step = 1; // springs move in steps of 10 (a rate of 100)
};

// Every field the editor shows, in record order.
std::span<const SetupField> setupFields();

int setupFieldValue(const CarSetup& setup, const SetupField& field);
void setSetupFieldValue(CarSetup& setup, const SetupField& field, int value);

// The value the editor's control would hold: inside the field's range and, for springs, on the
// list (a rate halfway between two goes to the softer one).
int nearestEditorValue(const SetupField& field, int value);

// The record with every field the editor cannot show moved to the nearest value it can; the labels
// of the fields moved are appended to `adjusted`, in record order. Bytes the editor does not
// show are left alone.
CarSetup fitToEditor(const CarSetup& setup, QStringList& adjusted);

// The brake balance as the editor shows it: the front share in thousandths of a percent
// (102 gives 62750); the rear share is 100000 minus it.
int brakeFrontShare(int value);
inline int brakeRearShare(int value)
{
    return 100000 - brakeFrontShare(value);
}

// A ride height as shown: half the stored value (116 gives "58", 117 gives "58.5").
QString rideHeightText(int value);

} // namespace velmora::setup
