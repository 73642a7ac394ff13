#pragma once

#include <QString>

#include <functional>

namespace velmora::harnix {

// A folder of this running copy's own below parent ("run-<pid>-<n>"), held by a lock file beside
// it for as long as the object lives. Two copies of the program never share working files, and
// one that exits removes only its own. Folders whose lock no running copy holds any more (left by
// a killed run) are removed when the next copy starts; `beforeRemoval` sees each of them first,
// while its lock is held, to take out what must outlive the run, and leaves it for a later start by
// answering false (what it had to take out could not be taken now).
class RunFolder {
public:
    using Visit = std::function<bool(const QString& folder)>;
    explicit RunFolder(const QString& parent, const Visit& beforeRemoval = {});
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    // "" when the folder could not be made; callers then work without one.
    const QString& path() const { return m_path; }
    // The folder stays when this copy ends, as a killed copy's does: the next start sees it.
    void leaveBehind() { m_leaveBehind = true; }

private:
    QString m_path;
    QString m_lockPath;
    int m_lock = -1; // the descriptor that holds the lock
    bool m_leaveBehind = false;
};

} // namespace velmora::harnix
