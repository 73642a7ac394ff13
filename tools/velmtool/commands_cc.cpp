/*
 * Prints two records of a track file, the computer cars' setup and their pit-stop strategy, as
 * text or as one JSON object. Each record is located, read and decoded on its own, and a failure
 * is kept as text beside the empty result, so one bad record does not hide the other. The command
 * then reports the errors on standard error, prints what it has and returns 0 when both records
 * were read.
 */
#include "velmtool/command.h"
#include "velmtool/json_text.h"

#include "harnix/runtime_error.h"
#include "track/cc_setup.h"
#include "track/pit_stop.h"
#include "track/track_record_file.h"

#include <optional>

namespace velmora::tool {

namespace {

// The value goes in as it stands, so it must already be JSON: the caller quotes strings with
// jsonString and builds arrays itself.
QString member(const char* key, const QString& value)
{
    return jsonString(QLatin1String(key)) + QLatin1Char(':') + value;
}

// Numbers need no quotes, so member("fuel", 20) gives "fuel":20 with the key quoted.
QString member(const char* key, qint64 value)
{
    return member(key, QString::number(value));
}

// A record as the dialog reads it, or the description of why it cannot be read.
template <typename Fields> struct RecordRead {
    // Stays -1 until the record is located. It may be set while fields is empty, when the reading
    // fails after the search, so callers test fields and not position.
    qint64 position = -1;
    std::optional<Fields> fields;
    QString error;
};

// A record that is not found is thrown inside the try, so it ends up in error the same way as a
// failed read. Exceptions of other types pass through to the code that runs the command.
RecordRead<track::CCSetupReading> readCC(const QString& path)
{
    RecordRead<track::CCSetupReading> out;
    try {
        const std::optional<qint64> position = track::locateCCSetupInFile(path);
        if (!position)
            throw track::ccSetupNotFound();
        out.position = *position;
        out.fields = track::readCCSetup(track::readTrackRecord(path, *position, track::kCCSetupSize));
    } catch (const harnix::RuntimeError& e) {
        out.error = e.description();
    }
    return out;
}

// Works as readCC does, except that the location carries the reason for a failed search, which
// picks the message.
RecordRead<track::PitStopStrategy> readPit(const QString& path)
{
    RecordRead<track::PitStopStrategy> out;
    try {
        const track::PitStopLocation location = track::locatePitStopInFile(path);
        if (!location.found())
            throw pitStopNotFound(location.result);
        out.position = location.position;
        out.fields = track::readPitStop(track::readTrackRecord(path, location.position, track::kPitStopSize));
    } catch (const harnix::RuntimeError& e) {
        out.error = e.description();
    }
    return out;
}

// The tyre value is used as an index into the compound names, so it must lie within that list.
// Notes become an array of quoted strings, which is [] when there are none.
QString ccJson(const track::CCSetupReading& r, qint64 position)
{
    const track::CCSetup& s = r.setup;
    QStringList gears;
    for (int gear : s.gears)
        gears << QString::number(gear);
    QStringList notes;
    for (const QString& note : r.notes)
        notes << jsonString(note);
    const QStringList members { member("position", position), member("frontWing", s.frontWing),
        member("frontWingMax", r.frontWingMax), member("rearWing", s.rearWing), member("rearWingMax", r.rearWingMax),
        member("gears", QLatin1Char('[') + gears.join(QLatin1Char(',')) + QLatin1Char(']')),
        member("tyre", jsonString(track::tyreCompoundNames().at(s.tyre))), member("grip", s.grip),
        member("brakeBalance", s.brakeBalance), member("acceleration", s.acceleration),
        member("airResistance", s.airResistance), member("fuel", s.fuel),
        member("notes", QLatin1Char('[') + notes.join(QLatin1Char(',')) + QLatin1Char(']')) };
    return QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString pitJson(const track::PitStopStrategy& values, qint64 position)
{
    QStringList members { member("position", position) };
    // The field table and the values share one order: entry i of the table names value i.
    for (int i = 0; i < track::kPitStopFieldCount; ++i)
        members << member(track::pitStopFields()[i].key, values[i]);
    return QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}');
}

void printCC(QTextStream& out, const track::CCSetupReading& r, qint64 position)
{
    const track::CCSetup& s = r.setup;
    out << "CC car setup (byte " << position << "):\n";
    // The loop takes a copy because replace() changes the string. Line breaks become spaces so
    // that each note stays on one line.
    for (QString note : r.notes)
        out << "  Note: " << note.replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n';
    out << "  Front wing: " << s.frontWing << '\n' << "  Rear wing: " << s.rearWing << '\n' << "  Gears:";
    for (int gear : s.gears)
        out << ' ' << gear;
    out << '\n'
        << "  Tyre compound: " << track::tyreCompoundNames().at(s.tyre) << '\n'
        << "  Track grip: " << s.grip << '\n'
        << "  Brake balance: " << s.brakeBalance << '\n'
        << "  Acceleration: " << s.acceleration << '\n'
        << "  Air resistance: " << s.airResistance << '\n'
        << "  Fuel load: " << s.fuel << '\n';
}

// v[0] is the lap count. After it comes one group per strategy: a percentage, then two values for
// each stop. One stop uses v[1] to v[3], two stops v[4] to v[8] and three stops v[9] to v[15], so
// v must hold at least 16 values in this order.
void printPit(QTextStream& out, const track::PitStopStrategy& v, qint64 position)
{
    out << "Pit-stop strategy (byte " << position << "):\n"
        << "  Laps: " << v[0] << '\n';
    const char* const names[3] = { "One stop", "Two stops", "Three stops" };
    int field = 1;
    for (int stops = 1; stops <= 3; ++stops) {
        // field moves past the percentage here and then by two for each stop, so it stands at the
        // next group's percentage when the inner loop ends: 1, 4, 9.
        out << "  " << names[stops - 1] << ": " << v[field++] << " %";
        for (int stop = 0; stop < stops; ++stop) {
            out << (stop == 0 ? " " : ", ") << "start at lap " << v[field] << " within " << v[field + 1];
            field += 2;
        }
        out << '\n';
    }
}

int trackCc(CommandContext& c)
{
    const bool json = c.takeFlag(QStringLiteral("--json"));
    c.expectArguments(1, "one TRACK expected");
    const QString path = c.args.first();
    // Both records are read before anything is printed, so that their errors can be compared.
    const RecordRead<track::CCSetupReading> cc = readCC(path);
    const RecordRead<track::PitStopStrategy> pit = readPit(path);
    for (const QString* error : { &cc.error, &pit.error }) {
        // Said once, with the file named once.
        if (error->isEmpty() || (error == &pit.error && pit.error == cc.error))
            continue;
        // The path is put in front unless the message already contains it.
        c.err << "velmtool: " << (error->contains(path) ? *error : path + QStringLiteral(": ") + *error) << '\n';
    }
    if (json) {
        QStringList members;
        // A record that could not be read is null in the JSON, followed by a member that holds the
        // error text. That member is absent when the read worked.
        members << member("ccSetup", cc.fields ? ccJson(*cc.fields, cc.position) : QStringLiteral("null"));
        if (!cc.fields)
            members << member("ccSetupError", jsonString(cc.error));
        members << member("pitStop", pit.fields ? pitJson(*pit.fields, pit.position) : QStringLiteral("null"));
        if (!pit.fields)
            members << member("pitStopError", jsonString(pit.error));
        c.out << '{' << members.join(QLatin1Char(',')) << "}\n";
    } else {
        if (cc.fields)
            printCC(c.out, *cc.fields, cc.position);
        else
            c.out << "CC car setup: cannot be read\n";
        if (pit.fields)
            printPit(c.out, *pit.fields, pit.position);
        else
            c.out << "Pit-stop strategy: cannot be read\n";
    }
    // What was read is printed; a record that could not be read still fails the command.
    return cc.fields && pit.fields ? 0 : 1;
}

} // namespace

void addCcCommands(std::vector<Command>& commands)
{
    commands.push_back({ { QStringLiteral("track"), QStringLiteral("cc") }, QStringLiteral("TRACK [--json]"),
        QStringLiteral("print the computer cars' setup and pit-stop strategy of a track file"), trackCc });
}

} // namespace velmora::tool
