#pragma once

#include <QString>

namespace velmora::laptime {

// The six fields of a lap time store line: Time;Date;Kind;Driver;Team;Track.
struct LapRecordFields {
    QString time;
    QString date;
    QString kind; // "Qual" or "Race"
    QString driver;
    QString team;
    QString track;

    bool operator==(const LapRecordFields&) const = default;
};

// The first five fields are the texts between successive ";" from the start; the track is
// everything after the fifth ";", so a ";" typed into a name shows up there. A line with fewer
// than five ";" gives the fields it has and leaves the rest empty.
LapRecordFields splitLapRecordLine(const QString& line);

// The fields joined by ";", unquoted; no field is checked.
QString lapRecordLine(const LapRecordFields& fields);

// A stored time goes into a slot's qualifying record when "qual" appears anywhere in its line, in
// any letter case: the kind field, but also a driver or team name that holds those letters.
bool isQualifyingLine(const QString& line);

} // namespace velmora::laptime
