#include "workflow/settings_transfer.h"
#include "namespaces.h"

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

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace velmora::workflow {

namespace {

const QString kMisc = QStringLiteral("Misc");
const QString kPlayer = QStringLiteral("Player");

QString gp2ExePath(const GameInstall& game)
{
    return resolveGamePath(game.gp2Dir, QStringLiteral("gp2.exe"));
}

QString stateFilePath(const GameInstall& game)
{
    return resolveGamePath(game.gp2Dir, QStringLiteral("f1gstate.sav"));
}

QString seasonValue(ExeSetting item, const QString& season)
{
    return GetIniValue(seasonSection(item), seasonKey(item), season);
}

void writeSettings(ExeTables& tables, const QString& season)
{
    for (const ExeSetting item :
        { ExeSetting::Aids, ExeSetting::CWeight, ExeSetting::Year, ExeSetting::OneAsNull, ExeSetting::SaveLap,
            ExeSetting::Grip, ExeSetting::QPower, ExeSetting::RPower, ExeSetting::Weight, ExeSetting::UseTeam })
        tables.WriteSetting(item, seasonValue(item, season));
    tables.writePitSpeed(
        GetIniValue(kPlayer, QStringLiteral("NoSpeed"), season), GetIniValue(kPlayer, QStringLiteral("Speed"), season));
    tables.WriteSetting(ExeSetting::CCFuel, seasonValue(ExeSetting::CCFuel, season));
}

void saveSetting(ExeTables& tables, ExeSetting item, QList<IniValue>& values)
{
    if (const std::optional<QString> value = tables.ReadSetting(item))
        values << IniValue { seasonSection(item), seasonKey(item), *value };
}

} // namespace

QStringList missingExportSettings(const QString& season)
{
    QStringList missing;
    const auto check = [&](const QString& section, const QString& key) {
        if (GetIniValue(section, key, season).trimmed().isEmpty())
            missing << section + QLatin1Char('/') + key;
    };
    // Aids may be empty (every aid off); the numbers may not.
    for (const ExeSetting item :
        { ExeSetting::CWeight, ExeSetting::Year, ExeSetting::OneAsNull, ExeSetting::SaveLap, ExeSetting::Grip,
            ExeSetting::QPower, ExeSetting::RPower, ExeSetting::Weight, ExeSetting::UseTeam, ExeSetting::CCFuel })
        check(seasonSection(item), seasonKey(item));
    check(kPlayer, QStringLiteral("Speed"));
    check(kMisc, QStringLiteral("Quick"));
    return missing;
}

SettingsTransfer exportSettings(
    const GameInstall& game, const QString& season, const QString& seasonName, const RestoreLimits& limits)
{
    SettingsTransfer done;
    const QString statePath = stateFilePath(game);
    const bool withState = QFileInfo(statePath).isFile();

    // Every value is written to staged copies first, so one that is refused leaves both files alone.
    StagedFile exe(gp2ExePath(game));
    if (game.exeVersion != 0) {
        exe.openStaged();
        ExeTables tables(exe, game.exeVersion);
        writeSettings(tables, season);
    }
    StagedFile state(statePath);
    if (withState) {
        state.openStaged();
        WriteQuickRace(state, GetIniValue(kMisc, QStringLiteral("Quick"), season));
    }

    std::vector<PlannedWrite> writes;
    if (exe.hasWrites())
        writes.push_back({ exe.path(), PlannedWrite::Kind::Replace, QFileInfo(exe.path()).size() });
    if (withState)
        writes.push_back({ statePath, PlannedWrite::Kind::Replace, QFileInfo(statePath).size() });
    if (writes.empty())
        return done;
    checkPlannedWrites(writes);
    RestorePointStore store(game.gp2Dir, limits);
    RestorePoint point = store.create(plannedFiles(writes), seasonName, { QStringLiteral("settings") });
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
    } catch (const RuntimeError& error) {
        rollBackFailedWrite(store, point, error);
    }
    if (store.finish(point))
        done.restorePointId = point.id;
    return done;
}

QString settingsExportReport(const SettingsTransfer& done, const QString& gp2Dir)
{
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

GameSettings readGameSettings(const GameInstall& game)
{
    GameSettings read;
    QList<IniValue>& values = read.values;
    if (game.exeVersion != 0) {
        QFile exe(gp2ExePath(game));
        openExistingFile(exe, QIODevice::ReadOnly);
        ExeTables tables(exe, game.exeVersion);
        for (const ExeSetting item : { ExeSetting::CWeight, ExeSetting::Aids, ExeSetting::Year, ExeSetting::OneAsNull,
                 ExeSetting::Grip, ExeSetting::QPower, ExeSetting::RPower, ExeSetting::Weight, ExeSetting::SaveLap })
            saveSetting(tables, item, values);
        const PitSpeedTexts pit = tables.readPitSpeed();
        if (pit.noSpeed)
            values << IniValue { kPlayer, QStringLiteral("NoSpeed"), *pit.noSpeed };
        values << IniValue { kPlayer, QStringLiteral("Speed"), pit.speed };
        saveSetting(tables, ExeSetting::UseTeam, values);
        saveSetting(tables, ExeSetting::CCFuel, values);
        read.done.gp2Exe = true;
    }

    const QString statePath = stateFilePath(game);
    if (QFileInfo(statePath).isFile()) {
        QFile state(statePath);
        openExistingFile(state, QIODevice::ReadOnly);
        values << IniValue { kMisc, QStringLiteral("Quick"), ReadQuickRace(state) };
        read.done.stateFile = true;
    }
    return read;
}

SettingsTransfer importSettings(const GameInstall& game, const QString& season)
{
    const GameSettings read = readGameSettings(game);
    // Every value in one replacement of the season: a failed write leaves none of them in.
    saveIniValuesOrThrow(read.values, season);
    return read.done;
}

} // namespace velmora::workflow
