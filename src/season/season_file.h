#pragma once

#include "season/misc_settings.h"
#include "season/profile.h"
#include "season/slot_data.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace velmora::season {

// Reading and writing a season's sections ("Track 1".."Track 16", "Misc", "Player") one value at a
// time through the profile functions. `file` is the working copy.

QString slotSection(int slot); // "Track 7"
// The laps a slot takes from a track's "Laps" text (a drop, the sample season): 3 for none, for one
// that is no number or below 3; 126 above it; else its whole part.
int lapsFromTrack(const QString& lapsText);
// The two sections that are no slot.
inline const QString kMiscSection = QStringLiteral("Misc");
inline const QString kPlayerSection = QStringLiteral("Player");

// Writes the 17 keys of slot n (1-16) in their fixed order.
void SaveTrackData(int slot, const SlotData& data, const QString& file);
// Reads slot n; laps become the whole part of "Laps" when it lies in 3..126, else "3".
SlotData LoadTrackData(int slot, const QString& file);
// The values SaveTrackData writes, in its order.
QList<IniValue> trackDataValues(int slot, const SlotData& data);
// Slot n of a season image as LoadTrackData reads it; nullopt when the image holds none of its keys.
std::optional<SlotData> trackDataOf(int slot, const QByteArray& image);
// trackDataOf for all 16 slots, reading the image once; element 0 is slot 1.
std::array<std::optional<SlotData>, 16> allTrackDataOf(const QByteArray& image);

// Writes [Misc] and [Player] in their fixed order.
void SaveMiscData(const MiscSettings& settings, const QString& file);
// The values SaveMiscData writes, in its order.
QList<IniValue> miscDataValues(const MiscSettings& settings);
// Overwrites each value of `settings` whose key holds a 16-bit number within the control's range;
// other keys leave it as it was. `aids` is set to [Misc] Aids as read ("" when missing).
void LoadMiscData(const QString& file, MiscSettings& settings);

// Every slot's two lap records set to the same driver, team, time and date.
void WriteAllRecords(
    const QString& driver, const QString& team, const QString& time, const QString& date, const QString& file);

// [Misc] Point from the 26 boxes of the point editor (texts), and back.
QString pointStringFromBoxes(const QStringList& boxes);
QStringList boxesFromPointString(const QString& point);
void SavePoints(const QStringList& boxes, const QString& file);
QStringList LoadPoints(const QString& file);

} // namespace velmora::season
