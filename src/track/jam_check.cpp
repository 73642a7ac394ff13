/*
 * Compares a track's jam list with the files in the game directory and builds the lines of a
 * report. CheckJam sorts each name into refused, missing or found. The first two kinds go straight
 * into the result while found names wait in a list of their own, which puts the trouble at the
 * top. jamCheckSummary then words the counts.
 */
#include "track/jam_check.h"

#include "game/game_paths.h"
#include "harnix/file_access.h"
#include "harnix/jam_list.h"

namespace velmora::track {

QString jamCheckSummary(int count, int found, const QString& gp2Dir)
{
    if (found == count)
        return QStringLiteral("All ") + QString::number(count) + QStringLiteral(" JamFiles was found in ") + gp2Dir;
    return QString::number(count - found) + QStringLiteral(" of ") + QString::number(count)
        + QStringLiteral(" JamFiles was not found in ") + gp2Dir;
}

JamCheckResult CheckJam(const QString& track, const QString& gp2Dir)
{
    // The same reader FileTools::GetJamFiles hands out.
    const QStringList names = harnix::readTrackJamList(track);
    // A track names dozens of jams, all in the same few folders.
    const game::GameFolderListings listings;
    JamCheckResult result;
    // Empty entries count here although the loop stops at the first one. With "a", "b", "" the
    // count is 3 and found is at most 2, so the summary says "1 of 3" even when both files exist.
    result.count = static_cast<int>(names.size());
    // The first line only holds the place: the counts are known after the loop, which then
    // overwrites index 0.
    result.lines << QStringLiteral("Jam Check") << QString();
    QStringList foundLines;
    for (const QString& name : names) {
        if (name.isEmpty())
            break;
        if (!game::isSafeRelativeGameName(name)) {
            result.lines << refusedPrefix() + name;
            continue;
        }
        // With no game directory every remaining name is reported as missing without a lookup.
        if (!gp2Dir.isEmpty() && harnix::isNormalFile(game::resolveGamePath(gp2Dir, name))) {
            foundLines << foundPrefix() + name;
            ++result.found;
        } else {
            result.lines << notFoundPrefix() + name;
        }
    }
    result.lines << foundLines;
    result.lines[0] = jamCheckSummary(result.count, result.found, gp2Dir);
    return result;
}

} // namespace velmora::track
