/*
 * Registers the commands for the lap time store and for the lap record files of a season. The
 * store commands share one numbering: the position printed by the list and by the add is the one
 * the delete takes, counted from 1. Options are taken before the positional arguments are counted,
 * and arguments are checked before a store or season is opened. The two record file commands hand
 * the work to the laptime functions and turn the outcome into messages and an exit code.
 */
#include "velmtool/command.h"

#include "harnix/lap_time_store.h"
#include "harnix/runtime_error.h"
#include "laptime/lap_record_line.h"
#include "laptime/rec_file.h"
#include "velmtool/terminal_messages.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace velmora::tool {

namespace {

// Both output forms split the same store lines, so they show the same records in the same order.
// The position is not read from the line but made from the index, and it shifts when an earlier
// record is deleted.
int lapsList(CommandContext& c)
{
    const bool json = c.takeFlag(QStringLiteral("--json"));
    c.expectArguments(1, "one STORE expected");
    const QString store = c.args.first();
    requireFile(store);
    const QStringList lines = harnix::LapTimeStore().getAllRecords(store);
    if (json) {
        QJsonArray rows;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const laptime::LapRecordFields f = laptime::splitLapRecordLine(lines.at(i));
            // Index 0 becomes pos 1, the number the delete command expects. The fields stay
            // strings, so time and date appear just as the store holds them.
            rows.append(QJsonObject { { QStringLiteral("pos"), static_cast<qint64>(i + 1) },
                { QStringLiteral("time"), f.time }, { QStringLiteral("date"), f.date },
                { QStringLiteral("kind"), f.kind }, { QStringLiteral("driver"), f.driver },
                { QStringLiteral("team"), f.team }, { QStringLiteral("track"), f.track } });
        }
        c.out << QJsonDocument(rows).toJson(QJsonDocument::Compact) << '\n';
        return 0;
    }
    // Pos., then the six fields as the store keeps them, tab-separated.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const laptime::LapRecordFields f = laptime::splitLapRecordLine(lines.at(i));
        c.out << (i + 1) << '\t' << f.time << '\t' << f.date << '\t' << f.kind << '\t' << f.driver << '\t' << f.team
              << '\t' << f.track << '\n';
    }
    return 0;
}

// An option that becomes one field of a store line: no longer than the program's box for it and
// on one line, or the store would gain a record nobody typed.
QString fieldOption(CommandContext& c, const char* name, qsizetype limit)
{
    const QString option = QStringLiteral("--") + QLatin1String(name);
    QString value = c.takeOption(option);
    // The limit counts UTF-16 units and is inclusive: with limit 8 the time "1:23.456" passes and
    // "01:23.456", with 9, is refused. An empty value passes both checks.
    if (value.size() > limit)
        throw UsageError(QStringLiteral("%1 takes at most %2 characters").arg(option).arg(limit).toStdString());
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        throw UsageError((option + QStringLiteral(" must be on one line")).toStdString());
    return value;
}

// Collects the six fields, checks them and appends one line. Each refusal comes before the append,
// so a usage error leaves the store as it was. There is no requireFile here, unlike in the list
// and the delete, because the append may create the store.
int lapsAdd(CommandContext& c)
{
    laptime::LapRecordFields f;
    f.time = fieldOption(c, "time", 8);
    f.date = fieldOption(c, "date", 10);
    const QString kind = c.takeOption(QStringLiteral("--kind"));
    f.driver = fieldOption(c, "driver", 23);
    f.team = fieldOption(c, "team", 12);
    f.track = fieldOption(c, "track", 30);
    c.expectArguments(1, "one STORE expected");
    // Case is ignored on input but one spelling is stored: "qual" and "QUAL" both become "Qual".
    // An empty kind matches neither word, which makes this option mandatory.
    if (kind.compare(QLatin1String("Qual"), Qt::CaseInsensitive) == 0)
        f.kind = QStringLiteral("Qual");
    else if (kind.compare(QLatin1String("Race"), Qt::CaseInsensitive) == 0)
        f.kind = QStringLiteral("Race");
    else
        throw UsageError("--kind takes Qual or Race");
    const QString store = c.args.first();
    const harnix::LapTimeStore laps;
    // The count comes from the append's own read of the store: nothing is read after the write.
    const qint32 count = laps.SaveNewCounted(store, lapRecordLine(f));
    // The new record goes to the end, so the count after the append is also its position in the
    // list.
    c.out << "Added record " << count << ": " << lapRecordLine(f) << '\n';
    return 0;
}

// Removes one record by its list position and prints the removed line, which leaves the user a
// copy of what went.
int lapsDelete(CommandContext& c)
{
    c.expectArguments(2, "STORE and N expected");
    bool ok = false;
    const qint32 position = c.args.at(1).toInt(&ok);
    // Text that is no number and numbers below 1 stop here, so the index passed on below can't be
    // negative.
    if (!ok || position < 1)
        throw UsageError("N counts the records from 1");
    const QString store = c.args.first();
    requireFile(store);
    // One read and one atomic replace; a tmpTime.lda an older deletion left beside the store goes.
    const QString temp = QFileInfo(store).absoluteDir().filePath(QStringLiteral("tmpTime.lda"));
    qint32 count = 0;
    // The store counts from 0, so N = 3 takes index 2. The count is filled in by the call and
    // feeds the message below: with 5 records, N = 7 reports 5 held and none numbered 7.
    const std::optional<QString> deleted = harnix::LapTimeStore().TakeRecord(store, temp, position - 1, count);
    if (!deleted)
        throw harnix::RuntimeError(harnix::ErrorCode::InputPastEndOfFile,
            QStringLiteral("%1 holds %2 records, none numbered %3").arg(store).arg(count).arg(position));
    c.out << "Deleted record " << position << ": " << *deleted << '\n';
    return 0;
}

// Writes a record file from a season. The game directory is optional and is passed on empty when
// not given.
int recExport(CommandContext& c)
{
    const QString gp2Dir = c.takeOption(QStringLiteral("--gp2"));
    c.expectArguments(2, "SEASON.vls and OUT.rec expected");
    const QString season = c.args.at(0);
    const QString rec = c.args.at(1);
    requireFile(season);
    const laptime::RecExportResult result = laptime::exportRecFile(season, gp2Dir, rec, c.messages);
    // An export without the state block is still an export: the note goes to the error stream and
    // the exit code is not changed by it.
    if (!result.stateBlockCopied)
        c.err << "velmtool: " << laptime::recExportWithoutStateFileText() << '\n';
    // Failures can be reported through the messages object instead of thrown. Without this test
    // the command would claim success and return 0 after one.
    if (c.messages.sawFailure())
        return 1;
    c.out << "The lap records of 16 slots were written to " << rec << '\n';
    return 0;
}

// The source stands first and the season, which is changed, second; the export has them the other
// way round.
int recImport(CommandContext& c)
{
    c.expectArguments(2, "IN.rec and SEASON.vls expected");
    const QString rec = c.args.at(0);
    const QString season = c.args.at(1);
    requireFile(season);
    laptime::importRecFile(rec, season);
    c.out << "The lap records of 16 slots were read into " << season << '\n';
    return 0;
}

} // namespace

// The last text of an entry is the longer help and may be left out, as the entries other than the
// add do.
void addLapCommands(std::vector<Command>& commands)
{
    commands.push_back({ { QStringLiteral("laps"), QStringLiteral("list") }, QStringLiteral("STORE [--json]"),
        QStringLiteral("print the lap time store, one record per line from 1"), lapsList });
    commands.push_back({ { QStringLiteral("laps"), QStringLiteral("add") },
        QStringLiteral("STORE --time T --date D --kind Qual|Race --driver X --team Y --track Z"),
        QStringLiteral("append one lap time to the store (created when missing)"), lapsAdd,
        QStringLiteral("Each option is one field of the record, as the Add Time dialog takes it: --time at most 8 "
                       "characters, --date 10, --driver 23, --team 12, --track 30; --kind is Qual or Race.") });
    commands.push_back({ { QStringLiteral("laps"), QStringLiteral("delete") }, QStringLiteral("STORE N"),
        QStringLiteral("delete record N (from 1, as the list shows it)"), lapsDelete });
    commands.push_back(
        { { QStringLiteral("rec"), QStringLiteral("export") }, QStringLiteral("SEASON.vls OUT.rec [--gp2 DIR]"),
            QStringLiteral("write the season's lap records of all 16 slots to a lap record file"), recExport });
    commands.push_back({ { QStringLiteral("rec"), QStringLiteral("import") }, QStringLiteral("IN.rec SEASON.vls"),
        QStringLiteral("read a lap record file into the season's lap records"), recImport });
}

} // namespace velmora::tool
