/*
 * Moves the game settings between a season and the game's two files, in either direction. The
 * export checks the values, stages both files, makes a restore point and then commits gp2.exe
 * before f1gstate.sav; the import gathers what the files hold in a list and writes it to the
 * season once. Nothing here detects the edition: game.exeVersion must have been set before, and 0
 * switches the gp2.exe part off both ways. The state file part depends on f1gstate.sav being
 * there.
 */
#include "workflow/settings_transfer.h"

#include "game/exe_tables.h"
#include "game/game_install.h"
#include "game/game_paths.h"
#include "game/game_state_file.h"
#include "game/restore_game_files.h"
#include "game/restore_point_store.h"
#include "game/staged_file.h"
#include "game/write_checksum.h"
#include "game/write_preflight.h"
#include "harnix/file_access.h"
#include "season/profile.h"
#include "season/season_file.h"
#include "workflow/export_limits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace velmora::workflow {

namespace {

QString gp2ExePath(const game::GameInstall& game)
{
    return game::resolveGamePath(game.gp2Dir, QStringLiteral("gp2.exe"));
}

QString stateFilePath(const game::GameInstall& game)
{
    return game::resolveGamePath(game.gp2Dir, QStringLiteral("f1gstate.sav"));
}

// Uses the same section and key pair under which addGameSetting stores the item, so an export
// finds what an import put in.
QString seasonValue(game::ExeSetting item, const QString& season)
{
    return season::GetIniValue(seasonSection(item), seasonKey(item), season);
}

// The tables must lie on a staged copy: a value refused halfway through would otherwise leave
// gp2.exe partly changed.
void writeSettings(game::ExeTables& tables, const QString& season)
{
    for (const game::ExeSetting item : { game::ExeSetting::Aids, game::ExeSetting::CWeight, game::ExeSetting::Year,
             game::ExeSetting::OneAsNull, game::ExeSetting::SaveLap, game::ExeSetting::Grip, game::ExeSetting::QPower,
             game::ExeSetting::RPower, game::ExeSetting::Weight, game::ExeSetting::UseTeam })
        tables.WriteSetting(item, seasonValue(item, season));
    // The pit speed is one write made from two keys, which is why it stands outside the loop.
    tables.writePitSpeed(season::GetIniValue(season::kPlayerSection, QStringLiteral("NoSpeed"), season),
        season::GetIniValue(season::kPlayerSection, QStringLiteral("Speed"), season));
    tables.WriteSetting(game::ExeSetting::CCFuel, seasonValue(game::ExeSetting::CCFuel, season));
}

} // namespace

void addGameSetting(game::ExeTables& tables, game::ExeSetting item, QList<season::IniValue>& values)
{
    // An absent value appends nothing, but a value that is present and empty is still appended and
    // will replace the season's text.
    if (const std::optional<QString> value = tables.ReadSetting(item))
        values << season::IniValue { seasonSection(item), seasonKey(item), *value };
}

QStringList missingExportSettings(const QString& season)
{
    QStringList missing;
    // Blank text counts as missing: a key holding two spaces is listed just like one that is not
    // there.
    const auto check = [&](const QString& section, const QString& key) {
        if (season::GetIniValue(section, key, season).trimmed().isEmpty())
            missing << section + QLatin1Char('/') + key;
    };
    // Aids may be empty (every aid off); the numbers may not.
    for (const game::ExeSetting item : { game::ExeSetting::CWeight, game::ExeSetting::Year, game::ExeSetting::OneAsNull,
             game::ExeSetting::SaveLap, game::ExeSetting::Grip, game::ExeSetting::QPower, game::ExeSetting::RPower,
             game::ExeSetting::Weight, game::ExeSetting::UseTeam, game::ExeSetting::CCFuel })
        check(seasonSection(item), seasonKey(item));
    // Speed and Quick are named by hand because neither is written through WriteSetting: Speed
    // goes with writePitSpeed, Quick into the state file.
    check(season::kPlayerSection, QStringLiteral("Speed"));
    check(season::kMiscSection, QStringLiteral("Quick"));
    return missing;
}

SettingsTransfer exportSettings(
    const game::GameInstall& game, const QString& season, const QString& seasonName, const game::RestoreLimits& limits)
{
    SettingsTransfer done;
    const QString statePath = stateFilePath(game);
    // Asked once and used for the range check, the staging, the plan and the commit, so these
    // steps agree on whether the state file takes part.
    const bool withState = QFileInfo(statePath).isFile();
    // The codecs would cut the quick race to 1-100 % and fail on a figure too large for its bytes
    // with a bare "Overflow": a value the game cannot take stops the export before anything is
    // written, named with its key and the range.
    Refusals refusals;
    // The two flags tell the check which of the files will take values.
    refuseSettingsOutOfRange(refusals, season, seasonName, game.exeVersion != 0, withState);
    refusals.throwIfAny();

    // Every value is written to staged copies first, so one that is refused leaves both files alone.
    game::StagedFile exe(gp2ExePath(game));
    // The tables live only inside this block and are gone before the staged file is committed
    // further down.
    if (game.exeVersion != 0) {
        exe.openStaged();
        game::ExeTables tables(exe, game.exeVersion);
        writeSettings(tables, season);
    }
    game::StagedFile state(statePath);
    if (withState) {
        state.openStaged();
        WriteQuickRace(state, season::GetIniValue(season::kMiscSection, QStringLiteral("Quick"), season));
    }

    std::vector<game::PlannedWrite> writes;
    // The plan lists the files that are to change. It drives both the check before writing and the
    // choice of files copied into the restore point.
    if (exe.hasWrites())
        writes.push_back({ exe.path(), game::PlannedWrite::Kind::Replace, QFileInfo(exe.path()).size() });
    if (withState)
        writes.push_back({ statePath, game::PlannedWrite::Kind::Replace, QFileInfo(statePath).size() });
    // With an unknown edition and no state file there is nothing to do. The result keeps its
    // defaults, and the report then says "nothing written".
    if (writes.empty())
        return done;
    // The order matters: first the check, then the restore point, then the first commit. The first
    // two stand outside the try block because a failure there comes before any game file has
    // changed and needs no rollback.
    checkPlannedWrites(writes);
    game::RestorePointStore store(game.gp2Dir, limits);
    game::RestorePoint point = store.create(plannedFiles(writes), seasonName, { QStringLiteral("settings") });
    // The commits are separate, so the second can fail after the first has gone through: gp2.exe
    // would hold the new settings and f1gstate.sav the old. The restore point made above is what
    // brings both back to the same state.
    try {
        if (game.exeVersion != 0) {
            exe.commit();
            done.gp2Exe = true;
        }
        if (withState) {
            // The quick race length and the checksum reach the file together.
            state.commitWithChecksum();
            done.stateFile = true;
        }
    } catch (const harnix::RuntimeError& error) {
        rollBackFailedWrite(store, point, error);
    }
    // The id is passed on only when finish returns true; otherwise it stays empty and the report
    // mentions no restore point.
    if (store.finish(point))
        done.restorePointId = point.id;
    return done;
}

QString settingsExportReport(const SettingsTransfer& done, const QString& gp2Dir)
{
    // Both files give "gp2.exe, f1gstate.sav written", one file gives its name alone.
    QStringList written;
    if (done.gp2Exe)
        written << QStringLiteral("gp2.exe");
    if (done.stateFile)
        written << QStringLiteral("f1gstate.sav");
    QString report = QStringLiteral("Settings exported to %1: ").arg(QDir::toNativeSeparators(gp2Dir))
        + (written.isEmpty() ? QStringLiteral("nothing written")
                             : written.join(QStringLiteral(", ")) + QStringLiteral(" written"));
    if (!done.restorePointId.isEmpty())
        report += QStringLiteral("; restore point %1 made").arg(done.restorePointId);
    return report + QLatin1Char('.');
}

GameSettings readGameSettings(const game::GameInstall& game)
{
    GameSettings read;
    // A reference into the result, so whatever is appended here is what the caller receives.
    QList<season::IniValue>& values = read.values;
    if (game.exeVersion != 0) {
        // The file is opened for reading only and is closed by its destructor at the end of the
        // block.
        QFile exe(gp2ExePath(game));
        harnix::openExistingFile(exe, QIODevice::ReadOnly);
        game::ExeTables tables(exe, game.exeVersion);
        for (const game::ExeSetting item : { game::ExeSetting::CWeight, game::ExeSetting::Aids, game::ExeSetting::Year,
                 game::ExeSetting::OneAsNull, game::ExeSetting::Grip, game::ExeSetting::QPower,
                 game::ExeSetting::RPower, game::ExeSetting::Weight, game::ExeSetting::SaveLap })
            addGameSetting(tables, item, values);
        const game::PitSpeedTexts pit = tables.readPitSpeed();
        // A missing NoSpeed adds no entry, so an import leaves the season's own value alone.
        if (pit.noSpeed)
            values << season::IniValue { season::kPlayerSection, QStringLiteral("NoSpeed"), *pit.noSpeed };
        values << season::IniValue { season::kPlayerSection, QStringLiteral("Speed"), pit.speed };
        addGameSetting(tables, game::ExeSetting::UseTeam, values);
        addGameSetting(tables, game::ExeSetting::CCFuel, values);
        read.done.gp2Exe = true;
    }

    const QString statePath = stateFilePath(game);
    // Does not depend on the edition: with an unknown gp2.exe, Quick can still be read, and the
    // list then holds that one value.
    if (QFileInfo(statePath).isFile()) {
        QFile state(statePath);
        harnix::openExistingFile(state, QIODevice::ReadOnly);
        values << season::IniValue { season::kMiscSection, QStringLiteral("Quick"), game::ReadQuickRace(state) };
        read.done.stateFile = true;
    }
    return read;
}

SettingsTransfer importSettings(const game::GameInstall& game, const QString& season)
{
    // Reading is finished before the season is opened for writing, so an unreadable game file
    // costs the season nothing.
    const GameSettings read = readGameSettings(game);
    // Every value in one replacement of the season: a failed write leaves none of them in.
    saveIniValuesOrThrow(read.values, season);
    return read.done;
}

} // namespace velmora::workflow
