/*
 * Compares the game's files with a restore point by SHA-256 and puts back those that differ.
 * Restoring takes two passes: the first collects the steps and loads and checks the kept bytes,
 * the second changes the disk. The rollback after a failed write uses the same restore and then
 * raises the original error again. An empty hash stands for "no file" throughout, so files that
 * are absent compare like any others.
 */
#include "game/restore_game_files.h"
#include "namespaces.h"

#include "game/restore_point_store.h"
#include "game/write_preflight.h"
#include "harnix/atomic_file.h"
#include "harnix/file_access.h"
#include "harnix/runtime_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace velmora::game {

namespace {

QString targetOf(const QString& gp2Dir, const RestoreFile& file)
{
    return QDir::cleanPath(gp2Dir + QLatin1Char('/') + file.relativePath);
}

// The file's state as a hash: "" for no file.
QByteArray currentHash(const QString& path)
{
    // A directory at the path also counts as no file.
    return QFileInfo(path).isFile() ? sha256Hex(readWholeFile(path)) : QByteArray();
}

QByteArray keptHash(const RestoreFile& file)
{
    // Gives "" for a file the export created, which equals currentHash once that file is gone.
    return file.existed ? file.sha256 : QByteArray();
}

} // namespace

QStringList filesChangedSince(const RestorePoint& point, const QString& gp2Dir)
{
    QStringList changed;
    for (const RestoreFile& file : point.files) {
        const QByteArray now = currentHash(targetOf(gp2Dir, file));
        if (now == keptHash(file))
            continue;
        // Without an "after" the export's own programs changed the file: any state is theirs.
        if (file.sha256After && now != *file.sha256After)
            changed << file.relativePath;
    }
    return changed;
}

RestoreOutcome restoreGameFiles(const RestorePoint& point, const QString& gp2Dir)
{
    struct Step {
        // Points into point.files, so the restore point must stay unchanged while the steps are in
        // use.
        const RestoreFile* file;
        QString target;
        QByteArray bytes;
    };
    std::vector<Step> steps;
    std::vector<PlannedWrite> writes;
    RestoreOutcome outcome;
    for (const RestoreFile& file : point.files) {
        const QString target = targetOf(gp2Dir, file);
        // Skipping files that already match also lets a restore that stopped halfway be run again:
        // what was put back lands in `unchanged`.
        if (currentHash(target) == keptHash(file)) {
            outcome.unchanged << file.relativePath;
            continue;
        }
        Step step { &file, target, {} };
        if (file.existed) {
            const QString kept = point.keptFile(file);
            step.bytes = readWholeFile(kept);
            // The bytes checked here are the ones written later; the kept copy is not read a
            // second time.
            if (step.bytes.size() != file.size || sha256Hex(step.bytes) != file.sha256)
                throw RuntimeError(ErrorCode::PathFileAccess,
                    QStringLiteral("The restore point's copy of %1 is damaged; no file was put back.")
                        .arg(file.relativePath));
            writes.push_back({ target, PlannedWrite::Kind::Replace, step.bytes.size() });
        } else {
            // A removal is planned as a replacement of 0 bytes, so its target goes through the
            // same check as the others.
            writes.push_back({ target, PlannedWrite::Kind::Replace, 0 });
        }
        steps.push_back(std::move(step));
    }
    // Must stay between the two loops: a throw up to this point leaves the game's files untouched.
    checkPlannedWrites(writes);

    for (const Step& step : steps) {
        if (!step.file->existed) {
            // A failed removal counts as an error only if something is still there; a file that
            // has vanished meanwhile is already in the wanted state.
            if (!QFile::remove(step.target) && QFileInfo::exists(step.target))
                throw RuntimeError(ErrorCode::PathFileAccess,
                    QDir::toNativeSeparators(step.target) + QStringLiteral(" could not be removed"));
            outcome.restored << step.file->relativePath;
            continue;
        }
        if (QFileInfo(step.target).isFile())
            QFile::setPermissions(step.target, QFile::permissions(step.target) | QFileDevice::WriteOwner);
        writeFileAtomically(step.target, step.bytes);
        // 0 stands for no recorded permissions; applying it would take away every access right.
        if (step.file->permissions != 0)
            QFile::setPermissions(step.target, QFileDevice::Permissions(step.file->permissions));
        if (sha256Hex(readWholeFile(step.target)) != step.file->sha256)
            throw RuntimeError(ErrorCode::PathFileAccess,
                QDir::toNativeSeparators(step.target) + QStringLiteral(" does not read back as it was kept"));
        outcome.restored << step.file->relativePath;
    }
    return outcome;
}

void rollBackFailedWrite(RestorePointStore& store, const RestorePoint& point, const RuntimeError& error)
{
    QString told;
    try {
        const RestoreOutcome outcome = restoreGameFiles(point, store.gp2Dir());
        // Discarded only after the restore has returned. If that throws, the restore point
        // remains, and the message below sends the user to it.
        store.discard(point);
        told = outcome.restored.isEmpty()
            ? QStringLiteral(" No game file had been changed yet.")
            : QStringLiteral(" The game files already written (%1) were put back as they were.")
                  .arg(outcome.restored.join(QStringLiteral(", ")));
    } catch (const RuntimeError& again) {
        told = QStringLiteral(" Putting back the files already written failed as well (%1); restore point %2 "
                              "keeps them: File > Restore Game Files...")
                   .arg(again.description(), point.id);
    }
    // The original error number is kept, so callers can still tell the cause of the failed write;
    // only the text grows.
    throw RuntimeError(error.number(), error.description() + told);
}

} // namespace velmora::game
