/*
 * Renames and deletes track files, turning bad input into a message and file system trouble into
 * an exception. renameTrackFile settles the cheap questions first: is the name usable, does it
 * differ from the old one, is the target free. Only then does it look at the source and move it,
 * so a Refused or Unchanged result means the disk was not touched. deleteTrackFile makes the same
 * folder test before it removes anything.
 */
#include "track/file_rename.h"

#include "harnix/runtime_error.h"

#include <QFile>
#include <QFileInfo>

namespace velmora::track {

RenameResult renameTrackFile(const QString& currentDir, const QString& oldPath, const QString& newText)
{
    RenameResult result;
    if (newText.isEmpty()) {
        result.outcome = RenameResult::Outcome::Refused;
        result.message = QStringLiteral("A file name cannot be empty.");
        return result;
    }
    if (newText.contains(QLatin1Char('/')) || newText.contains(QLatin1Char('\\')) || newText.contains(QChar(0))
        || newText == QLatin1String(".") || newText == QLatin1String("..")) {
        result.outcome = RenameResult::Outcome::Refused;
        result.message = QStringLiteral("\"") + newText + QStringLiteral("\" is not a valid file name.");
        return result;
    }

    QString dir = currentDir;
    // "tracks" and "tracks/" must both give "tracks/a.dat": the test against oldPath compares text
    // only, and a doubled slash would make the same file look like another one.
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    result.newPath = dir + newText;
    // The outcome is still the default Unchanged here, but newPath already carries the new
    // spelling.
    if (result.newPath.compare(oldPath, Qt::CaseInsensitive) == 0)
        return result; // a change of letter case only: nothing to do

    // exists() follows links and is false for a link whose target is gone, so isSymLink() is asked
    // too: such a link also occupies the name.
    if (QFileInfo::exists(result.newPath) || QFileInfo(result.newPath).isSymLink()) {
        result.outcome = RenameResult::Outcome::Refused;
        result.message = QStringLiteral("A file named ") + newText + QStringLiteral(" already exists.");
        return result;
    }
    const QFileInfo old(oldPath);
    if (!old.exists())
        throw fileError(harnix::ErrorCode::FileNotFound, oldPath);
    // QFile::rename could move a folder as well, so folders are turned away before it is called.
    if (old.isDir())
        throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess);

    // QFile::rename never replaces an existing file; across file systems it copies and removes the
    // original only after a complete copy.
    QFile file(oldPath);
    if (!file.rename(result.newPath))
        throw harnix::fileError(file);
    result.outcome = RenameResult::Outcome::Renamed;
    return result;
}

void deleteTrackFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess);
    // A link with a missing target fails exists() but can still be removed, so only a path that is
    // neither counts as not found.
    if (!info.exists() && !info.isSymLink())
        throw fileError(harnix::ErrorCode::FileNotFound, path);
    QFile file(path);
    if (!file.remove())
        throw harnix::fileError(file);
}

} // namespace velmora::track
