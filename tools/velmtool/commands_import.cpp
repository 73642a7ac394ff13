/*
 * Implements season import, settings export and settings import, which carry data between a GP2
 * directory and a season file. The handlers take --gp2 and the other options first and the
 * season's name last, because seasonOf counts what is left. Both imports read the game, then write
 * the values into a StagedSeason and commit it; export checks the season before it touches the
 * game. An unknown edition does not stop a transfer at once: the parts that need gp2.exe are
 * reported as not done, and the exit code becomes 1.
 */
#include "velmtool/command.h"
#include "velmtool/terminal_messages.h"

#include "game/game_install.h"
#include "game/game_paths.h"
#include "harnix/program_dir.h"
#include "harnix/registry.h"
#include "harnix/runtime_error.h"
#include "season/staged_season.h"
#include "workflow/season_import.h"
#include "workflow/settings_transfer.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace velmora::tool {

namespace {

// Serves as the check, the error text and the help of --data. A new name also needs its line in
// applyData, and must be lower case because the input is lowered before the comparison.
const QStringList kDataNames { QStringLiteral("names"), QStringLiteral("laps"), QStringLiteral("length"),
    QStringLiteral("wear"), QStringLiteral("points"), QStringLiteral("times"), QStringLiteral("settings") };

// The game directory of --gp2, which must hold a gp2.exe.
game::GameInstall gameOf(CommandContext& c)
{
    const QString dir = c.takeOption(QStringLiteral("--gp2"));
    if (dir.isEmpty())
        throw UsageError("--gp2 DIR expected");
    // The edition starts as 0, meaning not known. The settings commands fill it in through
    // editionFor, while seasonImport hands it on like this and looks at the version in the result.
    game::GameInstall game { absolutePath(dir), 0 };
    const QString exe = game::resolveGamePath(game.gp2Dir, QStringLiteral("gp2.exe"));
    if (!QFileInfo(exe).isFile())
        throw harnix::RuntimeError(
            harnix::ErrorCode::FileNotFound, exe + QStringLiteral(": no gp2.exe in the game directory"));
    return game;
}

QString seasonOf(CommandContext& c)
{
    // Must run after every takeOption call of the command, or an option and its value would be
    // counted as arguments.
    c.expectArguments(1, "one SEASON.vls expected");
    if (c.args.first().isEmpty())
        throw UsageError("one SEASON.vls expected");
    return c.args.first();
}

QString templateFile()
{
    return harnix::programDirectory() + QStringLiteral("/Mall.lda");
}

std::optional<std::array<bool, 16>> slotList(const QString& text)
{
    // No list is different from an empty choice: the caller then keeps the default slots of
    // ImportOptions.
    if (text.isEmpty())
        return std::nullopt;
    std::array<bool, 16> slots {};
    // Empty items are not skipped, so "1,,3" is a usage error. Blanks around a number are fine,
    // and a repeated slot changes nothing: "1, 3,3" sets entries 0 and 2.
    for (const QString& item : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int slot = item.trimmed().toInt(&ok);
        if (!ok || slot < 1 || slot > 16)
            throw UsageError("--slots takes numbers 1 to 16 separated by commas");
        slots[static_cast<std::size_t>(slot - 1)] = true;
    }
    return slots;
}

void applyData(const QString& text, workflow::ImportOptions& options)
{
    // Without --data the defaults of ImportOptions stay untouched.
    if (text.isEmpty())
        return;
    QStringList names;
    for (const QString& item : text.split(QLatin1Char(',')))
        names << item.trimmed().toLower();
    // All names are checked before the first option changes.
    for (const QString& name : names) {
        if (!kDataNames.contains(name))
            throw UsageError(("--data takes " + kDataNames.join(QLatin1Char(','))).toStdString());
    }
    // A given list replaces the defaults instead of adding to them: "Laps, wear" turns on laps and
    // wear and turns the other five off.
    options.trackNames = names.contains(QStringLiteral("names"));
    options.laps = names.contains(QStringLiteral("laps"));
    options.trackLength = names.contains(QStringLiteral("length"));
    options.wear = names.contains(QStringLiteral("wear"));
    options.points = names.contains(QStringLiteral("points"));
    options.lapTimes = names.contains(QStringLiteral("times"));
    options.settings = names.contains(QStringLiteral("settings"));
}

bool needsGp2Exe(const workflow::ImportOptions& o)
{
    // Everything but the lap times, which come from f1gstate.sav. A new option that reads the
    // program must be added here, or an unknown edition would go unreported.
    return o.trackNames || o.laps || o.trackLength || o.wear || o.points || o.settings;
}

bool hasStateFile(const game::GameInstall& game)
{
    return QFileInfo(game::resolveGamePath(game.gp2Dir, QStringLiteral("f1gstate.sav"))).isFile();
}

int seasonImport(CommandContext& c)
{
    game::GameInstall game = gameOf(c);
    workflow::ImportOptions options;
    if (const auto slots = slotList(c.takeOption(QStringLiteral("--slots"))))
        options.slots = *slots;
    applyData(c.takeOption(QStringLiteral("--data")), options);
    const QString season = seasonOf(c);
    // Only a warning: it goes straight to the error stream, not through c.messages, so it does not
    // change the exit code and the other data is still imported.
    if (options.lapTimes && !hasStateFile(game))
        c.err << "velmtool: the game directory holds no f1gstate.sav; lap times are not imported\n";

    // A season that does not exist yet is made from the template only when the import succeeds;
    // every value goes into the season in one write.
    season::StagedSeason staged(season, templateFile());
    // Reading comes before the write and the commit, so an exception from it leaves before the
    // season is committed.
    const workflow::GameSeason read = readGameSeason(game, options, c.messages);
    staged.write(read.values);
    staged.commit();
    const workflow::ImportResult& result = read.result;

    // Reached after the commit, so values from the state file are kept although the command
    // returns 1. With --data times alone an unknown edition is no failure, and the normal report
    // follows.
    if (result.exeVersion == 0 && needsGp2Exe(options)) {
        // Only the state file was read: no slot took anything from the game.
        c.out << "Nothing was read from gp2.exe, whose edition is unknown: no slot was imported into " << season
              << (hasStateFile(game) ? QStringLiteral("; only f1gstate.sav was read.\n") : QStringLiteral(".\n"));
        return 1;
    }
    // Counts the slots that were asked for, not the values found in them.
    int slots = 0;
    for (const bool slot : options.slots)
        slots += slot ? 1 : 0;
    c.out << "Imported " << slots << (slots == 1 ? " slot" : " slots") << " from "
          << QDir::toNativeSeparators(game.gp2Dir) << " into " << season << ".\n";
    return c.messages.sawFailure() ? 1 : 0;
}

// The edition as the program would have found it last; 0 after saying so.
int editionFor(CommandContext& c, game::GameInstall& game)
{
    game.exeVersion = game::detectEditionOf(game::resolveGamePath(game.gp2Dir, QStringLiteral("gp2.exe")));
    // Tells the user but does not stop. Both callers ignore the returned number and rely on
    // game.exeVersion, since the state file can still be handled without an edition.
    if (game.exeVersion == 0)
        c.messages.information(game::unknownEditionText());
    return game.exeVersion;
}

int reportTransfer(CommandContext& c, const workflow::SettingsTransfer& done, const QString& what)
{
    // The two files are reported independently, so one line can say that gp2.exe was left as it
    // was and that the quick race length still went through.
    if (done.gp2Exe)
        c.out << what << " gp2.exe";
    else
        c.out << "gp2.exe left as it was";
    c.out << (done.stateFile ? "; quick race length through f1gstate.sav.\n" : "; no f1gstate.sav.\n");
    // Printed before the failure check, so the restore point is named even when the command ends
    // with 1.
    if (!done.restorePointId.isEmpty())
        c.out << "Restore point " << done.restorePointId << " keeps the game files as they were.\n";
    if (!done.gp2Exe) {
        c.err << "velmtool: the settings in gp2.exe were not transferred: its edition is unknown\n";
        return 1;
    }
    return c.messages.sawFailure() ? 1 : 0;
}

int settingsExport(CommandContext& c)
{
    game::GameInstall game = gameOf(c);
    const QString season = seasonOf(c);
    // Export needs an existing season; unlike the imports it makes none from the template.
    if (!QFileInfo(season).isFile())
        throw harnix::RuntimeError(harnix::ErrorCode::FileNotFound, season + QStringLiteral(": no such season"));
    // Runs before exportSettings, so a season with gaps is turned away while the game files are
    // still unchanged.
    if (const QStringList missing = workflow::missingExportSettings(season); !missing.isEmpty())
        throw harnix::RuntimeError(harnix::ErrorCode::InvalidArgument,
            season + QStringLiteral(" lacks the settings ") + missing.join(QStringLiteral(", "))
                + QStringLiteral("; nothing was written into the game (save the season from the window first)"));
    // Has to come before the transfer, which gets the edition inside game.
    editionFor(c, game);
    const workflow::SettingsTransfer done = workflow::exportSettings(
        game, season, QFileInfo(season).fileName(), game::RestoreLimits::fromRegistry(harnix::Registry()));
    return reportTransfer(c, done, QStringLiteral("Settings of ") + season + QStringLiteral(" written into"));
}

int settingsImport(CommandContext& c)
{
    game::GameInstall game = gameOf(c);
    const QString season = seasonOf(c);
    // Stores the edition in game before readGameSettings uses it; with 0 the import still goes on.
    editionFor(c, game);
    season::StagedSeason staged(season, templateFile());
    const workflow::GameSettings read = workflow::readGameSettings(game);
    staged.write(read.values);
    // The commit precedes the report, so with an unknown edition the season is already written
    // when reportTransfer returns 1.
    staged.commit();
    const workflow::SettingsTransfer& done = read.done;
    return reportTransfer(c, done, QStringLiteral("Settings of ") + season + QStringLiteral(" read from"));
}

} // namespace

void addImportCommands(std::vector<Command>& commands)
{
    // The list of names is joined from kDataNames, but the defaults in brackets are plain text and
    // must be kept in step with ImportOptions.
    commands.push_back({ { QStringLiteral("season"), QStringLiteral("import") },
        QStringLiteral("--gp2 DIR SEASON.vls [--slots LIST] [--data LIST]"),
        QStringLiteral("read the season installed in the game into a season file"), seasonImport,
        QStringLiteral("--gp2 DIR  the GP2 installation to read; it must hold gp2.exe.\n"
                       "--slots LIST  the slots to read, numbers 1 to 16 separated by commas (by default all 16).\n"
                       "--data LIST  what to read, names separated by commas, of ")
            + kDataNames.join(QStringLiteral(", "))
            + QStringLiteral(" (by default names,laps,length,wear,points).\n"
                             "A SEASON.vls that does not exist yet is made from the program's Mall.lda.") });
    // The option may stand before or after the season, since gameOf takes it out before seasonOf
    // counts.
    commands.push_back(
        { { QStringLiteral("settings"), QStringLiteral("export") }, QStringLiteral("SEASON.vls --gp2 DIR"),
            QStringLiteral("write a season's game settings into gp2.exe and f1gstate.sav"), settingsExport,
            QStringLiteral("The Misc Settings page's export: the settings go into gp2.exe, the quick race length into "
                           "f1gstate.sav. A restore point keeps the files as they were.") });
    commands.push_back(
        { { QStringLiteral("settings"), QStringLiteral("import") }, QStringLiteral("SEASON.vls --gp2 DIR"),
            QStringLiteral("read the game settings of gp2.exe and f1gstate.sav into a season file"), settingsImport,
            QStringLiteral("A SEASON.vls that does not exist yet is made from the program's Mall.lda.") });
}

} // namespace velmora::tool
