#pragma once

#include "game/restore_point.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace velmora::harnix {
class Registry;
}

namespace velmora::game {

// How many restore points are kept: per installation, and in megabytes over all installations.
struct RestoreLimits {
    int perInstallation = 10;
    qint64 totalMegabytes = 200;

    // The "RestorePoints" and "RestoreMegabytes" values beside Gp2Path; missing or below 1: the defaults.
    static RestoreLimits fromRegistry(const harnix::Registry& registry);
};
QString restorePointsValueName();
QString restoreMegabytesValueName();

// The restore points of one GP2 installation, in the data folder's RestorePoints/<key>/, where
// <key> is made from the installation's folder (its real path, links resolved). Beside them the
// installation keeps what the program must know of the game as it was before its first write.
class RestorePointStore {
public:
    explicit RestorePointStore(QString gp2Dir, RestoreLimits limits = {}, QString root = {});

    const QString& gp2Dir() const { return m_gp2Dir; }
    // The installation's folder in the store ("" until something is kept there).
    QString installationFolder() const;

    // Newest first. A restore point that cannot be read is left out.
    std::vector<RestorePoint> list() const;
    // The one with that id, or the newest for "" ; nullopt when there is none. A restore point of
    // that id that cannot be read is a RuntimeError saying why.
    std::optional<RestorePoint> find(const QString& id) const;

    // The installation's folder in the store, made when missing (RuntimeError naming it otherwise).
    QString ensureInstallationFolder();
    // Removes what a killed export left in the installation's folder: half-made restore points and
    // our temporary files, once older than kStaleAfterSeconds. Called under the InstallationLock.
    void removeLeftovers();

    // Copies the game files (absolute paths inside gp2Dir; a missing one is kept as "did not exist")
    // into a new restore point and returns it. On any failure nothing of it is left and the
    // RuntimeError says the game was not touched.
    RestorePoint create(const QStringList& gameFiles, const QString& season, const QStringList& items);
    // Records what the export left in each file, drops the files it did not change, and removes the
    // restore point when none is left (returns false then). `changedLater` (absolute paths) are
    // changed by programs the export hands on (Export.bat): they stay, with no "after" recorded.
    // The limits are applied afterwards, never to this restore point. This bookkeeping comes after
    // the game was written, so it raises nothing: when restore.json cannot be updated, every copy
    // stays as the first restore.json lists it (still usable) and `warning` says what happened.
    bool finish(RestorePoint& point, const QStringList& changedLater = {}, QString* warning = nullptr);
    // Removes a restore point (after a rollback that put everything back).
    void discard(const RestorePoint& point);
    // Removes the oldest restore points beyond the limits, never `keep`.
    void prune(const QString& keep);

    // The room of gp2.exe's track-text block for this edition as measured before the program first
    // wrote it, nullopt when not yet known.
    std::optional<qint64> textRoom(int exeVersion) const;
    // Kept only the first time: a later measure would count the padding of our own writes as game data.
    void rememberTextRoom(int exeVersion, qint64 room);

private:
    QString storeRoot() const;

    QString m_gp2Dir;
    RestoreLimits m_limits;
    QString m_root;
    QString m_key;
    std::map<QString, QByteArray> m_originals; // the last create()'s files, for finish() to compare
};

// The relative path of a file inside the game folder, "" when it lies outside.
QString gameRelativePath(const QString& gp2Dir, const QString& file);

} // namespace velmora::game
