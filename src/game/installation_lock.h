#pragma once

#include <QString>

#include <chrono>

namespace velmora::game {

class RestorePointStore;

// Holds one GP2 installation for an export or a restore, so that two of them never write the same
// game at once, whichever copy of the program (or velmtool) runs them. The lock is an flock on a
// file in the installation's folder of the restore-point store: the system drops it when its holder
// ends, however it ends. A process that holds it already may take it again (a failed export rolls
// back through the restore while it holds the lock).
class InstallationLock {
public:
    // Waits up to `patience` for another holder to let go, then raises RuntimeError 75 naming the
    // game folder and saying another export or restore is running. A lock file that cannot be made
    // (a full or read-only data folder) is a RuntimeError naming it with its cause.
    explicit InstallationLock(RestorePointStore& store, std::chrono::milliseconds patience = defaultPatience());
    ~InstallationLock();
    InstallationLock(const InstallationLock&) = delete;
    InstallationLock& operator=(const InstallationLock&) = delete;

    // How long a second export or restore waits: VELMORA_LOCK_WAIT_MS, or 5 seconds.
    static std::chrono::milliseconds defaultPatience();

private:
    QString m_path;
};

} // namespace velmora::game
