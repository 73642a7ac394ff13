#pragma once

#include "track/track_info.h"

#include <QString>
#include <QStringView>

#include <array>

namespace velmora::track {

// The twelve TrackInfo fields by name, in the record's order; the names are the block's keys.
struct TrackInfoField {
    const char* name;
    QString TrackInfo::*member;
};

const std::array<TrackInfoField, 12>& trackInfoFields();

// The field of that exact name (case-sensitive), nullptr for any other name.
QString TrackInfo::*trackInfoMember(QStringView name);

} // namespace velmora::track
