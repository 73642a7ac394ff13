/*
 * Registers the commands that show, store and remove car setups. Showing reads a record from a
 * setup file, or from a track file when a kind is named, and turns it into a list of key, text and
 * JSON values that both output forms print. Storing goes the other way, from a setup file into one
 * or both kinds of a track. Option values are checked before the files are opened, so a usage
 * error changes nothing.
 */
#include "velmtool/command.h"
#include "velmtool/terminal_messages.h"

#include "setup/car_setup.h"
#include "setup/setup_fields.h"
#include "setup/setup_file.h"
#include "setup/track_setup_area.h"

#include <QList>

#include <optional>

namespace velmora::tool {

namespace {

// One printed line, in both forms at once. The JSON part is pasted into the output without quotes
// or escaping, so it must already be a valid JSON value.
struct ShownValue {
    QString key;
    QString text;
    QString json; // a JSON number, or null
};

// Up to 10 significant digits and no trailing zeros: 57.5 gives "57.5" and 60.0 gives "60". The
// result has no locale-dependent separators, so it also serves as a JSON number.
QString number(double value)
{
    return QString::number(value, 'g', 10);
}

// The record's fields in the units the editor shows them in.
QList<ShownValue> shownValues(const setup::CarSetup& setup)
{
    QList<ShownValue> out;
    for (const setup::SetupField& field : setup::setupFields()) {
        const QString key = QLatin1String(field.key);
        const int value = setupFieldValue(setup, field);
        switch (field.kind) {
        case setup::SetupFieldKind::Number:
            out.append({ key, QString::number(value), QString::number(value) });
            break;
        // One stored field becomes two entries with fixed keys in place of the field's own. The
        // shares come in thousandths of a percent: 57500 / 1000.0 is 57.5, shown as "57.5%" but
        // kept bare for JSON. Dividing by 1000.0 keeps the fraction that integer division would
        // drop.
        case setup::SetupFieldKind::Brake: {
            const QString front = number(setup::brakeFrontShare(value) / 1000.0);
            const QString rear = number(setup::brakeRearShare(value) / 1000.0);
            out.append({ QStringLiteral("BrakeFront"), front + QLatin1Char('%'), front });
            out.append({ QStringLiteral("BrakeRear"), rear + QLatin1Char('%'), rear });
            break;
        }
        // The stored number is a tenth of the shown one: 150 prints as 1500.
        case setup::SetupFieldKind::Spring:
            out.append({ key, QString::number(value * 10), QString::number(value * 10) });
            break;
        case setup::SetupFieldKind::RideHeight:
            out.append({ key, setup::rideHeightText(value), setup::rideHeightText(value) });
            break;
        // Front and rear bars share this kind and differ by the field's offset: 44 selects the
        // rear list, another offset the front one. The value is an index into that list. With 8
        // entries, 7 is the last one found; 8 gives "position 8, not in the list" and null in
        // JSON.
        case setup::SetupFieldKind::AntiRoll: {
            const QStringList bars = field.offset == 44 ? setup::rearAntiRollBars() : setup::frontAntiRollBars();
            if (value < bars.size())
                out.append({ key, bars.at(value), bars.at(value) });
            else
                out.append({ key, QStringLiteral("position %1, not in the list").arg(value), QStringLiteral("null") });
            break;
        }
        }
    }
    return out;
}

// The match is exact and in lower case, so "Qual" gives no kind. Callers turn an empty result into
// their own usage error; "both" is not known here because it makes sense just for storing.
std::optional<game::RecordKind> kindNamed(const QString& name)
{
    if (name == QLatin1String("qual"))
        return game::RecordKind::Qual;
    if (name == QLatin1String("race"))
        return game::RecordKind::Race;
    return std::nullopt;
}

int setupShow(CommandContext& c)
{
    const bool json = c.takeFlag(QStringLiteral("--json"));
    const QString track = c.takeOption(QStringLiteral("--track"));
    c.expectArguments(1, "one FILE expected");
    const QString path = c.args.first();
    setup::CarSetup setup;
    // The option decides how the file is read: without it the file is taken as a setup file, with
    // it as a track file.
    if (track.isEmpty()) {
        setup = setup::readSetupFile(path);
    } else {
        const std::optional<game::RecordKind> kind = kindNamed(track);
        if (!kind)
            throw UsageError("--track takes qual or race");
        // A track without a setup is an expected case, so it ends with a plain message and exit
        // code 1 before the record is read.
        if (!setup::HasSetup(path)) {
            c.err << "velmtool: " << path << ": holds no player car setup\n";
            return 1;
        }
        setup = setup::readTrackSetup(path, *kind);
    }
    const QList<ShownValue> values = shownValues(setup);
    if (json) {
        // The object is joined by hand because the values are JSON text already, giving for
        // example {"BrakeFront":57.5,"BrakeRear":42.5}. Keys are quoted but not escaped, so they
        // must hold no quotes or backslashes.
        QStringList members;
        for (const ShownValue& v : values)
            members << QLatin1Char('"') + v.key + QStringLiteral("\":") + v.json;
        c.out << '{' << members.join(QLatin1Char(',')) << "}\n";
        return 0;
    }
    for (const ShownValue& v : values)
        c.out << v.key << ": " << v.text << '\n';
    return 0;
}

// Both options are mandatory: an empty --from is refused first, and an empty --kind matches no
// name and ends in the usage error.
int setupStore(CommandContext& c)
{
    const QString kindName = c.takeOption(QStringLiteral("--kind"));
    const QString from = c.takeOption(QStringLiteral("--from"));
    c.expectArguments(1, "one TRACK expected");
    if (from.isEmpty())
        throw UsageError("--from SETUPFILE expected");
    QList<game::RecordKind> kinds;
    if (kindName == QLatin1String("both"))
        kinds = { game::RecordKind::Race, game::RecordKind::Qual };
    else if (const std::optional<game::RecordKind> kind = kindNamed(kindName))
        kinds = { *kind };
    else
        throw UsageError("--kind takes qual, race or both");
    const QString track = c.args.first();
    // The setup is read in full before the track is changed, so an unreadable setup file leaves
    // the track alone. The variable hides the namespace of the same name except before "::", which
    // is why the call on this line still compiles.
    const setup::CarSetup setup = setup::readSetupFile(from);
    // Both kinds and the checksum in one replacement of the track.
    StoreSetup(track, kinds, setup);
    return 0;
}

// Takes no kind, as the removal covers the player car setups of the track together.
int setupRemove(CommandContext& c)
{
    c.expectArguments(1, "one TRACK expected");
    setup::RemoveSetup(c.args.first());
    return 0;
}

} // namespace

void addSetupCommands(std::vector<Command>& commands)
{
    commands.push_back(
        { { QStringLiteral("setup"), QStringLiteral("show") }, QStringLiteral("FILE [--json] [--track qual|race]"),
            QStringLiteral("print a setup file's car setup, or a track file's, field by field"), setupShow,
            QStringLiteral("--track qual|race  FILE is a track file: show its qualifying or race setup.") });
    commands.push_back({ { QStringLiteral("setup"), QStringLiteral("store") },
        QStringLiteral("TRACK --kind qual|race|both --from SETUPFILE"),
        QStringLiteral("store a setup file's record in a track file and renew its checksum"), setupStore,
        QStringLiteral("--kind qual|race|both  which of the track's setups the record becomes.\n"
                       "--from SETUPFILE  the setup file to read.") });
    commands.push_back({ { QStringLiteral("setup"), QStringLiteral("remove") }, QStringLiteral("TRACK"),
        QStringLiteral("remove a track file's player car setups and renew its checksum"), setupRemove });
}

} // namespace velmora::tool
