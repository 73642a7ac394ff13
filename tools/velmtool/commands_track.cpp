/*
 * Registers the commands that print and change the info fields of a track file. Both read the
 * current fields through one helper, which reports a file that is no track and leaves the exit
 * code to the caller. Changing is read, modify, write: the fields not named on the command line go
 * back with the values just read.
 */
#include "velmtool/command.h"
#include "velmtool/json_text.h"
#include "velmtool/terminal_messages.h"

#include "harnix/program_dir.h"
#include "track/track_info.h"
#include "track/track_info_fields.h"

namespace velmora::tool {

namespace {

// The track's current fields; a file that is no track ends the command.
track::TrackInfo readTrack(CommandContext& c, const QString& path, bool& isTrack)
{
    track::TrackInfo info;
    // The flag is the real result: the info object is returned in either case, so callers must
    // test the flag before using it.
    isTrack = ReadTrackInfo(path, info, harnix::programDirectory());
    if (!isTrack)
        c.err << "velmtool: " << path << ": not a GP2 track file\n";
    return info;
}

int trackInfo(CommandContext& c)
{
    const bool json = c.takeFlag(QStringLiteral("--json"));
    c.expectArguments(1, "one FILE expected");
    bool isTrack = false;
    const track::TrackInfo info = readTrack(c, c.args.first(), isTrack);
    if (!isTrack)
        return 1;
    if (json) {
        QStringList members;
        // The table pairs each name with a pointer to a member, so a field added to it shows up in
        // both output forms without a change here.
        for (const track::TrackInfoField& field : track::trackInfoFields())
            members << jsonString(QLatin1String(field.name)) + QLatin1Char(':') + jsonString(info.*field.member);
        c.out << '{' << members.join(QLatin1Char(',')) << "}\n";
        return 0;
    }
    for (const track::TrackInfoField& field : track::trackInfoFields()) {
        // One field a line: a line break inside Misc shows as "\n".
        QString value = info.*field.member;
        // The pair "\r\n" has to go before the single "\n"; the other way round a stray "\r" would
        // stay in the line. A value of two lines, "a" and "b", prints as a\nb.
        value.replace(QLatin1String("\r\n"), QLatin1String("\\n")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        c.out << field.name << ": " << value << '\n';
    }
    return 0;
}

// Parses every assignment before the file is read, so one bad KEY=VALUE means none of them is
// applied.
int trackSetInfo(CommandContext& c)
{
    c.expectAtLeastArguments(2, "FILE and at least one KEY=VALUE expected");
    const QString path = c.args.first();
    QList<std::pair<QString track::TrackInfo::*, QString>> changes;
    for (const QString& assignment : c.args.mid(1)) {
        // The first "=" splits, so "Desc=a=b" sets Desc to "a=b" and "Year=" empties Year. "=x"
        // has its sign at 0 and "Year" has none (-1); both fail the test below and are refused.
        const qsizetype equals = assignment.indexOf(QLatin1Char('='));
        QString track::TrackInfo::*member
            = equals > 0 ? track::trackInfoMember(QStringView(assignment).first(equals)) : nullptr;
        // The names in this message are plain text, repeated in the help at the end; a new key has
        // to be added in both places.
        if (member == nullptr)
            throw UsageError(("\"" + assignment
                + "\" is not KEY=VALUE with KEY one of Name, Country, Author, Year, "
                  "Event, Desc, Laps, Slot, Tyre, LengthMeters, LapRecord, "
                  "LapRecordQualify")
                                 .toStdString());
        changes.append({ member, assignment.mid(equals + 1) });
    }
    bool isTrack = false;
    track::TrackInfo info = readTrack(c, path, isTrack);
    if (!isTrack)
        return 1;
    // Changes are applied in command line order, so for a key given twice the later value wins:
    // Year=1995 Year=1996 leaves 1996.
    for (const auto& [member, value] : changes)
        info.*member = value;
    saveTrackInfo(path, info);
    return 0;
}

} // namespace

void addTrackCommands(std::vector<Command>& commands)
{
    commands.push_back({ { QStringLiteral("track"), QStringLiteral("info") }, QStringLiteral("FILE [--json]"),
        QStringLiteral("print the twelve #GP2INFO fields of a track file"), trackInfo });
    commands.push_back({ { QStringLiteral("track"), QStringLiteral("set-info") }, QStringLiteral("FILE KEY=VALUE..."),
        QStringLiteral("replace #GP2INFO fields of a track file and renew its checksum"), trackSetInfo,
        QStringLiteral("KEY is one of Name, Country, Author, Year, Event, Desc, Laps, Slot, Tyre, LengthMeters, "
                       "LapRecord, LapRecordQualify.") });
}

} // namespace velmora::tool
