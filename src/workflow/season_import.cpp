/*
 * Reads the installed season out of a game in two halves. readGameSeason collects section, key and
 * value triples in memory from gp2.exe and f1gstate.sav, and importSeason then hands the whole
 * list to a single write of the working copy. A failure while reading therefore comes before that
 * write and leaves the working copy as it was. The gp2.exe values depend on the edition detected
 * at the start, the state file values on that file being there and being asked for.
 */
#include "workflow/season_import.h"

#include "game/exe_tables.h"
#include "game/game_install.h"
#include "game/game_paths.h"
#include "game/game_state_file.h"
#include "harnix/collected_messages.h"
#include "harnix/file_access.h"
#include "season/profile.h"
#include "season/season_file.h"
#include "season/season_value.h"
#include "workflow/settings_transfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace velmora::workflow {

namespace {

// The season's new values, written in one go at the end.
using Values = QList<season::IniValue>;

// A value the season could not hold (a game folder whose path is not Windows-1252, or too long)
// stops the import before anything is written.
void put(Values& values, const QString& section, const QString& key, const QString& value)
{
    // The check runs before the append, so a refused value never enters the list. The second
    // argument names the value, as in "Quick of [Misc]".
    season::requireSeasonValue(value, QStringLiteral("%1 of [%2]").arg(key, section));
    values << season::IniValue { section, key, value };
}

// One record becomes four keys that differ from the other kind's by their first letter: a race
// record gives RDriver, RDate, RTime and RTeam, a qualifying one QDriver and so on. The device
// must already be open; readGameSeason tests that before calling.
void saveRecord(QIODevice& state, int slot, game::RecordKind kind, Values& file)
{
    const game::LapRecordTexts record = ReadLapRecord(state, game::kStateFileLapRecordBase, slot, kind);
    const QString section = season::slotSection(slot);
    const QString prefix = kind == game::RecordKind::Qual ? QStringLiteral("Q") : QStringLiteral("R");
    put(file, section, prefix + QStringLiteral("Driver"), record.driver);
    put(file, section, prefix + QStringLiteral("Date"), record.date);
    put(file, section, prefix + QStringLiteral("Time"), record.time);
    put(file, section, prefix + QStringLiteral("Team"), record.team);
}

} // namespace

QString gameCircuitPath(const QString& gp2Dir, int slot)
{
    // Width 2, base 10, filled with '0': slot 3 gives f1ct03.dat and slot 12 gives f1ct12.dat.
    return game::resolveGamePath(gp2Dir, QStringLiteral("Circuits/f1ct%1.dat").arg(slot, 2, 10, QLatin1Char('0')));
}

GameSeason readGameSeason(game::GameInstall& game, const ImportOptions& options, harnix::Messages& messages)
{
    // Each game folder is listed once for the whole import.
    const game::GameFolderListings listings;
    QFile exe(game::resolveGamePath(game.gp2Dir, QStringLiteral("gp2.exe")));
    harnix::openExistingFile(exe, QIODevice::ReadOnly);
    QFile state(game::resolveGamePath(game.gp2Dir, QStringLiteral("f1gstate.sav")));
    const bool withState = QFileInfo(state.fileName()).isFile();
    // The state file is opened just when an option needs it, so state.isOpen() further down means
    // both "present" and "wanted".
    if (withState && (options.settings || options.lapTimes))
        harnix::openExistingFile(state, QIODevice::ReadOnly);

    ImportResult result;
    // DetectEdition and the code below report into this collector, whose list is copied to the
    // result at the end.
    harnix::CollectedMessages notes(messages);
    result.exeVersion = DetectEdition(game, notes);
    // Filled only for a known edition, so a test of tables below stands for "gp2.exe can be read".
    // exe is declared earlier and so outlives it.
    std::optional<game::ExeTables> tables;
    if (result.exeVersion != 0)
        tables.emplace(exe, result.exeVersion);
    else
        notes.information(QStringLiteral("Nothing was read from gp2.exe: no names, tracks, lap data, points or Gp2 "
                                         "settings."));
    // A missing state file is worth a notice only when the user asked for something that is in it.
    if (!withState && (options.settings || options.lapTimes))
        notes.information(QStringLiteral("The game has no f1gstate.sav: its lap records and quick race length were "
                                         "not read."));

    Values file;

    // The texts of all slots are read in one call before the loop. They stay empty unless names
    // are wanted and the edition is known, the same condition under which the loop indexes them.
    game::TrackTexts texts;
    if (options.trackNames && tables)
        texts = tables->ReadTrackTexts();

    for (int slot = 1; slot <= 16; ++slot) {
        // Slots count from 1, the arrays from 0: slot 16 is element 15. A slot that is not chosen
        // adds no values, so its keys in the season stay as they are.
        const auto index = static_cast<std::size_t>(slot - 1);
        if (!options.slots[index])
            continue;
        const QString section = season::slotSection(slot);
        if (tables) {
            if (options.laps)
                put(file, section, seasonKey(game::TrackItem::Laps),
                    tables->ReadTrackItem(slot, game::TrackItem::Laps));
            if (options.trackLength)
                put(file, section, seasonKey(game::TrackItem::Length),
                    tables->ReadTrackItem(slot, game::TrackItem::Length));
            if (options.wear)
                put(file, section, seasonKey(game::TrackItem::Ware),
                    tables->ReadTrackItem(slot, game::TrackItem::Ware));
            // Names and slot file are taken together, and this is the one place where a slot is
            // marked occupied. The three lists are indexed from 0 like the options.
            if (options.trackNames) {
                const qsizetype i = slot - 1;
                put(file, section, QStringLiteral("Name"), texts.names.at(i));
                put(file, section, QStringLiteral("Adjective"), texts.adjectives.at(i));
                put(file, section, QStringLiteral("Country"), texts.countries.at(i));
                const QString circuit = gameCircuitPath(game.gp2Dir, slot);
                put(file, section, QStringLiteral("TPath"), circuit);
                result.occupied[index] = true;
                // A missing circuit file does not stop the import: TPath has been added already
                // and the user gets a notice.
                if (!QFileInfo(circuit).isFile())
                    notes.information(QStringLiteral("Track Nr %1: the game has no %2; the slot names it all the same.")
                                          .arg(slot)
                                          .arg(QDir::toNativeSeparators(circuit)));
            }
        }
        // A slot counts once however many values it gives. With an unknown edition it still counts
        // when its lap records can be read from the open state file.
        if (tables || (options.lapTimes && state.isOpen()))
            ++result.slotsRead;
        if (options.lapTimes && state.isOpen()) {
            saveRecord(state, slot, game::RecordKind::Qual, file);
            saveRecord(state, slot, game::RecordKind::Race, file);
        }
    }

    // Points belong to the season as a whole, so they are read once, outside the slot loop.
    if (options.points && tables)
        addGameSetting(*tables, game::ExeSetting::Point, file);

    if (options.settings) {
        if (tables) {
            for (const game::ExeSetting item : { game::ExeSetting::OneAsNull, game::ExeSetting::Year,
                     game::ExeSetting::SaveLap, game::ExeSetting::Aids, game::ExeSetting::QPower,
                     game::ExeSetting::RPower, game::ExeSetting::Grip })
                addGameSetting(*tables, item, file);
            const game::PitSpeedTexts pit = tables->readPitSpeed();
            // NoSpeed is optional: without a value its key is left out and the season keeps its
            // own, while Speed is stored in either case.
            if (pit.noSpeed)
                put(file, season::kPlayerSection, QStringLiteral("NoSpeed"), *pit.noSpeed);
            put(file, season::kPlayerSection, QStringLiteral("Speed"), pit.speed);
            for (const game::ExeSetting item :
                { game::ExeSetting::CWeight, game::ExeSetting::Weight, game::ExeSetting::UseTeam })
                addGameSetting(*tables, item, file);
        }
        // Quick comes from the state file, so it is read even when the edition of gp2.exe is
        // unknown.
        if (state.isOpen())
            put(file, season::kMiscSection, QStringLiteral("Quick"), game::ReadQuickRace(state));
    }

    result.notes = notes.notes;
    return { result, file };
}

ImportResult importSeason(
    game::GameInstall& game, const QString& workingCopy, const ImportOptions& options, harnix::Messages& messages)
{
    const GameSeason read = readGameSeason(game, options, messages);
    // One write: the working copy changes all at once or not at all.
    saveIniValuesOrThrow(read.values, workingCopy);
    return read.result;
}

QString importReport(const ImportResult& result, const QString& gp2Dir)
{
    // With 12 slots read and two notices the text runs "Imported from ...: 12 of 16 tracks; 2
    // notice(s). The season is untitled until you save it."
    QString report = QStringLiteral("Imported from %1: %2 of 16 tracks")
                         .arg(QDir::toNativeSeparators(gp2Dir))
                         .arg(result.slotsRead);
    if (result.exeVersion == 0)
        report += QStringLiteral(", nothing from gp2.exe (unknown edition)");
    if (!result.notes.isEmpty())
        report += QStringLiteral("; %1 notice(s)").arg(result.notes.size());
    return report + QStringLiteral(". The season is untitled until you save it.");
}

} // namespace velmora::workflow
