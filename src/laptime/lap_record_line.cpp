/*
 * Splits a stored lap line into fields, joins fields into a line and tests a line for qualifying.
 * A line with five or more semicolons comes back unchanged from splitting and joining; a shorter
 * one gains the missing separators.
 */
#include "laptime/lap_record_line.h"

namespace velmora::laptime {

namespace {

constexpr int kSplitFields = 5;

} // namespace

LapRecordFields splitLapRecordLine(const QString& line)
{
    QString* fields[kSplitFields] = {};
    LapRecordFields out;
    fields[0] = &out.time;
    fields[1] = &out.date;
    fields[2] = &out.kind;
    fields[3] = &out.driver;
    fields[4] = &out.team;

    qsizetype start = 0;
    // "1:20;May;Race" fills time, date and kind, then returns at the third pass.
    for (QString* field : fields) {
        const qsizetype end = line.indexOf(QLatin1Char(';'), start);
        if (end < 0) {
            // No more separators: this field runs to the end and the later ones stay empty.
            *field = line.mid(start);
            return out;
        }
        *field = line.mid(start, end - start);
        start = end + 1;
    }
    // For "a;b;c;d;e;f;g" the track is "f;g".
    out.track = line.mid(start);
    return out;
}

QString lapRecordLine(const LapRecordFields& f)
{
    const QChar sep(QLatin1Char(';'));
    return f.time + sep + f.date + sep + f.kind + sep + f.driver + sep + f.team + sep + f.track;
}

bool isQualifyingLine(const QString& line)
{
    return line.contains(QLatin1String("qual"), Qt::CaseInsensitive);
}

} // namespace velmora::laptime
