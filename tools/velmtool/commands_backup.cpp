/*
 * Provides the commands that pack a track with its jam files, delete a track with them, and
 * convert a jam file. Each handler reads its options, checks its argument count and then hands the
 * work to the track or game code. Results go to standard output one per line, while notices go to
 * standard error, so a script can read the list undisturbed. Failures thrown as exceptions are
 * left to the caller that runs the command.
 */
#include "velmtool/command.h"
#include "velmtool/terminal_messages.h"

#include "game/corvex_library.h"
#include "harnix/program_dir.h"
#include "harnix/runtime_error.h"
#include "track/jam_entries.h"
#include "track/track_backup.h"
#include "track/track_uninstall.h"

#include <QDir>
#include <QFileInfo>

namespace velmora::tool {

namespace {

// Makes --gp2 mandatory. Testing for empty rather than null refuses "--gp2=" as well as a missing
// option.
QString gp2Option(CommandContext& c)
{
    QString gp2 = c.takeOption(QStringLiteral("--gp2"));
    if (gp2.isEmpty())
        throw UsageError("--gp2 DIR expected");
    return gp2;
}

int trackBackup(CommandContext& c)
{
    const bool withGameJams = c.takeFlag(QStringLiteral("--with-game-jams"));
    const QString gp2 = gp2Option(c);
    // Comes after the options are taken, since the check refuses anything left that starts with a
    // dash. From here on args holds exactly TRACK and OUT.zip.
    c.expectArguments(2, "TRACK and OUT.zip expected");
    const QString programDir = harnix::programDirectory();
    const track::BackupReport report
        = track::BackupTrack(c.args.at(0), c.args.at(1), withGameJams, { programDir, gp2 });
    for (const QString& entry : report.jamFiles)
        c.out << entry << '\n';
    const QString notice = backupNotice(report, programDir);
    if (!notice.isEmpty())
        c.err << "velmtool: " << notice << '\n';
    return 0;
}

// Nothing is touched until the arguments are checked and the question is answered with Yes; any
// other answer ends with code 1. Files that could not be deleted also give code 1, though the
// names of the deleted ones have been printed by then.
int trackUninstall(CommandContext& c)
{
    const QString gp2 = gp2Option(c);
    const QString trackDir = c.takeOption(QStringLiteral("--track-dir"));
    c.expectArguments(1, "one TRACK expected");
    if (c.messages.question(QStringLiteral("Are you sure you want to delete all extra jam files and the track file?"),
            harnix::Messages::Buttons::YesNo, harnix::Messages::Icon::Warning)
        != harnix::Messages::Answer::Yes) {
        c.err << "velmtool: nothing deleted; add --yes to uninstall\n";
        return 1;
    }
    // The track folder is a null string when --track-dir was not given.
    const track::UninstallReport report
        = track::uninstallTrack(c.args.first(), gp2, harnix::programDirectory(), trackDir);
    for (const QString& name : report.deleted)
        c.out << "deleted " << name << '\n';
    c.out << "deleted " << QDir::toNativeSeparators(c.args.first()) << '\n';
    const QString notice = uninstallNotice(report);
    if (!notice.isEmpty())
        c.err << "velmtool: " << notice << '\n';
    return report.failed.isEmpty() ? 0 : 1;
}

int jamConvert(CommandContext& c)
{
    c.expectArguments(1, "one FILE expected");
    const QString path = c.args.first();
    const QFileInfo source(path);
    // Checked before the conversion, so a missing file or a folder is reported under the name the
    // user typed.
    if (!source.isFile())
        throw harnix::RuntimeError(harnix::ErrorCode::FileNotFound, QStringLiteral("File not found: ") + path);
    game::corvex_library::convertFile(path);
    // Corvex does not say whether it worked; the .jad form has the jam file's length.
    const QString jad = track::jadName(path);
    // A missing .jad file and one of another length are both treated as a failed conversion: a
    // source of 66000 bytes needs a result of 66000 bytes. The exception keeps the name from being
    // printed as if the file had been written.
    if (!QFileInfo(jad).isFile() || QFileInfo(jad).size() != source.size())
        throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess, QStringLiteral("Path/File access error: ") + jad);
    c.out << jad << '\n';
    return 0;
}

} // namespace

void addBackupCommands(std::vector<Command>& commands)
{
    // The fields are the command's words, its usage after them, the summary, the handler and the
    // details. The details may be left out, as for "jam convert" below.
    commands.push_back({ { QStringLiteral("track"), QStringLiteral("backup") },
        QStringLiteral("TRACK OUT.zip --gp2 DIR [--with-game-jams]"),
        QStringLiteral("pack the track and its jam files (.jad form) into a zip"), trackBackup,
        QStringLiteral("--gp2 DIR  the GP2 installation the jam files are looked up in.\n"
                       "--with-game-jams  pack the game's own jam files as well.\n"
                       "The jam files packed are printed, one per line.") });
    commands.push_back({ { QStringLiteral("track"), QStringLiteral("uninstall") },
        QStringLiteral("TRACK --gp2 DIR [--track-dir DIR] --yes"),
        QStringLiteral("delete a track and its jam files, except the game's and those others share"), trackUninstall,
        QStringLiteral("--gp2 DIR  the GP2 installation whose jam files the track uses.\n"
                       "--track-dir DIR  the default track folder: jam files its tracks still need are kept too.\n"
                       "--yes  confirm the deletion; without it nothing is deleted.") });
    commands.push_back({ { QStringLiteral("jam"), QStringLiteral("convert") }, QStringLiteral("FILE"),
        QStringLiteral("write the .jad form of a jam file beside it"), jamConvert });
}

} // namespace velmora::tool
