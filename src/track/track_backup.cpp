/*
 * Packs a track, its jam files in .jad form, the converter program and a read-me into one zip.
 * BackupTrack checks its inputs, then walks the jam list, converting copies in a temporary folder
 * and queuing them in a ZipWriter. The archive grows under a temporary name beside the target, and
 * commit moves it into place as the last step, so a failure before that leaves an older backup as
 * it was. The temporary folder has to outlive commit. Names that were skipped as unacceptable
 * travel in the report, which backupNotice turns into text for the user.
 */
#include "track/track_backup.h"

#include "game/corvex_library.h"
#include "game/game_paths.h"
#include "harnix/file_access.h"
#include "harnix/jam_list.h"
#include "harnix/program_dir.h"
#include "harnix/runtime_error.h"
#include "track/game_jams.h"
#include "track/jam_entries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QUuid>

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace velmora::track {

namespace {

// The detail is optional: when empty, the brackets are left out as well.
harnix::RuntimeError zipError(const QString& what, const QString& detail)
{
    return harnix::RuntimeError(harnix::ErrorCode::PathFileAccess,
        QStringLiteral("Path/File access error: ") + what
            + (detail.isEmpty() ? QString() : QStringLiteral(" (") + detail + QLatin1Char(')')));
}

// The archive being written. libzip reads the added files only when it closes the archive, so
// every source must stay on disk until then; a writer that is not committed discards its work.
class ZipWriter {
public:
    explicit ZipWriter(const QString& path)
        : m_path(path)
    {
        int error = 0;
        // ZIP_EXCL makes an existing file at this path an error. The constructor then throws and
        // the destructor does not run, so that file is not removed.
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_EXCL, &error);
        if (m_zip == nullptr) {
            zip_error_t detail;
            zip_error_init_with_code(&detail, error);
            const QString text = QString::fromLocal8Bit(zip_error_strerror(&detail));
            zip_error_fini(&detail);
            throw zipError(QDir::toNativeSeparators(path), text);
        }
    }
    // Runs on success and failure alike. After a failure it drops the open archive and the partial
    // file; after a successful commit m_zip is null and the temporary name no longer exists, so
    // both steps do nothing.
    ~ZipWriter()
    {
        if (m_zip != nullptr)
            zip_discard(m_zip);
        QFile::remove(m_path);
    }
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    void addFile(const QString& entry, const QString& source)
    {
        // Start 0 and length -1 take the whole file.
        zip_source_t* data = zip_source_file(m_zip, QFile::encodeName(source).constData(), 0, -1);
        if (data == nullptr)
            throw zipError(QDir::toNativeSeparators(source), lastError());
        if (zip_file_add(m_zip, entry.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8) < 0) {
            // zip_file_add takes over the source only when it succeeds; after a failure it still
            // belongs to this code and would leak.
            zip_source_free(data);
            throw zipError(entry, lastError());
        }
    }

    // Writes the archive and renames it over `target`, which is replaced only now.
    void commit(const QString& target)
    {
        // A failed zip_close leaves the archive open, so m_zip keeps its value for the error text
        // and for zip_discard in the destructor.
        if (zip_close(m_zip) != 0)
            throw zipError(QDir::toNativeSeparators(target), lastError());
        // zip_close has freed the handle. Cleared before the rename, so that a failing rename does
        // not lead the destructor to discard it a second time.
        m_zip = nullptr;
        if (std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(target).constData()) != 0)
            throw zipError(QDir::toNativeSeparators(target), QString::fromLocal8Bit(std::strerror(errno)));
    }

private:
    QString lastError() const { return QString::fromLocal8Bit(zip_strerror(m_zip)); }

    QString m_path;
    zip_t* m_zip = nullptr;
};

void writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw harnix::fileError(file);
    // Small writes may sit in QFile's buffer, so a full disk can show up only at the flush;
    // without it the error would be lost when the file closes.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw harnix::fileError(file);
}

// The jam file in its .jad form inside the working folder: converted from a copy there, so that
// nothing is ever written beside the user's own jam files.
QString convertedCopy(const QString& source, const QString& workDir, const QString& relative)
{
    const QString copy = workDir + QLatin1Char('/') + relative;
    // The jam's subfolders are rebuilt in the working folder, which keeps files with the same name
    // in different folders apart.
    if (!QDir().mkpath(QFileInfo(copy).absolutePath()))
        throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess,
            QStringLiteral("Path/File access error: ") + QDir::toNativeSeparators(QFileInfo(copy).absolutePath()));
    // QFile::copy refuses to overwrite, so a file left at this path would make it fail.
    QFile::remove(copy);
    if (!QFile::copy(source, copy))
        throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess,
            QStringLiteral("Path/File access error: ") + QDir::toNativeSeparators(source));
    game::corvex_library::convertFile(copy);
    // Only the .jad is needed from here on, so the copy goes at once instead of filling the
    // temporary folder.
    QFile::remove(copy);
    QString jad = workDir + QLatin1Char('/') + jadName(relative);
    // The result of the conversion is judged by whether the expected file exists, since the call
    // above hands nothing back.
    if (!QFileInfo(jad).isFile())
        throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess,
            QStringLiteral("The jam file %1 could not be converted").arg(QDir::toNativeSeparators(source)));
    return jad;
}

} // namespace

QByteArray backupReadMe()
{
    const char* lines[] = {
        "--------------Gp2 Velmora - Track Backup File--------------",
        "",
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one paragraph, its literal split over three lines.
        "To install this track extract all Jad file's and run the 2jam32.exe. This program will convert all jad "
        "files to jam files. Then copy all the files and Directorys to your Gp2 Directory. At last move the track "
        "file (*.dat) to your track directory and install the track with Gp2 Velmora or another track manager.",
        "",
        "Good Luck!",
    };
    QByteArray text;
    // Each line, the last one too, ends in CR LF.
    for (const char* line : lines)
        text += QByteArray(line) + "\r\n";
    return text;
}

QString proposedZipName(const QString& trackFileName)
{
    // Drops the last three characters and keeps the dot: "spa.dat" gives "spa.zip". The qMin keeps
    // the count within a shorter name, so "ab" gives just "zip".
    return trackFileName.chopped(qMin<qsizetype>(3, trackFileName.size())) + QStringLiteral("zip");
}

BackupReport BackupTrack(const QString& track, const QString& zipPath, bool withGameJams, const BackupPlaces& places,
    const TrackProgress& progress)
{
    if (places.gp2Dir.isEmpty())
        throw harnix::RuntimeError(
            harnix::ErrorCode::PathNotFound, QStringLiteral("Path not found: no Gp2 directory is known"));
    if (!QFileInfo(track).isFile())
        throw harnix::RuntimeError(
            harnix::ErrorCode::FileNotFound, QStringLiteral("File not found: ") + QDir::toNativeSeparators(track));
    // Both lists are kept: names drives the loop, while entries, with everything after the first
    // empty one, sets the size of the progress step.
    const QStringList entries = harnix::readTrackJamList(track);
    const QStringList names = listedJamNames(entries);

    // Stays empty when game jams are wanted, as IsGameJam is then not asked.
    GameJams gameJams;
    if (!withGameJams) {
        try {
            gameJams.LoadGameJams(places.programDir);
        } catch (const harnix::RuntimeError& error) {
            // Without the list no jam file counts as the game's: every one is taken.
            if (error.number() != static_cast<int>(harnix::ErrorCode::FileNotFound))
                throw;
        }
    }

    // Holds the converted jads and the read-me. It is removed when the function returns, which is
    // after commit has read them.
    QTemporaryDir work;
    if (!work.isValid())
        throw harnix::RuntimeError(
            harnix::ErrorCode::PathFileAccess, QStringLiteral("Path/File access error: ") + work.errorString());

    // The canonical paths compared below resolve links and "..", so a zip path that reaches the
    // track by another spelling is caught too.
    const QFileInfo target(zipPath);
    // The zip is renamed over its target at the end: it must not take the place of the track.
    if (target.exists() && target.canonicalFilePath() == QFileInfo(track).canonicalFilePath())
        throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess,
            QStringLiteral("Path/File access error: the zip file cannot replace the track file ")
                + QDir::toNativeSeparators(track));
    // Placed in the target's own folder so that the final rename stays within one file system. The
    // random id keeps two backups to the same target from colliding on the name.
    ZipWriter zip(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.')
        + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".part"));

    BackupReport report;
    QSet<QString> taken;
    const int step = progressStep(entries.size());
    int percent = 0;
    for (const QString& name : names) {
        // Counted before any of the skips below, so refused, missing and repeated names move the
        // progress on as well.
        percent = progressAfterStep(percent, step);
        if (progress)
            progress(percent, QStringLiteral("Copying jam files from ") + places.gp2Dir, name);
        // Tested before the path is resolved, so a refused name is never looked up on disk. Unlike
        // a missing file, it is reported.
        if (!game::isSafeRelativeGameName(name)) {
            report.refusedNames << name;
            continue;
        }
        const QString source = game::resolveGamePath(places.gp2Dir, name);
        // Missing files and the game's own jams are passed over without a trace in the report.
        if (!harnix::isNormalFile(source) || (!withGameJams && gameJams.IsGameJam(name)))
            continue;
        const QString relative = jamRelativePath(name);
        const QString entry = jadName(relative);
        // A list that names one file twice (or in two spellings) gives one entry.
        if (taken.contains(entry.toLower()))
            continue;
        // The key is in lower case because the game ignores letter case: "Pit.jam" and "pit.JAM"
        // would otherwise become two entries that overwrite each other when extracted. The entry
        // itself keeps the spelling met first.
        taken.insert(entry.toLower());
        // The conversion runs now, but the resulting file is only registered here and must stay in
        // the working folder until commit.
        zip.addFile(entry, convertedCopy(source, work.path(), relative));
        report.jamFiles << entry;
    }

    const QString converter = harnix::findHelperProgram(QStringLiteral("2jam32.exe"), places.programDir);
    // A missing converter does not stop the backup; hasConverter stays false and backupNotice
    // tells the user.
    if (harnix::isNormalFile(converter)) {
        zip.addFile(QStringLiteral("2jam32.exe"), converter);
        report.hasConverter = true;
    }
    // Stored under its bare file name, so the track lands at the top of the archive whatever
    // folder it came from.
    zip.addFile(QFileInfo(track).fileName(), track);
    const QString readMe = work.filePath(QStringLiteral("Gp2Info.txt"));
    writeWholeFile(readMe, backupReadMe());
    zip.addFile(QStringLiteral("Gp2Info.txt"), readMe);

    zip.commit(zipPath);
    return report;
}

// Returns an empty string when there is nothing to tell, so a caller can test for that before
// showing it. When both notices apply, a blank line separates them.
QString backupNotice(const BackupReport& report, const QString& programDir)
{
    QStringList parts;
    if (!report.hasConverter)
        parts << QStringLiteral("2jam32.exe was found in none of %1, so the backup does not hold it: the jad files "
                                "in it need 2jam32.exe to become jam files again.")
                     .arg(
                         QDir::toNativeSeparators(harnix::helperProgramFolders(programDir).join(QStringLiteral(", "))));
    if (!report.refusedNames.isEmpty())
        parts << QStringLiteral("These jam file names lead outside the Gp2 directory and were not backed up:\n")
                + report.refusedNames.join(QLatin1Char('\n'));
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace velmora::track
