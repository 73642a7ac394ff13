/*
 * Removes a track together with the jam files that nothing else needs. It first gathers what must
 * stay, from the game's own jam list and the jam lists of the other tracks, and only then walks
 * the track's jam names and deletes those that pass every test. Names that are kept or fail are
 * sorted into lists of the report by reason, which uninstallNotice turns into text for the user.
 * The track file itself goes last.
 */
#include "track/track_uninstall.h"

#include "game/game_paths.h"
#include "harnix/file_access.h"
#include "harnix/jam_list.h"
#include "harnix/runtime_error.h"
#include "track/game_jams.h"
#include "track/jam_entries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace velmora::track {

namespace {

// Names go in as jamNameKey values, and the lookup in uninstallTrack has to use the same key to
// find them.
void addJamsOf(const QString& file, QSet<QString>& keys)
{
    try {
        for (const QString& name : listedJamNames(harnix::readTrackJamList(file)))
            keys.insert(jamNameKey(name));
    } catch (const harnix::RuntimeError&) {
        // deliberately ignored: a file whose list cannot be read names no jam we could keep for it
    }
}

// The jam names every other track uses: the game's circuits and the track files (*.dat) in the
// game directory's tree and in the default track folder's.
QSet<QString> jamsOfOtherTracks(const QString& gp2Dir, const QString& defaultTrackDir, const QString& track)
{
    QSet<QString> keys;
    // Starting with the track itself keeps its own jam names out of the result; otherwise each of
    // them would count as used elsewhere.
    QSet<QString> seen { QFileInfo(track).canonicalFilePath() };
    const auto visit = [&](const QString& file) {
        const QString canonical = QFileInfo(file).canonicalFilePath();
        // The canonical path is empty for a file that does not exist. It also lets a file reached
        // twice, for example when the default track folder lies inside the game directory, be read
        // only once.
        if (canonical.isEmpty() || seen.contains(canonical) || !QFileInfo(canonical).isFile())
            return;
        seen.insert(canonical);
        addJamsOf(canonical, keys);
    };
    // The number is padded to two digits: slot 1 gives f1ct01.dat, slot 16 gives f1ct16.dat.
    for (int slot = 1; slot <= 16; ++slot)
        visit(game::resolveGamePath(gp2Dir, QStringLiteral("circuits/f1ct%1.dat").arg(slot, 2, 10, QLatin1Char('0'))));
    for (const QString& root : { gp2Dir, defaultTrackDir }) {
        if (root.isEmpty() || !QFileInfo(root).isDir())
            continue;
        QDirIterator it(root, { QStringLiteral("*.dat"), QStringLiteral("*.DAT"), QStringLiteral("*.Dat") },
            QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            visit(it.next());
    }
    return keys;
}

bool isInGameJamsFolder(const QString& name)
{
    // The first folder must be gamejams in any case of letters, and something must follow it:
    // "GameJams/a.jam" matches, a bare "gamejams" does not.
    const QString relative = jamRelativePath(name);
    return relative.section(QLatin1Char('/'), 0, 0).compare(QLatin1String("gamejams"), Qt::CaseInsensitive) == 0
        && relative.contains(QLatin1Char('/'));
}

} // namespace

// Nothing on disk changes before the loop over the jam names, so an error thrown up to there
// leaves the track and its jams in place.
UninstallReport uninstallTrack(const QString& track, const QString& gp2Dir, const QString& programDir,
    const QString& defaultTrackDir, const TrackProgress& progress)
{
    if (gp2Dir.isEmpty())
        throw harnix::RuntimeError(
            harnix::ErrorCode::PathNotFound, QStringLiteral("Path not found: no Gp2 directory is known"));
    const game::GameFolderListings listings;
    GameJams gameJams;
    // Without the game's list every game jam would look like the track's own: nothing is deleted then.
    gameJams.LoadGameJams(programDir);
    if (!gameJams.text().contains(QLatin1Char('"')))
        throw harnix::RuntimeError(harnix::ErrorCode::InvalidArgument,
            QStringLiteral("Jams.lda lists no jam files of the game, so the track is not uninstalled"));
    const QStringList entries = harnix::readTrackJamList(track);
    const QSet<QString> usedElsewhere = jamsOfOtherTracks(gp2Dir, defaultTrackDir, track);

    UninstallReport report;
    // Five entries give a step of 25: the bar shows 25 at the first name, 100 at the fourth and
    // stays there for a fifth.
    const int step = progressStep(entries.size());
    int percent = 0;
    const auto show = [&](const QString& text, const QString& fileName) {
        if (progress)
            progress(percent, text, fileName);
    };
    const QString working = QStringLiteral("Working directory ") + gp2Dir;
    for (const QString& name : listedJamNames(entries)) {
        percent = progressAfterStep(percent, step);
        show(working, QStringLiteral("Checking: ") + name);
        // The first test that matches decides. A game jam is passed over without an entry in the
        // report.
        if (gameJams.IsGameJam(name))
            continue;
        // This comes before the name is resolved to a path, so a name refused here never reaches
        // the delete below.
        if (!game::isSafeRelativeGameName(name) || !hasJamExtension(name)) {
            report.skipped << name;
            continue;
        }
        if (usedElsewhere.contains(jamNameKey(name))) {
            report.shared << name;
            continue;
        }
        if (isInGameJamsFolder(name) && !gameJams.coversGameJamsFolder()) {
            report.gameFolder << name;
            continue;
        }
        show(working, QStringLiteral("Deleting: ") + name);
        const QString path = game::resolveGamePath(gp2Dir, name);
        // A jam that is already gone is not a failure, so an uninstall that stopped partway can be
        // run again.
        if (!harnix::isNormalFile(path))
            continue;
        if (!QFile::remove(path)) {
            report.failed << name;
            continue;
        }
        report.deleted << name;
        // Only the jam's own folder goes, and only when it is empty now; never the game directory.
        const QString relative = jamRelativePath(name);
        const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
        // rmdir refuses a folder that still holds something, which is what protects the other
        // files there. For "jams/mytrack/a.jam" the slash is at 12 and "jams/mytrack" is reported;
        // "jams" stays even if it is now empty.
        if (slash > 0 && QDir().rmdir(QFileInfo(path).absolutePath()))
            report.removedFolders << relative.left(slash);
    }

    show(working, QStringLiteral("Deleting: ") + QFileInfo(track).fileName());
    // The track holds the list of its jams, so it must outlive their deletion. If removing it
    // fails, the error replaces the report, although jam files may already be deleted.
    QFile file(track);
    if (!file.remove())
        throw harnix::fileError(file);
    return report;
}

QString uninstallNotice(const UninstallReport& report)
{
    // Empty lists add no part, so the text is "" when nothing was kept or failed. Deleted jams and
    // removed folders are not mentioned.
    QStringList parts;
    const auto add = [&parts](const QString& heading, const QStringList& names) {
        if (!names.isEmpty())
            parts << heading + QLatin1Char('\n') + names.join(QLatin1Char('\n'));
    };
    add(QStringLiteral("These jam files were kept because other tracks use them:"), report.shared);
    add(QStringLiteral("These jam files were kept because they lie in the game's own gamejams folder, which "
                       "Jams.lda does not cover (add the line \"; complete\" to Jams.lda once it lists every "
                       "jam file of the game):"),
        report.gameFolder);
    add(QStringLiteral("These jam names do not name a .jam file inside the Gp2 directory and were left alone:"),
        report.skipped);
    add(QStringLiteral("These jam files could not be deleted:"), report.failed);
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace velmora::track
