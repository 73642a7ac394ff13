/*
 * Puts a restore point's files back into the game folder and tries to undo its own work when one
 * of them fails. restoreUnlocked works in two passes: the first reads and checks targets and kept
 * copies without changing anything, the second writes, removes and verifies, and on an error undo
 * returns the files already handled from bytes held in memory. restoreGameFiles runs it under the
 * installation's lock; rollBackFailedWrite runs it after a failed export and takes no lock itself.
 * Hashes decide what is touched, with an empty hash standing for a missing file.
 */
#include "game/restore_game_files.h"

#include "game/game_paths.h"
#include "game/installation_lock.h"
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
    return QFileInfo(path).isFile() ? sha256Hex(harnix::readWholeFile(path)) : QByteArray();
}

// An error's text as a sentence, so that what became of the other files can follow it.
QString asSentence(const QString& text)
{
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

// Same form as currentHash, "" for no file, so the two compare directly; a file of 0 bytes still
// has a hash and stays distinct from a missing one.
QByteArray keptHash(const RestoreFile& file)
{
    return file.existed ? file.sha256 : QByteArray();
}

// How a game file was before the restore touched it, to put it back when a later file fails.
struct Before {
    QString target;
    bool existed = false;
    QByteArray bytes;
    QFileDevice::Permissions permissions;
};

// A restore writes where the export wrote: through a link only while it still leads where it did,
// and never out of the game folder through a link the export did not write through.
void checkWrittenThrough(const RestoreFile& file, const QString& target, const QString& gameFolder)
{
    const QString now = harnix::writtenFile(target);
    const QString shown = QDir::toNativeSeparators(file.relativePath);
    // A recorded link target must match exactly, even when the new one lies inside the game
    // folder; without a record, a link is accepted as long as it stays inside.
    if (!file.writtenThrough.isEmpty()) {
        if (now != file.writtenThrough)
            throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess,
                QStringLiteral("%1 led to %2 when the restore point was made and now leads to %3; no file was put "
                               "back.")
                    .arg(shown, QDir::toNativeSeparators(file.writtenThrough), QDir::toNativeSeparators(now)))
                .about(target);
        return;
    }
    if (gameRelativePath(gameFolder, now).isEmpty())
        throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess,
            QStringLiteral("%1 now leads out of the game folder, to %2, which it did not when the restore point was "
                           "made; no file was put back.")
                .arg(shown, QDir::toNativeSeparators(now)))
            .about(target);
}

// Puts back what the restore already wrote, newest first. The names of the files it could not put
// back; none when all went back.
QStringList undo(const std::vector<Before>& written)
{
    QStringList failed;
    // A failure is noted and the loop goes on, so one stubborn file does not keep the others from
    // going back, and the caller can still raise its own error.
    for (auto it = written.rbegin(); it != written.rend(); ++it) {
        try {
            if (!it->existed) {
                // remove also returns false for a file already gone, which is the state wanted
                // here.
                if (!QFile::remove(it->target) && QFileInfo::exists(it->target))
                    failed << QDir::toNativeSeparators(it->target);
                continue;
            }
            harnix::writeFileAtomically(it->target, it->bytes);
            QFile::setPermissions(it->target, it->permissions);
        } catch (const harnix::RuntimeError&) {
            failed << QDir::toNativeSeparators(it->target);
        }
    }
    return failed;
}

// Takes no lock: restoreGameFiles holds it around the call, and rollBackFailedWrite relies on its
// caller for that. A failed check throws before the first change, a failed write after undo has
// run.
RestoreOutcome restoreUnlocked(const RestorePoint& point, const QString& gp2Dir)
{
    struct Step {
        const RestoreFile* file;
        QByteArray bytes;
        Before before;
    };
    std::vector<Step> steps;
    std::vector<PlannedWrite> writes;
    RestoreOutcome outcome;
    // Resolved in the same way as the targets, so that a game folder itself reached through a link
    // still counts as their parent.
    const QString gameFolder = harnix::writtenFile(gp2Dir);
    for (const RestoreFile& file : point.files) {
        // Read once: compared with the kept copy now, put back from memory if a later file fails.
        const QString target = targetOf(gp2Dir, file);
        Before before { target, QFileInfo(target).isFile(), {}, {} };
        if (before.existed) {
            before.bytes = harnix::readWholeFile(target);
            before.permissions = QFile::permissions(target);
        }
        // Files already in the kept state skip the link check and the writes, so they need neither
        // a writable target nor an intact kept copy. A file the export was to make but which is
        // not there gives "" on both sides and lands here too.
        if ((before.existed ? sha256Hex(before.bytes) : QByteArray()) == keptHash(file)) {
            outcome.unchanged << file.relativePath;
            continue;
        }
        checkWrittenThrough(file, target, gameFolder);
        Step step { &file, {}, std::move(before) };
        if (file.existed) {
            const QString kept = point.keptFile(file);
            step.bytes = harnix::readWholeFile(kept);
            // Size and hash are checked on the very bytes held for the second pass, so a kept copy
            // that changes on disk afterwards is not what gets written.
            if (step.bytes.size() != file.size || sha256Hex(step.bytes) != file.sha256)
                throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess,
                    QStringLiteral("The restore point's copy of %1 is damaged; no file was put back.")
                        .arg(file.relativePath))
                    .about(kept);
            writes.push_back({ target, PlannedWrite::Kind::Replace, step.bytes.size() });
        } else {
            // A removal is planned too, as a replace with 0 bytes, so its target goes through the
            // same check.
            writes.push_back({ target, PlannedWrite::Kind::Replace, 0 });
        }
        steps.push_back(std::move(step));
    }
    checkPlannedWrites(writes);

    std::vector<Before> written;
    for (Step& step : steps) {
        // A copy, because step.before is moved into written while target is still needed.
        const QString target = step.before.target;
        try {
            if (!step.file->existed) {
                if (!QFile::remove(target) && QFileInfo::exists(target))
                    throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess,
                        QDir::toNativeSeparators(target) + QStringLiteral(" could not be removed"))
                        .about(target);
                written.push_back(std::move(step.before));
                outcome.restored << step.file->relativePath;
                continue;
            }
            if (step.before.existed)
                QFile::setPermissions(target, step.before.permissions | QFileDevice::WriteOwner);
            harnix::writeFileAtomically(target, step.bytes);
            // Recorded before the permissions and the read-back, so that undo also returns this
            // file when its own verification fails.
            written.push_back(std::move(step.before));
            if (step.file->permissions != 0)
                QFile::setPermissions(target, QFileDevice::Permissions(step.file->permissions));
            if (sha256Hex(harnix::readWholeFile(target)) != step.file->sha256)
                throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess,
                    QDir::toNativeSeparators(target) + QStringLiteral(" does not read back as it was kept"))
                    .about(target);
            outcome.restored << step.file->relativePath;
        } catch (const harnix::RuntimeError& error) {
            const QStringList failed = undo(written);
            const QString told = written.empty() ? QStringLiteral(" No game file had been put back yet.")
                : failed.isEmpty()
                ? QStringLiteral(" The files already put back (%1) were returned to how they were before the restore.")
                      .arg(outcome.restored.join(QStringLiteral(", ")))
                : QStringLiteral(" Returning the files already put back failed for %1; restore point %2 still keeps "
                                 "them.")
                      .arg(failed.join(QStringLiteral(", ")), point.id);
            // Number and subject stay those of the first error; only the text grows.
            throw harnix::RuntimeError(error.number(), asSentence(error.description()) + told).about(error.subject());
        }
    }
    return outcome;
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
    // The store the restore point lies in: <root>/<installation>/<id>.
    const QString root = QFileInfo(QFileInfo(point.folder).absolutePath()).absolutePath();
    // A point in `/data/points/game/20261222-130501` gives the root `/data/points`, so the lock
    // and the clean-up apply to the store this point lies in.
    RestorePointStore store(gp2Dir, {}, root);
    const InstallationLock lock(store);
    // Each folder written is swept for stale temporary files once, not at every file.
    const GameFolderListings listings;
    store.removeLeftovers();
    return restoreUnlocked(point, gp2Dir);
}

void rollBackFailedWrite(RestorePointStore& store, const RestorePoint& point, const harnix::RuntimeError& error)
{
    QString told;
    try {
        const RestoreOutcome outcome = restoreUnlocked(point, store.gp2Dir());
        // Comes only after restoreUnlocked has returned: if that throws, the kept copies are still
        // needed and stay.
        store.discard(point);
        told = outcome.restored.isEmpty()
            ? QStringLiteral(" No game file had been changed yet.")
            : QStringLiteral(" The game files already written (%1) were put back as they were.")
                  .arg(outcome.restored.join(QStringLiteral(", ")));
    } catch (const harnix::RuntimeError& again) {
        told = QStringLiteral(" Putting back the files already written failed as well (%1); restore point %2 "
                              "keeps them: File > Restore Game Files...")
                   .arg(again.description(), point.id);
    }
    throw harnix::RuntimeError(error.number(), asSentence(error.description()) + told).about(error.subject());
}

} // namespace velmora::game
