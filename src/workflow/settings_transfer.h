#pragma once

#include "game/exe_tables.h"
#include "game/restore_point_store.h"
#include "season/profile.h"

#include <QList>
#include <QString>

namespace velmora::game {
struct GameInstall;
}

namespace velmora::workflow {

// What a transfer of the game settings reached.
struct SettingsTransfer {
    bool gp2Exe = false; // false while the edition is unknown: gp2.exe is never touched then
    bool stateFile = false; // false without f1gstate.sav
    QString restorePointId; // the export's restore point, "" when nothing changed
};

// The Misc page's "&Export": the season's [Misc] and [Player] settings into gp2.exe of the edition
// found last, then [Misc] Quick into f1gstate.sav when the game has one, together with its renewed
// checksum in one rename (a failed checksum is a RuntimeError and leaves the file as it was).
// Every value is checked before the first byte is written, so a bad one (RuntimeError 13 or 6)
// leaves both files as they were; both files are checked for being writable and copied into a
// restore point first, and a failed write puts back what was written.
SettingsTransfer exportSettings(const game::GameInstall& game, const QString& season, const QString& seasonName = {},
    const game::RestoreLimits& limits = {});

// The status-bar report of a settings export.
QString settingsExportReport(const SettingsTransfer& done, const QString& gp2Dir);

// The numeric settings ("Misc/Year", "Player/Speed", ...) the export would write from season but
// that it lacks; a season converted from another format has none. Written anyway they would blank
// the year and set switches to 255 in gp2.exe.
QStringList missingExportSettings(const QString& season);

// The game's settings as importSettings writes them, read without touching any season.
struct GameSettings {
    SettingsTransfer done;
    QList<season::IniValue> values;
};
GameSettings readGameSettings(const game::GameInstall& game);

// Appends one setting of gp2.exe as the season keeps it. A setting whose bytes are neither known
// value says nothing and adds none: the season keeps its own.
void addGameSetting(game::ExeTables& tables, game::ExeSetting item, QList<season::IniValue>& values);

// The Misc page's "&Import": the game's settings into the season. Values the controls cannot show
// are stored all the same; a setting whose bytes say nothing leaves its key as it was. The season
// changes all at once, in one write, so on a RuntimeError it is as it was.
SettingsTransfer importSettings(const game::GameInstall& game, const QString& season);

} // namespace velmora::workflow
