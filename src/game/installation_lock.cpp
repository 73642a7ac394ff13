/*
 * Takes an exclusive flock on `.lock` in the installation's folder and holds it until the last
 * InstallationLock on that path in this process is gone. A map shared by the whole process links
 * each lock path to its descriptor and a count: the constructor raises the count of a path already
 * held, otherwise polls for the flock, and the destructor lowers it and closes the descriptor at
 * zero.
 */
#include "game/installation_lock.h"

#include "game/restore_point_store.h"
#include "harnix/atomic_file.h"
#include "harnix/runtime_error.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

namespace velmora::game {

namespace {

struct Held {
    int fd = -1;
    int count = 0;
};

// The locks this process holds, by lock file: flock would refuse a second open of the same file.
std::map<QString, Held>& heldLocks()
{
    static std::map<QString, Held> locks;
    return locks;
}

std::mutex& heldMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

std::chrono::milliseconds InstallationLock::defaultPatience()
{
    bool ok = false;
    // ok is false when the variable is unset or not a number; then, as for a negative value, 5000
    // applies. 0 is accepted and means a single try.
    const int ms = qEnvironmentVariableIntValue("VELMORA_LOCK_WAIT_MS", &ok);
    return std::chrono::milliseconds(ok && ms >= 0 ? ms : 5000);
}

InstallationLock::InstallationLock(RestorePointStore& store, std::chrono::milliseconds patience)
{
    const QString folder = store.ensureInstallationFolder();
    const QString path = folder + QStringLiteral("/.lock");
    // Held to the end of the constructor, so that looking up the path, taking the flock and
    // recording it are one step for other threads.
    const std::lock_guard guard(heldMutex());
    if (auto it = heldLocks().find(path); it != heldLocks().end()) {
        ++it->second.count;
        m_path = path;
        return;
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw harnix::fileErrorFromErrno(errno, path);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Copied at once, since ::close may overwrite errno before the error is built.
        const int error = errno;
        if (error != EWOULDBLOCK && error != EINTR) {
            ::close(fd);
            throw harnix::fileErrorFromErrno(error, path);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess,
                QStringLiteral("Path/File access error: another export or restore into %1 is running; nothing was "
                               "written. Try again when it has finished.")
                    .arg(QDir::toNativeSeparators(store.gp2Dir())))
                .about(store.gp2Dir());
        }
        QThread::msleep(50);
    }
    heldLocks()[path] = { fd, 1 };
    m_path = path;
}

InstallationLock::~InstallationLock()
{
    const std::lock_guard guard(heldMutex());
    auto it = heldLocks().find(m_path);
    if (it == heldLocks().end() || --it->second.count > 0)
        return;
    // The file stays: removing it could let a waiting holder lock a file that is no longer the lock.
    ::close(it->second.fd);
    heldLocks().erase(it);
}

} // namespace velmora::game
