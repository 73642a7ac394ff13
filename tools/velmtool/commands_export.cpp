/*
 * Installs a season into a GP2 directory from the command line. The handler checks all its input
 * first, then fills the export options from the season file, the game directory, the registry and
 * the command line. One call does the export, and its result drives everything printed afterwards:
 * notes, summary, restore point and batch lines. With --run-dos the generated batch file is then
 * run in DOSBox, and the outcome of that run can change the exit code.
 */
#include "velmtool/command.h"

#include "velmtool/terminal_messages.h"

#include "game/dos_runner.h"
#include "game/dos_settings.h"
#include "game/game_install.h"
#include "game/game_paths.h"
#include "harnix/dialogs.h"
#include "harnix/file_tools.h"
#include "harnix/program_dir.h"
#include "harnix/registry.h"
#include "harnix/runtime_error.h"
#include "harnix/termination_watch.h"
#include "season/profile.h"
#include "season/season_document.h"
#include "season/season_file.h"
#include "workflow/export_batch_run.h"
#include "workflow/season_export.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <array>

namespace velmora::tool {

namespace {

// The export asks no file questions; a dialog would have nobody to answer it.
class NoDialogs final : public harnix::Dialogs {
public:
    QString openFile(const harnix::FileDialogRequest&) override { return {}; }
    QString saveFile(const harnix::FileDialogRequest&) override { return {}; }
    QString browseFolder(const QString&, QWidget*, const QString&) override { return {}; }
};

// Empty parts are dropped before trimming: "1, 3,,5" gives "1", "3" and "5". A part made of spaces
// survives as an empty item, which parseSlots refuses as no slot number.
QStringList listOf(const QString& text)
{
    QStringList items = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& item : items)
        item = item.trimmed();
    return items;
}

// Slot n is kept at index n - 1, so "1,3" sets entries 0 and 2. A number given twice has no
// further effect. An empty list is an error rather than a request to install nothing.
std::array<bool, 16> parseSlots(const QString& text)
{
    std::array<bool, 16> slots {};
    const QStringList items = listOf(text);
    if (items.isEmpty())
        throw UsageError("--slots takes slot numbers 1 to 16, separated by commas");
    for (const QString& item : items) {
        bool ok = false;
        const int slot = item.toInt(&ok);
        if (!ok || slot < 1 || slot > 16)
            throw UsageError(("--slots: \"" + item + "\" is no slot number 1 to 16").toStdString());
        slots[static_cast<size_t>(slot - 1)] = true;
    }
    return slots;
}

// Names must equal those of exportDataName exactly, upper and lower case included. The index of
// each entry is the numeric value of its ExportData kind.
std::array<bool, workflow::kExportDataCount> parseData(const QString& text)
{
    std::array<bool, workflow::kExportDataCount> checked {};
    const QStringList items = listOf(text);
    if (items.isEmpty())
        throw UsageError("--data takes names separated by commas");
    for (const QString& item : items) {
        bool known = false;
        for (int i = 0; i < workflow::kExportDataCount; ++i) {
            if (item == exportDataName(static_cast<workflow::ExportData>(i))) {
                checked[static_cast<size_t>(i)] = true;
                known = true;
            }
        }
        // The error names the item that matched nothing, and one such item rejects the whole list.
        if (!known)
            throw UsageError(("--data: unknown kind \"" + item + "\"").toStdString());
    }
    return checked;
}

int seasonExport(CommandContext& c)
{
    // All options are taken before expectArguments, which would otherwise refuse them as unknown.
    // The ones tested with isNull() below tell "not given" from "given empty", so "--slots=" is an
    // error and does not fall back to the default.
    const QString gp2 = c.takeOption(QStringLiteral("--gp2"));
    const QString slotsText = c.takeOption(QStringLiteral("--slots"));
    const QString dataText = c.takeOption(QStringLiteral("--data"));
    const QString batchDir = c.takeOption(QStringLiteral("--bat"));
    const bool runDos = c.takeFlag(QStringLiteral("--run-dos"));
    const QString timeoutText = c.takeOption(QStringLiteral("--timeout"));
    c.expectArguments(1, "one SEASON.vls expected");
    // A timeout without a DOSBox run would have no effect, so it is refused.
    if (!timeoutText.isNull() && !runDos)
        throw UsageError("--timeout is for --run-dos");
    // Both branches give milliseconds: the default constant is in seconds, and parseTimeout has
    // already multiplied.
    const int timeoutMs
        = timeoutText.isNull() ? workflow::kExportBatchTimeoutSeconds * 1000 : parseTimeout(timeoutText);
    if (gp2.isEmpty())
        throw UsageError("--gp2 DIR is needed");
    const QString season = c.args.first();
    // The file is checked before the first value is read from it, so a wrong path gives an error
    // of its own.
    if (!QFileInfo(season).isFile())
        throw harnix::RuntimeError(harnix::ErrorCode::FileNotFound, season + QStringLiteral(": no such file"));
    // Refuses a file that exists but is something else, before its contents are used as a season.
    if (!season::SeasonDocument::isSeasonDocument(season))
        throw harnix::RuntimeError(
            harnix::ErrorCode::InvalidArgument, season + QStringLiteral(" is not a season file"));

    std::array<bool, 16> occupied {};
    // A slot counts as occupied when its section has a track path. Slots are numbered from 1 and
    // the array from 0, so slot 16 lands in entry 15.
    for (int slot = 1; slot <= 16; ++slot)
        occupied[static_cast<size_t>(slot - 1)]
            = !season::GetIniValue(season::slotSection(slot), QStringLiteral("TPath"), season).isEmpty();
    // The defaults come from the occupied slots; --slots and --data each replace their whole set
    // of defaults and do not add to it.
    workflow::ExportOptions options = workflow::initialExportOptions(occupied);
    if (!slotsText.isNull())
        options.slots = parseSlots(slotsText);
    if (!dataText.isNull())
        options.checked = parseData(dataText);

    // The directory is made absolute once, and the paths shown and used below are taken from here.
    game::GameInstall game { absolutePath(gp2), 0 };
    // What the dialog would not let the user tick.
    const bool stateFile = QFileInfo(game::resolveGamePath(game.gp2Dir, QStringLiteral("f1gstate.sav"))).isFile();
    // These four kinds share one condition, the presence of f1gstate.sav in the game directory.
    for (const workflow::ExportData kind : { workflow::ExportData::Times, workflow::ExportData::Settings,
             workflow::ExportData::QualSetup, workflow::ExportData::RaceSetup })
        options.enabled[static_cast<size_t>(kind)] = stateFile;
    // This kind depends on the season and not on the game directory: the season has to name a file
    // under ExePath.
    options.enabled[static_cast<size_t>(workflow::ExportData::Gp2Edit)]
        = !season::GetIniValue(QStringLiteral("Misc"), QStringLiteral("ExePath"), season).isEmpty();
    // A kind that was asked for but is not available costs a message and not the export. There are
    // two possible reasons because the kinds disabled above depend on either the season's Gp2Edit
    // entry or the state file.
    for (size_t i = 0; i < options.checked.size(); ++i) {
        if (options.checked[i] && !options.enabled[i])
            c.err << "velmtool: " << exportDataName(static_cast<workflow::ExportData>(i)) << " skipped: "
                  << (i == static_cast<size_t>(workflow::ExportData::Gp2Edit) ? "the season has no Gp2Edit file"
                                                                              : "the Gp2 directory has no f1gstate.sav")
                  << '\n';
    }

    // Without --bat, Export.bat goes to a folder of its own that is gone afterwards: the tool shows
    // it, and runs it only with --run-dos.
    QTemporaryDir scratch;
    // A scratch folder that could not be created matters only when no --bat folder was given. The
    // object lives to the end of the function, so the batch file is still there when DOSBox runs
    // it, and its destructor removes the folder on each way out.
    if (batchDir.isEmpty() && !scratch.isValid())
        throw harnix::RuntimeError(
            harnix::ErrorCode::PathFileAccess, QStringLiteral("no temporary folder for Export.bat"));
    // The folder given by the user is made absolute, as the game and season paths are.
    options.batchDir = batchDir.isEmpty() ? scratch.path() : absolutePath(batchDir);
    // A kept Export.bat is run later by hand: the copies it reads stay beside it.
    options.keepCopiesWithBatch = !batchDir.isEmpty();

    options.seasonName = QFileInfo(season).fileName();
    const harnix::Registry registry;
    options.restoreLimits = game::RestoreLimits::fromRegistry(registry);
    const game::DosSettings dos = game::readDosSettings(registry);
    options.dosDriveFolder = dosDriveFolder(dos, game.gp2Dir);
    // Left unset without --run-dos, so the export is told about DOSBox only when the batch file is
    // to be run.
    if (runDos)
        options.runBatchWith = dos;
    NoDialogs dialogs;
    // Keeps a reference to the dialogs where it needs them, so that object is declared first and
    // outlives this one.
    harnix::FileTools files(dialogs);
    workflow::ExportResult result
        = exportSeason(absolutePath(season), options, game, harnix::programDirectory(), c.messages, files);
    // Each note is printed on one line. Blank lines are replaced before single breaks: "A\n\nB"
    // becomes "A B", while the other order would leave two spaces.
    for (const QString& note : result.notes)
        c.err << "velmtool: "
              << QString(note)
                     .replace(QStringLiteral("\n\n"), QStringLiteral(" "))
                     .replace(QLatin1Char('\n'), QLatin1Char(' '))
              << '\n';

    // An exeVersion of 0 stands for an unknown edition and is tested first, so exeWritten counts
    // only for a known one.
    c.out << "Exported " << QDir::toNativeSeparators(season) << " to " << QDir::toNativeSeparators(game.gp2Dir) << ": "
          << result.copiedTracks.size() << " track files copied; gp2.exe "
          << (result.exeVersion == 0 ? "left unchanged (unknown edition)"
                                     : (result.exeWritten ? "written" : "unchanged"))
          << "; f1gstate.sav " << (result.stateWritten ? "written" : "unchanged") << ".\n";
    // An empty ID means there is no restore point to name, so the hint is left out. Otherwise the
    // ID is printed inside the command that puts the files back.
    if (!result.restorePointId.isEmpty())
        c.out << "Restore point " << result.restorePointId << " keeps the game files as they were"
              << " (velmtool game restore " << QDir::toNativeSeparators(game.gp2Dir) << ' ' << result.restorePointId
              << " --yes puts them back).\n";
    // The batch lines are printed in both cases, and the heading says whether the file stays.
    // Nothing is printed when the export produced no lines.
    if (!result.batchLines.isEmpty()) {
        if (batchDir.isEmpty())
            c.out << "Export.bat (not kept; --bat DIR keeps it):\n";
        else
            c.out << "Export.bat written to " << QDir::toNativeSeparators(result.batchFile) << ":\n";
        for (const QString& line : result.batchLines)
            c.out << "  " << line << '\n';
    }
    // The hint needs both a work folder and --bat, because without --bat the copies are not kept.
    if (result.workFolder && !batchDir.isEmpty())
        c.out << "The copies of files that Export.bat reads are kept beside it, in "
              << QDir::toNativeSeparators(result.workFolder->hostPath())
              << "; the next export with the same --bat DIR replaces them.\n";
    // An export without batch lines leaves DOSBox nothing to run, so --run-dos then does nothing
    // more.
    if (!result.batchLines.isEmpty() && runDos) {
        game::DosRunner runner(dos, game.gp2Dir);
        workflow::ExportBatchRun batch(result, runner.drive(), game.gp2Dir, timeoutMs);
        // The runner carries out the job that the batch describes, and finish() turns the runner's
        // result into a report and a verdict. The report is printed whether or not the run
        // succeeded.
        const workflow::BatchRunOutcome outcome = batch.finish(runner.run(batch.job()));
        c.out << outcome.report << '\n';
        // The failure goes to standard error, with the restore command after it when there is one.
        // A run ended by a signal returns the code for that signal, any other failed run returns
        // 1.
        if (!outcome.ok) {
            c.err << "velmtool: " << outcome.failure;
            if (const QString restore = restoreCommandText(result, game.gp2Dir); !restore.isEmpty())
                c.err << ' ' << restore;
            c.err << '\n';
            // The work folders go on the way out; then we end as the signal asked.
            return outcome.signal != 0 ? harnix::TerminationWatch::exitCodeFor(outcome.signal) : 1;
        }
    }
    // A missing track or a failed checksum was told on stderr; the rest is in place.
    return result.missingTrack || c.messages.sawFailure() ? 1 : 0;
}

} // namespace

void addExportCommands(std::vector<Command>& commands)
{
    // The help lists the names from the same function that parseData compares with, so the two
    // stay in step when a kind is added. The default timeout in the text comes from the constant
    // the handler uses, for the same reason.
    QStringList dataNames;
    for (int i = 0; i < workflow::kExportDataCount; ++i)
        dataNames << exportDataName(static_cast<workflow::ExportData>(i));
    commands.push_back({ { QStringLiteral("season"), QStringLiteral("export") },
        QStringLiteral("SEASON.vls --gp2 DIR [--slots LIST] [--data LIST] [--bat DIR] [--run-dos [--timeout SECONDS]]"),
        QStringLiteral("install a season into a GP2 directory, as File > Export > Data to Gp2 does"), seasonExport,
        QStringLiteral("--gp2 DIR  the GP2 installation to write into.\n"
                       "--slots LIST  the slots to install, numbers 1 to 16 separated by commas (by default every "
                       "slot that holds a track).\n"
                       "--data LIST  what to install, names separated by commas, of ")
            + dataNames.join(QStringLiteral(", "))
            + QStringLiteral(" (by default track,names,laps,length).\n"
                             "--bat DIR  keep Export.bat in DIR; the copies it reads of files DOS cannot open where "
                             "they are are kept beside it in DIR/VELMnnnn, so DIR must then lie on DOS drive C:. "
                             "Without --bat Export.bat is shown and not kept.\n"
                             "--run-dos  run Export.bat in DOSBox and wait for it; nothing is written when DOSBox "
                             "cannot run it. The run's own files go into a C:\\VELMnnnn folder of drive C: that is "
                             "removed afterwards, also when velmtool is stopped with SIGINT or SIGTERM.\n"
                             "--timeout SECONDS  with --run-dos: stop DOSBox when Export.bat has not ended after "
                             "this long (by default ")
            + QString::number(workflow::kExportBatchTimeoutSeconds)
            + QStringLiteral(" seconds).\n"
                             "Before it writes, the export keeps a restore point of the game files it changes and "
                             "prints its ID; velmtool game restore DIR ID --yes puts them back.") });
}

} // namespace velmora::tool
