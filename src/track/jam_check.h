#pragma once

#include <QString>
#include <QStringList>

namespace velmora::track {

// What Jam Check found for one track: the dialog's lines and the counts of its first line.
struct JamCheckResult {
    QStringList lines; // the summary, "", the missing and refused names, then the found ones
    int count = 0; // N: the entries of the jam list, empty ones included
    int found = 0; // F
};

// The line prefixes, as the list shows them.
inline QString foundPrefix()
{
    return QStringLiteral("Found          ");
}
inline QString notFoundPrefix()
{
    return QStringLiteral("Not Found!  ");
}
// A name that is absolute or climbs out with ".." is never looked up; it counts as not found.
inline QString refusedPrefix()
{
    return QStringLiteral("Refused!  ");
}

// The first line: "All N JamFiles was found in DIR", or "M of N JamFiles was not found in DIR".
QString jamCheckSummary(int count, int found, const QString& gp2Dir);

// Checks every name of the track's jam list, up to the first empty entry, against the game
// directory (any letter case; a hidden file counts as missing). RuntimeError when the track's jam
// list cannot be read.
JamCheckResult CheckJam(const QString& track, const QString& gp2Dir);

} // namespace velmora::track
