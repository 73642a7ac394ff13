/*
 * Keeps one table that pairs each field name with the TrackInfo member holding its text. Callers
 * loop over it to treat all fields alike, or look up one member by name.
 */
#include "track/track_info_fields.h"

namespace velmora::track {

const std::array<TrackInfoField, 12>& trackInfoFields()
{
    static const std::array<TrackInfoField, 12> fields { {
        { "Name", &TrackInfo::Name },
        { "Country", &TrackInfo::Country },
        { "Author", &TrackInfo::Author },
        { "Year", &TrackInfo::Year },
        { "Event", &TrackInfo::Event },
        { "Desc", &TrackInfo::Desc },
        { "Laps", &TrackInfo::Laps },
        { "Slot", &TrackInfo::Slot },
        { "Tyre", &TrackInfo::Tyre },
        { "LengthMeters", &TrackInfo::LengthMeters },
        { "LapRecord", &TrackInfo::LapRecord },
        { "LapRecordQualify", &TrackInfo::LapRecordQualify },
    } };
    return fields;
}

QString TrackInfo::*trackInfoMember(QStringView name)
{
    // The result is a pointer to member, so a caller must rule out nullptr before applying it to a
    // TrackInfo.
    for (const TrackInfoField& field : trackInfoFields()) {
        if (name == QLatin1String(field.name))
            return field.member;
    }
    return nullptr;
}

} // namespace velmora::track
