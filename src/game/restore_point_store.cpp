/*
 * Keeps copies of game files from before an export so that it can be undone, one folder per
 * installation. create() fills a hidden partial folder and renames it into place once the copies
 * are on the disk. The caller then writes the game, and finish() compares each file with the bytes
 * create() held in m_originals, trims the restore point to what changed and prunes old ones. Since
 * m_originals covers the last create() only, finish() is meant for the point that call returned.
 * installation.json beside the points holds the game's path and its text rooms.
 */
#include "game/restore_point_store.h"

#include "game/game_install.h"
#include "harnix/atomic_file.h"
#include "harnix/file_access.h"
#include "harnix/program_dir.h"
#include "harnix/registry.h"
#include "harnix/runtime_error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QStorageInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace velmora::game {

namespace {

const QString kInstallation = QStringLiteral("installation.json");
// The limits are set in megabytes but compared in bytes; create() also asks for this much room
// beyond the files.
constexpr qint64 kMegabyte = 1024 * 1024;
constexpr QFileDevice::Permissions kModeFlags = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
    | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
    | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Gives one spelling for a folder however it is reached, so the store's key and the link test in
// create() do not depend on links in the path. canonicalFilePath() is empty for a folder that does
// not exist; the cleaned absolute path then stands in.
QString realFolder(const QString& dir)
{
    const QFileInfo info(dir);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// The folder of a restore point being made: not listed until it is complete.
QString partialName(const QString& id)
{
    // isRestorePointName() refuses the leading dot, and removeLeftovers() searches by the dot and
    // the suffix, so the three must change together.
    return QStringLiteral(".") + id + QStringLiteral(".partial");
}

// Fits the ids create() makes from yyyyMMdd-HHmmss: 15 characters with the dash at index 8, or
// longer with a suffix such as -2. The size is tested first because at(8) must not reach past the
// end. Digits are not checked, so a match is only a candidate until readRestorePoint() accepts it.
bool isRestorePointName(const QString& name)
{
    return !name.startsWith(QLatin1Char('.')) && name.size() >= 15 && name.at(8) == QLatin1Char('-');
}

// A missing file, or content that is not a JSON object, gives an empty object, so callers can look
// up values without testing first.
QJsonObject readInstallation(const QString& folder)
{
    const QString path = folder + QLatin1Char('/') + kInstallation;
    if (!QFileInfo(path).isFile())
        return {};
    return QJsonDocument::fromJson(harnix::readWholeFile(path)).object();
}

// Waits until a file (or a folder's entries) is on the disk. A failure means it may not be.
void flushToDisk(const QString& path)
{
    // Read-only, because a folder cannot be opened for writing and create() flushes one after its
    // rename.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw harnix::RuntimeError(
            harnix::ErrorCode::PathFileAccess, QDir::toNativeSeparators(path) + QStringLiteral(" cannot be opened"));
    const int result = ::fdatasync(fd);
    // Taken before close(), which may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (result != 0)
        throw harnix::RuntimeError(error == ENOSPC ? harnix::ErrorCode::DiskFull : harnix::ErrorCode::PathFileAccess,
            QDir::toNativeSeparators(path) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)));
}

// The result is dropped: a folder that cannot be removed completely raises nothing here.
void removeFolder(const QString& folder)
{
    QDir(folder).removeRecursively();
}

// The half-made folder is ours and goes with the failure: the message speaks of the store and of
// the game file whose copy failed.
[[noreturn]] void noRestorePoint(const harnix::RuntimeError& error, const QString& partial, const QString& folder)
{
    QString cause = error.description();
    // Empty when the failure came before the partial folder was made; there is then no path to
    // reword, and replacing an empty string would scatter the text through the message.
    if (!partial.isEmpty()) {
        // The longer paths go first: once the bare folder name was replaced, they would no longer
        // match. A path ending in .partial/files/gp2.exe becomes "the copy of gp2.exe".
        cause.replace(QDir::toNativeSeparators(partial + QStringLiteral("/files/")), QStringLiteral("the copy of "));
        cause.replace(
            QDir::toNativeSeparators(partial + QStringLiteral("/restore.json")), QStringLiteral("its list of files"));
        cause.replace(QDir::toNativeSeparators(partial), QStringLiteral("the new restore point"));
    }
    throw harnix::RuntimeError(error.number(),
        QStringLiteral("No restore point could be made in %1, so the game was not touched: %2")
            .arg(QDir::toNativeSeparators(folder), cause))
        .about(folder);
}

} // namespace

RestoreLimits RestoreLimits::fromRegistry(const harnix::Registry& registry)
{
    RestoreLimits limits;
    // The fallback covers a missing value, text that is not a whole number and anything below 1.
    const auto read = [&registry](const QString& name, qint64 fallback) {
        bool ok = false;
        const qint64 value
            = registry.GetValue(harnix::HKEY_CURRENT_USER, gameSettingsKey(), name).toText().trimmed().toLongLong(&ok);
        return ok && value >= 1 ? value : fallback;
    };
    // Capped while still 64 bits wide, so the cast to int cannot overflow: 5000 gives 1000, and 0
    // gives the default 10.
    limits.perInstallation = static_cast<int>(std::min<qint64>(read(restorePointsValueName(), 10), 1000));
    limits.totalMegabytes = read(restoreMegabytesValueName(), 200);
    return limits;
}

QString restorePointsValueName()
{
    return QStringLiteral("RestorePoints");
}

QString restoreMegabytesValueName()
{
    return QStringLiteral("RestoreMegabytes");
}

// Works on the text of the paths alone, so links are not resolved and the file need not exist.
// With /games/gp2 as the folder, /games/gp2/a/b.dat gives a/b.dat, while /games/gp2/../x gives "".
QString gameRelativePath(const QString& gp2Dir, const QString& file)
{
    const QString base = QDir::cleanPath(QFileInfo(gp2Dir).absoluteFilePath());
    const QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    // The closing slash keeps a sibling such as /games/gp2x from passing as inside /games/gp2. A
    // root folder already ends in one.
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    return path.startsWith(prefix) && path.size() > prefix.size() ? path.mid(prefix.size()) : QString();
}

RestorePointStore::RestorePointStore(QString gp2Dir, RestoreLimits limits, QString root)
    : m_gp2Dir(std::move(gp2Dir))
    , m_limits(limits)
    , m_root(std::move(root))
{
    // 16 hex digits, the first 8 bytes of the hash. A game folder that is moved gets another key,
    // and with it an empty list of restore points.
    m_key = QString::fromLatin1(
        QCryptographicHash::hash(realFolder(m_gp2Dir).toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

QString RestorePointStore::storeRoot() const
{
    return m_root.isEmpty() ? harnix::dataDirectory() + QStringLiteral("/RestorePoints") : m_root;
}

QString RestorePointStore::installationFolder() const
{
    return storeRoot() + QLatin1Char('/') + m_key;
}

QString RestorePointStore::ensureInstallationFolder()
{
    QString folder = installationFolder();
    if (!QDir().mkpath(folder))
        throw harnix::RuntimeError(
            harnix::ErrorCode::PathFileAccess, QDir::toNativeSeparators(folder) + QStringLiteral(" cannot be made"));
    const QString path = folder + QLatin1Char('/') + kInstallation;
    // Written only when missing: rememberTextRoom() adds its measures to this same file, and a
    // fresh record would wipe them out.
    if (!QFileInfo(path).isFile()) {
        const QJsonObject record { { QStringLiteral("gp2Dir"), realFolder(m_gp2Dir) } };
        harnix::writeFileAtomically(path, QJsonDocument(record).toJson());
    }
    return folder;
}

std::vector<RestorePoint> RestorePointStore::list() const
{
    std::vector<RestorePoint> points;
    const QDir folder(installationFolder());
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!isRestorePointName(name))
            continue;
        try {
            points.push_back(readRestorePoint(folder.filePath(name)));
        } catch (const harnix::RuntimeError&) {
            // A damaged one is not offered; it goes when the limits reach it.
        }
    }
    // The id settles equal times, so the order does not depend on how the folder was read.
    std::sort(points.begin(), points.end(),
        [](const RestorePoint& a, const RestorePoint& b) { return a.time != b.time ? a.time > b.time : a.id > b.id; });
    return points;
}

std::optional<RestorePoint> RestorePointStore::find(const QString& id) const
{
    // One named by the user that exists but cannot be read is told as such, not as missing.
    if (!id.isEmpty() && isRestorePointName(id) && QFileInfo(installationFolder() + QLatin1Char('/') + id).isDir())
        return readRestorePoint(installationFolder() + QLatin1Char('/') + id);
    // Reached with an empty id, which takes the first entry and so the newest, or with an id that
    // has no folder, which ends in nullopt.
    const std::vector<RestorePoint> points = list();
    for (const RestorePoint& point : points) {
        if (id.isEmpty() || point.id == id)
            return point;
    }
    return std::nullopt;
}

RestorePoint RestorePointStore::create(const QStringList& gameFiles, const QString& season, const QStringList& items)
{
    RestorePoint point;
    m_originals.clear();
    QStringList copies;
    QString partial;
    // Runs on every way out while partial is set, also for exceptions the catch below does not
    // take. On a RuntimeError it runs after noRestorePoint() has built its message from the name.
    auto cleanup = qScopeGuard([&partial] {
        if (!partial.isEmpty())
            removeFolder(partial);
    });
    try {
        const QString folder = ensureInstallationFolder();
        point.gp2Dir = m_gp2Dir;
        point.time = QDateTime::currentDateTimeUtc();
        point.season = season;
        point.items = items;
        // Made exclusively: a folder of that name, whoever made it, is never shared.
        const QString stamp = point.time.toString(QStringLiteral("yyyyMMdd-HHmmss"));
        // Ids count seconds, so a second restore point within the same second gets -2, the next
        // -3. Both the finished name and the partial one must be free.
        for (int n = 1; partial.isEmpty(); ++n) {
            point.id = n == 1 ? stamp : stamp + QLatin1Char('-') + QString::number(n);
            if (QFileInfo::exists(folder + QLatin1Char('/') + point.id))
                continue;
            const QString candidate = folder + QLatin1Char('/') + partialName(point.id);
            // mkdir() tests and makes in one step: of two processes after the same name, one gets
            // EEXIST and tries the next number. Mode 0700 keeps other users out of the copies.
            if (::mkdir(QFile::encodeName(candidate).constData(), 0700) == 0) {
                partial = candidate;
                break;
            }
            // Only a taken name is worth another try, and not without end; other errors would come
            // back with each number.
            if (errno == EEXIST && n < 1000)
                continue;
            throw harnix::fileErrorFromErrno(errno, candidate);
        }
        qint64 needed = 0;
        for (const QString& file : gameFiles) {
            if (QFileInfo(file).isFile())
                needed += QFileInfo(file).size();
        }
        // Asked before the first copy, so a full disk is met early. Files of 3 MB together need 4
        // MB free. A volume that cannot be queried is not refused here; a failing write still ends
        // the attempt.
        const QStorageInfo volume(folder);
        if (volume.isValid() && volume.bytesAvailable() < needed + kMegabyte)
            throw harnix::RuntimeError(harnix::ErrorCode::DiskFull,
                QStringLiteral("%1 has room for %2 KB, the game files take %3 KB")
                    .arg(QDir::toNativeSeparators(folder))
                    .arg(volume.bytesAvailable() / 1024)
                    .arg(needed / 1024));

        const QString gameFolder = realFolder(m_gp2Dir);
        for (const QString& file : gameFiles) {
            RestoreFile kept;
            kept.relativePath = gameRelativePath(m_gp2Dir, file);
            if (kept.relativePath.isEmpty())
                throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess,
                    QDir::toNativeSeparators(file) + QStringLiteral(" is not inside the game folder"));
            // The same file may be passed twice, under different spellings too. A second copy
            // would fail at NewOnly below.
            const bool duplicate = std::any_of(point.files.begin(), point.files.end(),
                [&kept](const RestoreFile& other) { return other.relativePath == kept.relativePath; });
            if (duplicate)
                continue;
            kept.existed = QFileInfo(file).isFile();
            // A link (or a linked folder) is written through: where it leads is kept with the file.
            const QString written = harnix::writtenFile(file);
            // Compared with the real game folder, so a link on the way to that folder does not
            // count, only one at or below it.
            if (written != gameFolder + QLatin1Char('/') + kept.relativePath)
                kept.writtenThrough = written;
            // A file that does not exist is still listed, with existed false and no copy, so the
            // record shows that the export created it.
            if (kept.existed) {
                // Size, hash, copy and m_originals come from this one read, so they agree even if
                // the file changes meanwhile.
                const QByteArray bytes = harnix::readWholeFile(file);
                kept.size = bytes.size();
                kept.sha256 = sha256Hex(bytes);
                // Owner, group and others; the "user" flags say what this process may do, not the mode.
                kept.permissions = static_cast<int>(QFile::permissions(file) & kModeFlags);
                const QString copy = partial + QStringLiteral("/files/") + kept.relativePath;
                if (!QDir().mkpath(QFileInfo(copy).absolutePath()))
                    throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess,
                        QDir::toNativeSeparators(QFileInfo(copy).absolutePath()) + QStringLiteral(" cannot be made"));
                // A new file in a folder nobody sees yet: written plainly, its way to the disk started
                // now and waited for below, so the copies reach the disk side by side.
                QFile out(copy);
                if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                    throw harnix::fileError(out);
                harnix::writeAllOrThrow(out, bytes, copy);
                ::sync_file_range(out.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
                out.close();
                copies << copy;
                // Held in memory until the next create(), so finish() can compare without hashing.
                m_originals[kept.relativePath] = bytes;
            }
            point.files.push_back(kept);
        }
        // The folder must name where the copies are at each moment: the partial one here, the
        // final one from the rename on.
        point.folder = partial;
        harnix::writeFileAtomically(partial + QStringLiteral("/restore.json"), restorePointJson(point));
        // Every copy on the disk before the game is touched.
        for (const QString& copy : copies)
            flushToDisk(copy);
        point.folder = folder + QLatin1Char('/') + point.id;
        // The step that makes the point visible: list() skips the dotted name and finds the new
        // one. It comes after the flushes, so a listed point has its copies on the disk.
        if (!QDir().rename(partial, point.folder))
            throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess,
                QDir::toNativeSeparators(point.folder) + QStringLiteral(" cannot be made"));
        // The new name is an entry of the parent folder, which has to reach the disk itself or a
        // power cut could undo the rename.
        flushToDisk(folder);
        // Disarms the cleanup.
        partial.clear();
    } catch (const harnix::RuntimeError& error) {
        noRestorePoint(error, partial, installationFolder());
    }
    return point;
}

// Sorts each file into changed, unchanged or never there. sha256After then has three states: unset
// when not known, empty when the file is gone, otherwise the hash of what the export left.
bool RestorePointStore::finish(RestorePoint& point, const QStringList& changedLater, QString* warning)
{
    QStringList later;
    for (const QString& file : changedLater)
        later << gameRelativePath(m_gp2Dir, file);
    std::vector<RestoreFile> changed;
    QStringList unchangedCopies;
    for (RestoreFile& file : point.files) {
        // Another program has yet to write these, so a comparison now would wrongly drop them as
        // unchanged.
        if (later.contains(file.relativePath)) {
            file.sha256After.reset();
            changed.push_back(file);
            continue;
        }
        const QString target = m_gp2Dir + QLatin1Char('/') + file.relativePath;
        QByteArray now;
        try {
            now = QFileInfo(target).isFile() ? harnix::readWholeFile(target) : QByteArray();
        } catch (const harnix::RuntimeError&) {
            // Not readable now: kept as it is, with no "after".
            changed.push_back(file);
            continue;
        }
        // Compared with the bytes just kept where we have them: hashing gp2.exe twice costs more.
        const auto original = m_originals.find(file.relativePath);
        // A file missing before or now is not "same", though its bytes read as empty; otherwise a
        // deleted empty file would pass as unchanged.
        const bool same = file.existed && QFileInfo(target).isFile()
            && (original != m_originals.end() ? now == original->second : sha256Hex(now) == file.sha256);
        file.sha256After = QFileInfo(target).isFile() ? (same ? file.sha256 : sha256Hex(now)) : QByteArray();
        if (same) {
            if (file.existed)
                unchangedCopies << point.keptFile(file);
            continue;
        }
        // Missing before and after: nothing to undo, so it leaves the list.
        if (!file.existed && file.sha256After->isEmpty())
            continue;
        changed.push_back(file);
    }
    // The export left each file as it was, so the whole point goes, and the caller's copy is
    // emptied to match.
    if (changed.empty()) {
        discard(point);
        point.files.clear();
        return false;
    }
    // Works on a copy, so that a failed write leaves the caller's point with its full list, as the
    // restore.json on the disk still has it.
    RestorePoint finished = point;
    finished.files = changed;
    try {
        // The new list first: until it is on the disk, the first one lists every copy, and every
        // copy is still there.
        harnix::writeFileAtomically(point.folder + QStringLiteral("/restore.json"), restorePointJson(finished));
    } catch (const harnix::RuntimeError& error) {
        if (warning != nullptr)
            *warning
                = QStringLiteral("The game was written, but restore point %1 could not be brought up to date (%2); "
                                 "it keeps every file as it was before the export and can be put back as it is.")
                      .arg(point.id, error.description());
        return true;
    }
    // Only now are the spare copies removed, since the list on the disk no longer names them. One
    // that cannot be removed just takes up room.
    point = finished;
    for (const QString& copy : unchangedCopies)
        QFile::remove(copy);
    try {
        prune(point.id);
    } catch (const harnix::RuntimeError&) {
        // Old restore points that stay for now go with the next export.
    }
    return true;
}

void RestorePointStore::removeLeftovers()
{
    const QString folder = installationFolder();
    if (!QFileInfo(folder).isDir())
        return;
    harnix::removeStaleTempFiles(folder);
    // A younger partial folder may belong to an export still running, so age decides, by the
    // folder's last modification.
    const QDateTime limit = QDateTime::currentDateTimeUtc().addSecs(-harnix::kStaleAfterSeconds);
    // Hidden is needed because the names start with a dot; without it the filter would match
    // nothing.
    const QFileInfoList partials = QDir(folder).entryInfoList(
        { QStringLiteral(".*.partial") }, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : partials) {
        if (entry.lastModified().toUTC() < limit)
            removeFolder(entry.absoluteFilePath());
    }
}

void RestorePointStore::discard(const RestorePoint& point)
{
    // Deletes only a folder lying directly in this installation's folder, so a point with an empty
    // or foreign path cannot lead the recursive removal elsewhere.
    if (!point.folder.isEmpty() && QFileInfo(point.folder).dir() == QDir(installationFolder()))
        removeFolder(point.folder);
}

// Applies two limits in one pass from the oldest on: the count concerns this installation alone,
// the size covers the whole store. Points of other installations can therefore go for their size
// but not for their number.
void RestorePointStore::prune(const QString& keep)
{
    struct Entry {
        RestorePoint point;
        bool ours;
    };
    std::vector<Entry> all;
    const QDir root(storeRoot());
    for (const QString& installation : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir folder(root.filePath(installation));
        for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (!isRestorePointName(name))
                continue;
            try {
                all.push_back({ readRestorePoint(folder.filePath(name)), installation == m_key });
            } catch (const harnix::RuntimeError&) {
                // Not readable, so not restorable: it takes room and goes.
                if (installation == m_key && name != keep)
                    removeFolder(folder.filePath(name));
            }
        }
    }
    // Oldest first.
    std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) {
        return a.point.time != b.point.time ? a.point.time < b.point.time : a.point.id < b.point.id;
    });
    qint64 total = 0;
    int ours = 0;
    for (const Entry& entry : all) {
        total += entry.point.totalSize();
        ours += entry.ours ? 1 : 0;
    }
    const qint64 limit = m_limits.totalMegabytes * kMegabyte;
    for (const Entry& entry : all) {
        // Ids are times, so another installation may have a point of the same id; both tests are
        // needed. The kept point still counts towards both sums, so older ones make room for it.
        if (entry.point.id == keep && entry.ours)
            continue;
        // With a limit of 10 and 12 points of ours, the two oldest go and the count then stands at
        // 10.
        const bool tooMany = entry.ours && ours > m_limits.perInstallation;
        // With 200 MB allowed and points of 120, 60 and 50 MB, oldest first, the sum is 230;
        // removing the first leaves 110 and the others stay.
        if (!tooMany && total <= limit)
            continue;
        removeFolder(entry.point.folder);
        total -= entry.point.totalSize();
        ours -= entry.ours ? 1 : 0;
    }
}

std::optional<qint64> RestorePointStore::textRoom(int exeVersion) const
{
    const QJsonObject rooms = readInstallation(installationFolder()).value(QStringLiteral("textRoom")).toObject();
    const QJsonValue room = rooms.value(QString::number(exeVersion));
    // A missing entry, a value that is not a number and one of zero or below count as not yet
    // measured.
    if (!room.isDouble() || room.toInteger() <= 0)
        return std::nullopt;
    return room.toInteger();
}

void RestorePointStore::rememberTextRoom(int exeVersion, qint64 room)
{
    if (textRoom(exeVersion))
        return;
    const QString folder = ensureInstallationFolder();
    // Read, extended and written back whole, so the game's path and the rooms of other editions
    // survive. The folder is ensured first, which also makes the record when there was none.
    QJsonObject record = readInstallation(folder);
    QJsonObject rooms = record.value(QStringLiteral("textRoom")).toObject();
    rooms.insert(QString::number(exeVersion), room);
    record.insert(QStringLiteral("textRoom"), rooms);
    harnix::writeFileAtomically(folder + QLatin1Char('/') + kInstallation, QJsonDocument(record).toJson());
}

} // namespace velmora::game
