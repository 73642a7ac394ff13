#pragma once

#include <QString>

namespace velmora::season {

// The 17 keys of one slot section, as the Track Data page holds them.
struct SlotData {
    QString path; // TPath, "" = empty slot
    QString laps; // the laps control's displayed text
    QString ware; // tyre wear
    QString length; // metres
    QString name;
    QString country;
    QString adjective;
    QString rTime;
    QString qTime;
    QString rDate;
    QString qDate;
    QString rDriver;
    QString qDriver;
    QString rTeam;
    QString qTeam;
    QString bPic; // large menu picture
    QString sPic; // small menu picture

    bool operator==(const SlotData&) const = default;
};

} // namespace velmora::season
