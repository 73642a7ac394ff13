/*
 * Turns season settings into INI values and back: the sixteen track slots, the [Misc]/[Player]
 * settings and the points row. Two tables pair each key with a struct member, so reading and
 * writing walk the same list. Slots can be read from a file one key at a time or from an image in
 * memory, and both ways normalise the lap count alike. Writers build a list of values and hand it
 * over in one call, so one save means one write of the file.
 */
#include "season/season_file.h"

#include "harnix/number_text.h"
#include "harnix/text_codec.h"
#include "season/profile.h"
#include "season/season_value.h"

#include <cmath>
#include <optional>

namespace velmora::season {

namespace {

// Two characters per place make a 52-character points value, well under the 254 characters a
// profile read returns.
constexpr int kPlaces = 26;
constexpr int kMinLaps = 3;
constexpr int kMaxLaps = 126;

// The 17 keys of a slot section in the order they are written, with the field that holds each.
struct SlotKey {
    // The table's order does double duty: trackDataValues writes in it, and slotDataOf matches
    // looked-up values to fields by position in it.
    const char* key;
    QString SlotData::*field;
};

const SlotKey kSlotKeys[] = {
    { "TPath", &SlotData::path },
    { "Laps", &SlotData::laps },
    { "Ware", &SlotData::ware },
    { "Length", &SlotData::length },
    { "Name", &SlotData::name },
    { "Country", &SlotData::country },
    { "Adjective", &SlotData::adjective },
    { "RTime", &SlotData::rTime },
    { "QTime", &SlotData::qTime },
    { "RDate", &SlotData::rDate },
    { "QDate", &SlotData::qDate },
    { "RDriver", &SlotData::rDriver },
    { "QDriver", &SlotData::qDriver },
    { "RTeam", &SlotData::rTeam },
    { "QTeam", &SlotData::qTeam },
    { "BPic", &SlotData::bPic },
    { "SPic", &SlotData::sPic },
};

// One [Misc]/[Player] value with the range of the control that shows it.
struct MiscKey {
    const QString* section;
    const char* key;
    // Each row sets either number or flag and leaves the other null; readers and writers choose
    // the type by testing number. Flag rows keep the default range 0 to 1.
    int MiscSettings::*number = nullptr;
    bool MiscSettings::*flag = nullptr;
    int low = 0;
    int high = 1;
};

// In the order SaveMiscData writes them; "Aids" follows.
const MiscKey kMiscKeys[] = {
    { &kMiscSection, "Year", &MiscSettings::year, nullptr, 1900, 2099 },
    { &kMiscSection, "Quick", &MiscSettings::quick, nullptr, 1, 100 },
    { &kMiscSection, "CWeight", &MiscSettings::cWeight, nullptr, 401, 4000 },
    { &kMiscSection, "0as1", nullptr, &MiscSettings::zeroAsOne },
    { &kMiscSection, "SaveLap", nullptr, &MiscSettings::saveLap },
    { &kPlayerSection, "RPower", &MiscSettings::rPower, nullptr, 0, 1579 },
    { &kPlayerSection, "QPower", &MiscSettings::qPower, nullptr, 0, 1579 },
    { &kPlayerSection, "Grip", &MiscSettings::grip, nullptr, 0, 1000 },
    { &kPlayerSection, "Speed", &MiscSettings::pitSpeed, nullptr, 1, 201 },
    { &kPlayerSection, "NoSpeed", nullptr, &MiscSettings::noSpeedLimit },
    { &kPlayerSection, "Weight", &MiscSettings::weight, nullptr, 401, 4000 },
    { &kPlayerSection, "UseTeam", nullptr, &MiscSettings::useTeamPower },
    { &kMiscSection, "CCFuel", nullptr, &MiscSettings::ccFuel },
};

QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The whole part (rounded down) of a "Laps" text when it is a lap count the control accepts.
std::optional<int> lapCount(const QString& text)
{
    const auto number = harnix::leadingNumber(text);
    if (!number)
        return std::nullopt;
    const double whole = std::floor(*number);
    if (whole < kMinLaps || whole > kMaxLaps)
        return std::nullopt;
    return static_cast<int>(whole);
}

} // namespace

// Slot 1 gives "Track 1", which in brackets is the mark isSeasonDocument looks for at the start of
// a season, so the spelling is part of the file format.
QString slotSection(int slot)
{
    return QStringLiteral("Track ") + QString::number(slot);
}

// Clamps where lapCount refuses: 200 gives 126 here, but the same number stored under "Laps" loads
// as 3. Text that is no number gives 3.
int lapsFromTrack(const QString& lapsText)
{
    const std::optional<double> laps = harnix::textToNumber(lapsText);
    if (!laps || *laps < kMinLaps)
        return kMinLaps;
    if (*laps > kMaxLaps)
        return kMaxLaps;
    return static_cast<int>(std::floor(*laps));
}

void SaveTrackData(int slot, const SlotData& data, const QString& file)
{
    // One write for the slot: the values land together, as one key after another would leave them.
    saveIniValues(trackDataValues(slot, data), file);
}

// Empty fields are listed too, so a slot once written has all its keys and is afterwards found by
// slotDataOf.
QList<IniValue> trackDataValues(int slot, const SlotData& data)
{
    const QString section = slotSection(slot);
    QList<IniValue> values;
    for (const SlotKey& k : kSlotKeys)
        values.append({ section, QLatin1String(k.key), data.*k.field });
    return values;
}

namespace {

QList<QByteArray> slotKeyNames()
{
    QList<QByteArray> keys;
    for (const SlotKey& k : kSlotKeys)
        keys << QByteArray(k.key);
    return keys;
}

// Expects both lists in slotKeyNames order.
std::optional<SlotData> slotDataOf(const QList<QByteArray>& values, const QList<bool>& found)
{
    // One key is enough for the slot to exist, even with an empty value. With none the result is
    // nullopt, which keeps asShown from adding sections for slots the season lacks.
    if (!found.contains(true))
        return std::nullopt;
    SlotData data;
    for (qsizetype i = 0; i < values.size(); ++i)
        data.*kSlotKeys[i].field = harnix::fromWindows1252(values[i]);
    data.laps = QString::number(lapCount(data.laps).value_or(kMinLaps));
    return data;
}

} // namespace

std::optional<SlotData> trackDataOf(int slot, const QByteArray& image)
{
    QList<bool> found;
    const QList<QByteArray> values
        = profileLookupKeys(image, harnix::toWindows1252(slotSection(slot)), slotKeyNames(), &found);
    return slotDataOf(values, found);
}

// Index 0 holds slot 1. The image is scanned once for all sections, where calling trackDataOf per
// slot would scan it sixteen times.
std::array<std::optional<SlotData>, 16> allTrackDataOf(const QByteArray& image)
{
    QList<QByteArray> sections;
    for (int slot = 1; slot <= 16; ++slot)
        sections << harnix::toWindows1252(slotSection(slot));
    QList<QList<bool>> found;
    const QList<QList<QByteArray>> values = profileLookupSections(image, sections, slotKeyNames(), &found);
    std::array<std::optional<SlotData>, 16> slots;
    for (std::size_t i = 0; i < slots.size(); ++i)
        slots[i] = slotDataOf(values[static_cast<qsizetype>(i)], found[static_cast<qsizetype>(i)]);
    return slots;
}

// Unlike trackDataOf, this does not tell a missing slot from an empty one: both come back with
// blank fields and "3" laps.
SlotData LoadTrackData(int slot, const QString& file)
{
    const QString section = slotSection(slot);
    SlotData data;
    for (const SlotKey& k : kSlotKeys)
        data.*k.field = GetIniValue(section, QLatin1String(k.key), file);
    // Anything that is not a lap count the control takes shows its minimum.
    data.laps = QString::number(lapCount(data.laps).value_or(kMinLaps));
    return data;
}

void SaveMiscData(const MiscSettings& settings, const QString& file)
{
    saveIniValues(miscDataValues(settings), file);
}

QList<IniValue> miscDataValues(const MiscSettings& settings)
{
    QList<IniValue> values;
    for (const MiscKey& k : kMiscKeys) {
        const QString value = k.number != nullptr ? QString::number(settings.*k.number) : flagText(settings.*k.flag);
        values.append({ *k.section, QLatin1String(k.key), value });
    }
    values.append({ kMiscSection, QStringLiteral("Aids"), settings.aids });
    return values;
}

void LoadMiscData(const QString& file, MiscSettings& settings)
{
    for (const MiscKey& k : kMiscKeys) {
        // A value the control could not show leaves the control as it is.
        const auto value = harnix::textToInt16(GetIniValue(*k.section, QLatin1String(k.key), file));
        // A flag stored as 2 falls outside 0 to 1 and is skipped, so the setting keeps its earlier
        // value instead of turning off.
        if (!value || *value < k.low || *value > k.high)
            continue;
        if (k.number != nullptr)
            settings.*k.number = *value;
        else
            settings.*k.flag = *value == 1;
    }
    // Has no range to check, so it is always replaced; a missing key makes it empty.
    settings.aids = GetIniValue(kMiscSection, QStringLiteral("Aids"), file);
}

// Puts the same record in race and qualifying keys of all sixteen slots, 128 values in one write.
// A slot without a section gets one holding just these eight keys.
void WriteAllRecords(
    const QString& driver, const QString& team, const QString& time, const QString& date, const QString& file)
{
    // All four texts are checked before the list is built, so a check that throws leaves the file
    // untouched.
    requireSeasonValue(driver, QStringLiteral("Driver"));
    requireSeasonValue(team, QStringLiteral("Team"));
    requireSeasonValue(time, QStringLiteral("Time"));
    requireSeasonValue(date, QStringLiteral("Date"));
    QList<IniValue> values;
    for (int slot = 1; slot <= 16; ++slot) {
        const QString section = slotSection(slot);
        values << IniValue { section, QStringLiteral("QTime"), time }
               << IniValue { section, QStringLiteral("RTime"), time }
               << IniValue { section, QStringLiteral("QDriver"), driver }
               << IniValue { section, QStringLiteral("RDriver"), driver }
               << IniValue { section, QStringLiteral("QTeam"), team }
               << IniValue { section, QStringLiteral("RTeam"), team }
               << IniValue { section, QStringLiteral("QDate"), date }
               << IniValue { section, QStringLiteral("RDate"), date };
    }
    saveIniValues(values, file);
}

// Boxes "10", "6" and "" become "100600", followed by "00" for each place left. Missing boxes
// count as empty and surplus ones are ignored. The fixed width matters because
// boxesFromPointString cuts purely by position.
QString pointStringFromBoxes(const QStringList& boxes)
{
    QString point;
    for (int place = 0; place < kPlaces; ++place) {
        const QString box = place < boxes.size() ? boxes.at(place) : QString();
        if (box.isEmpty())
            point += QStringLiteral("00");
        else if (box.size() == 1)
            point += QStringLiteral("0") + box;
        else
            point += box.left(2); // the boxes take two characters; keep every place two wide
    }
    return point;
}

QStringList boxesFromPointString(const QString& point)
{
    QStringList boxes;
    for (int place = 0; place < kPlaces; ++place) {
        // Past the end of a short text this is empty, so the result still has one box per place.
        const QString piece = point.mid(2 * place, 2);
        // Drops one leading zero: "06" shows as "6" and "00" as "0", so a box saved empty comes
        // back as "0".
        boxes << (piece.startsWith(QLatin1Char('0')) ? piece.mid(1) : piece);
    }
    return boxes;
}

void SavePoints(const QStringList& boxes, const QString& file)
{
    SaveIniValue(kMiscSection, QStringLiteral("Point"), pointStringFromBoxes(boxes), file);
}

QStringList LoadPoints(const QString& file)
{
    return boxesFromPointString(GetIniValue(kMiscSection, QStringLiteral("Point"), file));
}

} // namespace velmora::season
