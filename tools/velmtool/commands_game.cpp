/*
 * Implements the velmtool commands game edition, game show, game run and demo, and registers them
 * with their help texts. A handler takes its flags and options out of the CommandContext, checks
 * that one DIR is left and returns the exit code, while deeper failures travel up as exceptions.
 * Edition and show both start from editionOf; show passes the edition on to readGame, which fills
 * an ordered list of sections before printing begins. Run picks QProcess or DosRunner by the
 * program's path. Demo writes a sample installation and, with --if-unconfigured, also records it
 * in the registry as the GP2 directory.
 */
#include "velmtool/command.h"
#include "velmtool/json_text.h"

#include "game/dos_runner.h"
#include "game/dos_settings.h"
#include "game/exe_tables.h"
#include "game/game_install.h"
#include "game/game_paths.h"
#include "game/game_program.h"
#include "game/game_state_file.h"
#include "harnix/file_access.h"
#include "harnix/registry.h"
#include "harnix/runtime_error.h"
#include "harnix/termination_watch.h"
#include "sample/sample_installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <utility>

namespace velmora::tool {

namespace {

// Demo asks for more tracks than the 16 slots a season has, so some are left over to swap in.
constexpr int kDemoTracks = 24;
constexpr int kDemoPicturesPerSize = 3;

using Keys = QList<std::pair<QString, QString>>;
using Sections = QList<std::pair<QString, Keys>>;

// The bare "Input past end of file" does not say which file; the message does (once: "File not
// found" and the like name it already).
template <typename Call> auto aboutFile(const QString& path, Call&& call) -> decltype(call())
{
    // The return type follows the wrapped call, so this serves reads that yield a value as well as
    // opening a file, where the lambda returns nothing.
    try {
        return call();
    } catch (const harnix::RuntimeError& e) {
        // The description is searched for the path in native separators, so a path spelt otherwise
        // in it gets the prefix as well. On a match the plain throw passes on the original
        // exception object.
        if (e.description().contains(QDir::toNativeSeparators(path)))
            throw;
        // The error number stays the same, so callers that look at it see no difference. For
        // /g/gp2.exe the text "Input past end of file" becomes "/g/gp2.exe: Input past end of
        // file".
        throw harnix::RuntimeError(e.number(), path + QStringLiteral(": ") + e.description());
    }
}

QString gp2ExeOf(const QString& dir)
{
    return game::resolveGamePath(dir, QStringLiteral("gp2.exe"));
}

// The edition of the directory's gp2.exe; 0 after telling why it is none.
int editionOf(CommandContext& c, const QString& exe)
{
    // A file that cannot be read ends in an exception that names it. A readable file of no known
    // edition gives 0, which the callers turn into exit code 1.
    const int version = aboutFile(exe, [&exe] { return game::detectEditionOf(exe); });
    if (version == 0)
        c.err << "velmtool: " << game::unknownEditionText() << '\n'
              << exe << " is " << QFileInfo(exe).size() << " bytes long, the size of no edition of gp2.exe.\n";
    return version;
}

int gameEdition(CommandContext& c)
{
    c.expectArguments(1, "one DIR expected");
    const int version = editionOf(c, gp2ExeOf(c.args.first()));
    if (version == 0)
        return 1;
    // Number, space and label on one line of standard output; complaints go to the error stream,
    // so a script can read the number from the front.
    c.out << version << ' ' << game::editionLabel(version) << '\n';
    return 0;
}

// Everything the import can take from the game, under the season's sections and keys. The whole
// read happens before anything is printed, so a damaged file prints nothing but the error.
Sections readGame(const QString& dir, int version)
{
    // Takes the edition from the caller, which must have ruled out 0 through editionOf. The result
    // is a list of lists, not a map, because both output forms print it in the order built here:
    // Track 1 to Track 16, Misc, Player.
    const QString exePath = gp2ExeOf(dir);
    QFile exe(exePath);
    // The file has to be open before the tables are made from it. It is also declared before them,
    // so it is destroyed after them.
    aboutFile(exePath, [&exe] { harnix::openExistingFile(exe, QIODevice::ReadOnly); });
    game::ExeTables tables(exe, version);

    const QString statePath = game::resolveGamePath(dir, QStringLiteral("f1gstate.sav"));
    QFile state(statePath);
    // Decided once for the whole read: without f1gstate.sav the lap record keys and Quick are
    // simply left out, and that is no error.
    const bool withState = QFileInfo(statePath).isFile();
    if (withState)
        aboutFile(statePath, [&state] { harnix::openExistingFile(state, QIODevice::ReadOnly); });

    Sections sections;
    const game::TrackTexts texts = aboutFile(exePath, [&tables] { return tables.ReadTrackTexts(); });
    for (int slot = 1; slot <= 16; ++slot) {
        // Slots count from 1 but the text lists from 0: slot 1 takes entry 0 and slot 16 entry 15,
        // so each list needs 16 entries.
        const qsizetype i = slot - 1;
        Keys keys { { QStringLiteral("Name"), texts.names.at(i) }, { QStringLiteral("Country"), texts.countries.at(i) },
            { QStringLiteral("Adjective"), texts.adjectives.at(i) } };
        // No qualifier is needed on seasonKey: the compiler finds it in the game namespace through
        // the type of its argument. The same holds for ReadLapRecord and writeSampleInstallation
        // further down.
        for (const game::TrackItem item : { game::TrackItem::Laps, game::TrackItem::Length, game::TrackItem::Ware })
            keys.append({ seasonKey(item), aboutFile(exePath, [&] { return tables.ReadTrackItem(slot, item); }) });
        if (withState) {
            // The prefix letter keeps the two records of a slot apart in one section: the
            // qualifying record gives QDriver, QTeam, QTime and QDate, the race record RDriver and
            // so on.
            for (const auto& [kind, prefix] :
                { std::pair { game::RecordKind::Qual, 'Q' }, std::pair { game::RecordKind::Race, 'R' } }) {
                // The kind is copied into a capture of its own because C++17 does not let a lambda
                // capture a structured binding by name.
                const game::LapRecordTexts record = aboutFile(statePath, [&, recordKind = kind] {
                    return ReadLapRecord(state, game::kStateFileLapRecordBase, slot, recordKind);
                });
                const QString p(QLatin1Char { prefix });
                keys.append({ p + QStringLiteral("Driver"), record.driver });
                keys.append({ p + QStringLiteral("Team"), record.team });
                keys.append({ p + QStringLiteral("Time"), record.time });
                keys.append({ p + QStringLiteral("Date"), record.date });
            }
        }
        sections.append({ QStringLiteral("Track ") + QString::number(slot), keys });
    }

    // Appends to the list it is given, so the order of the calls below is the order of the printed
    // keys.
    const auto setting = [&](Keys& keys, game::ExeSetting item) {
        // An undecided byte leaves the season's key as it was: there is nothing to show.
        if (const std::optional<QString> value = aboutFile(exePath, [&] { return tables.ReadSetting(item); }))
            keys.append({ seasonKey(item), *value });
    };
    Keys misc;
    for (const game::ExeSetting item : { game::ExeSetting::Point, game::ExeSetting::Year, game::ExeSetting::CWeight,
             game::ExeSetting::OneAsNull, game::ExeSetting::SaveLap, game::ExeSetting::Aids, game::ExeSetting::CCFuel })
        setting(misc, item);
    // Quick is the one Misc key that comes from the state file; its errors therefore name
    // statePath, not the program.
    if (withState)
        misc.append({ QStringLiteral("Quick"), aboutFile(statePath, [&state] { return game::ReadQuickRace(state); }) });
    sections.append({ QStringLiteral("Misc"), misc });

    Keys player;
    setting(player, game::ExeSetting::RPower);
    setting(player, game::ExeSetting::QPower);
    setting(player, game::ExeSetting::Grip);
    // Speed is added in any case, NoSpeed only when the read gives a value for it. Both stand
    // between Grip and Weight in the output.
    const game::PitSpeedTexts pit = aboutFile(exePath, [&tables] { return tables.readPitSpeed(); });
    player.append({ QStringLiteral("Speed"), pit.speed });
    if (pit.noSpeed)
        player.append({ QStringLiteral("NoSpeed"), *pit.noSpeed });
    setting(player, game::ExeSetting::Weight);
    setting(player, game::ExeSetting::UseTeam);
    sections.append({ QStringLiteral("Player"), player });
    return sections;
}

int gameShow(CommandContext& c)
{
    // Taken before the arguments are counted, so that only DIR is left for expectArguments.
    const bool json = c.takeFlag(QStringLiteral("--json"));
    c.expectArguments(1, "one DIR expected");
    const QString dir = c.args.first();
    const int version = editionOf(c, gp2ExeOf(dir));
    if (version == 0)
        return 1;
    const Sections sections = readGame(dir, version);

    if (json) {
        // Builds one object per section inside one outer object, all on a single line, as in
        // {"Track 1":{"Name":"..."},"Misc":{...}}. Every value is a JSON string, numbers such as
        // the laps included. Joining the parts with commas avoids a trailing comma.
        QStringList members;
        for (const auto& [section, keys] : sections) {
            QStringList inner;
            for (const auto& [key, value] : keys)
                inner << jsonString(key) + QLatin1Char(':') + jsonString(value);
            members << jsonString(section) + QStringLiteral(":{") + inner.join(QLatin1Char(',')) + QLatin1Char('}');
        }
        c.out << '{' << members.join(QLatin1Char(',')) << "}\n";
        return 0;
    }
    // The text form looks like a season's sections and keys. The directory and edition go into a
    // leading semicolon line, which has no counterpart in the JSON.
    c.out << "; " << QDir::toNativeSeparators(dir) << ": gp2.exe " << game::editionLabel(version) << '\n';
    for (const auto& [section, keys] : sections) {
        c.out << '\n' << '[' << section << "]\n";
        for (const auto& [key, value] : keys)
            c.out << key << '=' << value << '\n';
    }
    return 0;
}

// The game's program, or another one of the folder, as the "Gp2" button starts it: a DOS program
// in DOSBox, anything else directly.
int gameRun(CommandContext& c)
{
    const bool wait = c.takeFlag(QStringLiteral("--wait"));
    QString name = c.takeOption(QStringLiteral("--program"));
    const QString timeoutText = c.takeOption(QStringLiteral("--timeout"));
    c.expectArguments(1, "one DIR expected");
    // A null text means the option was not given, whereas an empty name for --program counts as no
    // name and falls back to gp2.exe.
    if (!timeoutText.isNull() && !wait)
        throw UsageError("--timeout is for --wait");
    // Minus one stands for no time limit, which is how QProcess::waitForFinished reads it.
    const int timeoutMs = timeoutText.isNull() ? -1 : parseTimeout(timeoutText);
    const QString dir = absolutePath(c.args.first());
    if (!QFileInfo(dir).isDir())
        throw harnix::RuntimeError(harnix::ErrorCode::PathNotFound, dir + QStringLiteral(" is no folder"));
    if (name.isEmpty())
        name = QStringLiteral("gp2.exe");
    // An absolute name is used as it stands, even outside DIR; DIR must exist all the same and is
    // what DosRunner gets.
    const QString program = QFileInfo(name).isAbsolute() ? name : game::resolveGamePath(dir, name);
    const game::DosSettings settings = game::readDosSettings(harnix::Registry());

    if (!game::isDosProgramPath(program)) {
        if (!QFileInfo(program).isFile())
            throw harnix::RuntimeError(harnix::ErrorCode::FileNotFound, program + QStringLiteral(" was not found"));
        if (!wait) {
            // A detached program outlives velmtool. Nothing of its output or exit status comes
            // back, so success here means only that it was started.
            if (!QProcess::startDetached(program, {}, game::programWorkingDirectory(program)))
                throw harnix::RuntimeError(
                    harnix::ErrorCode::PathFileAccess, program + QStringLiteral(" could not be started"));
            c.out << "Started " << program << ".\n";
            return 0;
        }
        QProcess process;
        // Both output streams arrive as one, so a single readAll further down gets normal and
        // error text together.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(game::programWorkingDirectory(program));
        // The program goes in apart from its empty argument list, so a path with spaces is not
        // split into arguments.
        process.start(program, {});
        if (!process.waitForStarted(-1))
            throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess,
                program + QStringLiteral(" could not be started: ") + process.errorString());
        // After the time is up the process is killed, and the second wait lets it really end
        // before its output is read. What it printed until then is still shown, and the exit code
        // is 1.
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished(-1);
            c.out << QString::fromLocal8Bit(process.readAll());
            c.err << "velmtool: " << program << " did not end within " << timeoutMs / 1000
                  << " seconds and was stopped\n";
            return 1;
        }
        c.out << QString::fromLocal8Bit(process.readAll());
        // A crash counts as failure whatever the exit code says. The program's own code appears
        // only in the message; velmtool itself returns 1.
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            c.err << "velmtool: " << program << " ended with exit status " << process.exitCode() << '\n';
            return 1;
        }
        return 0;
    }

    game::DosJob job;
    job.program = program;
    job.timeoutMs = timeoutMs;
    // The runner gets the game directory, not the program's folder, and is used by both the
    // detached and the waiting start.
    game::DosRunner runner(settings, dir);
    if (!wait) {
        const game::DosRunResult result = runner.startDetached(job);
        if (result.status != game::DosRunStatus::Started) {
            c.err << "velmtool: " << result.message << '\n';
            return 1;
        }
        c.out << "Started " << program << " in DOSBox, drive C: " << runner.driveFolder() << ".\n";
        return 0;
    }
    // Blocks until the run is over. The output is printed before the result is examined, so a
    // failed run still shows what it wrote.
    const game::DosRunResult result = runner.run(job);
    // DOS output is in the DOS code page; its ASCII part is what tools print.
    c.out << QString::fromLatin1(result.output);
    // Covers runs that did not come to a regular end. A signal gives its own exit code, so a
    // calling script can tell an interruption from the plain failure code 1.
    if (!result.ran()) {
        c.err << "velmtool: " << result.message << '\n';
        // The run's work folder is gone by now; end as the signal asked.
        return result.signal != 0 ? harnix::TerminationWatch::exitCodeFor(result.signal) : 1;
    }
    // A missing exit status is taken as 0. The message may therefore dereference it: inside this
    // branch it is present and not zero.
    if (result.exitStatus.value_or(0) != 0) {
        c.err << "velmtool: " << QFileInfo(program).fileName() << " ended with errorlevel " << *result.exitStatus
              << '\n';
        return 1;
    }
    return 0;
}

bool holdsSample(const QString& dir)
{
    // The sample's mark alone is not enough for reuse. If its gp2.exe has gone, demo writes the
    // sample again, which requireRoomForSample allows in a folder it recognises as a sample.
    return sample::isSampleInstallation(dir) && QFileInfo(gp2ExeOf(dir)).isFile();
}

// A folder of someone's own files, perhaps the game itself, is never written into.
void requireRoomForSample(const QString& dir)
{
    // A path that does not exist yet passes, and so does an empty folder; a plain file is refused.
    const QFileInfo info(dir);
    if (info.exists() && !info.isDir())
        throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess, dir + QStringLiteral(" is a file, not a folder"));
    // Hidden and system entries count as content, so a folder holding nothing but a dot file is
    // refused. Without NoDotAndDotDot the entries . and .. would make every folder look filled.
    if (info.isDir() && !QDir(dir).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        && !sample::isSampleInstallation(dir))
        throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess,
            dir
                + QStringLiteral(" is not empty and holds no sample installation. The sample is written only "
                                 "into a new or empty folder, so that no game or other files are replaced."));
}

QString summary(const sample::SampleInstallation& sample, int edition)
{
    // Optional parts are named only when they were written; circuit and jam files are listed even
    // with a count of 0. The small pictures are mentioned only together with large ones.
    QStringList parts { QStringLiteral("gp2.exe (%1)").arg(game::editionLabel(edition)) };
    if (!sample.stateFile.isEmpty())
        parts << QStringLiteral("f1gstate.sav");
    parts << QStringLiteral("%1 circuit files").arg(sample.circuits.size());
    if (!sample.tracks.isEmpty())
        parts << QStringLiteral("%1 tracks in tracks/").arg(sample.tracks.size());
    parts << QStringLiteral("%1 jam files").arg(sample.jamFiles.size());
    if (!sample.largePictures.isEmpty())
        parts << QStringLiteral("%1 large and %2 small menu pictures")
                     .arg(sample.largePictures.size())
                     .arg(sample.smallPictures.size());
    return parts.join(QStringLiteral(", "));
}

int demo(CommandContext& c)
{
    const bool ifUnconfigured = c.takeFlag(QStringLiteral("--if-unconfigured"));
    sample::SampleInstallationOptions options;
    options.upperCaseNames = c.takeFlag(QStringLiteral("--upper-case"));
    const QString editionText = c.takeOption(QStringLiteral("--edition"));
    c.expectArguments(1, "one DIR expected");
    // An empty string passes the argument count, for example from an unset shell variable in
    // quotes, so it is refused here before absolutePath sees it.
    if (c.args.first().isEmpty())
        throw UsageError("one DIR expected");
    if (!editionText.isEmpty()) {
        bool ok = false;
        options.edition = editionText.toInt(&ok);
        // Two checks are needed: ok catches text such as "abc", the empty label catches a number
        // that belongs to no edition. Without the option the default of SampleInstallationOptions
        // stays.
        if (!ok || game::editionLabel(options.edition).isEmpty())
            throw UsageError("--edition takes 1 (American) to 7 (German)");
    }
    options.sampleTracks = kDemoTracks;
    options.picturesPerSize = kDemoPicturesPerSize;
    const QString dir = absolutePath(c.args.first());

    const harnix::Registry registry;
    if (ifUnconfigured) {
        const QString configured
            = registry.GetValue(harnix::HKEY_CURRENT_USER, game::gameSettingsKey(), game::gp2PathValueName()).toText();
        // Ends silently with success when a usable game is set. A configured directory whose
        // gp2.exe no longer exists counts as unconfigured, and its registry value is replaced
        // below.
        if (!configured.isEmpty() && QFileInfo(gp2ExeOf(configured)).isFile())
            return 0;
    }

    // Only --if-unconfigured reuses a sample, and then --edition and --upper-case have no effect.
    // A plain demo writes over an earlier sample.
    const bool reuse = ifUnconfigured && holdsSample(dir);
    if (!reuse) {
        requireRoomForSample(dir);
        const sample::SampleInstallation sample = writeSampleInstallation(dir, options);
        c.out << "A sample GP2 installation was written to " << dir << ": " << summary(sample, options.edition)
              << ".\n";
        if (!sample.season.isEmpty())
            c.out << "Its season, with a track in every slot: " << sample.season << "\n";
    }
    if (!ifUnconfigured)
        return 0;

    // Comes after the writing, so an exception there leaves the registry as it was.
    registry.SaveValue(
        harnix::HKEY_CURRENT_USER, harnix::REG_SZ, game::gameSettingsKey(), game::gp2PathValueName(), dir);
    const QString trackPathName = QStringLiteral("TrackPath");
    // A track path already set is kept, even though the GP2 directory now points to the sample.
    if (registry.GetValue(harnix::HKEY_CURRENT_USER, game::gameSettingsKey(), trackPathName).toText().isEmpty())
        registry.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, game::gameSettingsKey(), trackPathName,
            dir + QStringLiteral("/tracks/"));
    if (reuse)
        c.out << "Velmora uses the sample GP2 installation in " << dir << ".\n";
    c.out << "No GP2 directory was configured, so Velmora starts with this sample; choose your own game with "
             "Edit > Gp2 Path...\n";
    return 0;
}

} // namespace

void addGameCommands(std::vector<Command>& commands)
{
    // The fields are the command words, the argument line, the one-line summary and the handler; a
    // longer help text may follow, as for run and demo.
    commands.push_back({ { QStringLiteral("game"), QStringLiteral("edition") }, QStringLiteral("DIR"),
        QStringLiteral("print the edition of the gp2.exe in a GP2 directory"), gameEdition });
    commands.push_back({ { QStringLiteral("game"), QStringLiteral("show") }, QStringLiteral("DIR [--json]"),
        QStringLiteral("print what an import reads from a GP2 directory, by season section and key"), gameShow });
    // The codes 130 and 143 are 128 plus the signal number, 2 for SIGINT and 15 for SIGTERM. They
    // come from the DOSBox branch of gameRun, so text and code must change together.
    commands.push_back({ { QStringLiteral("game"), QStringLiteral("run") },
        QStringLiteral("DIR [--program NAME] [--wait [--timeout SECONDS]]"),
        QStringLiteral("start the game (or NAME in DIR) like the Gp2 button: DOS programs in DOSBox"), gameRun,
        QStringLiteral("--program NAME  the program to start instead of gp2.exe, a name in DIR or an absolute "
                       "path.\n"
                       "--wait  wait for the program to end and print its output; the exit code is 1 when it "
                       "failed. SIGINT or SIGTERM stop DOSBox, and velmtool then ends with 130 or 143.\n"
                       "--timeout SECONDS  with --wait: stop the program when it has not ended after this long "
                       "(by default velmtool waits as long as it runs).") });
    // The range 1 to 7 also stands in the usage error of demo; a new edition has to be added in
    // both places.
    commands.push_back(
        { { QStringLiteral("demo") }, QStringLiteral("DIR [--edition N] [--upper-case] [--if-unconfigured]"),
            QStringLiteral("write a sample GP2 installation to try the program on"), demo,
            QStringLiteral("--edition N  the edition of its gp2.exe, 1 (American) to 7 (German); UK English by "
                           "default.\n"
                           "--upper-case  name the game's files as DOS copies do (GP2.EXE, CIRCUITS/F1CT01.DAT).\n"
                           "--if-unconfigured  only when no GP2 directory is set; the sample then becomes the "
                           "program's GP2 directory.\n"
                           "The sample is written only into a new or empty folder, or over an earlier sample. Nothing "
                           "in it comes from the real game, and GP2 cannot run from it.") });
}

} // namespace velmora::tool
