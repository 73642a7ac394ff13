#pragma once

#include <QString>

namespace velmora::harnix {

// A folder of this running copy's own below parent ("run-<pid>-<n>"), held by a lock file beside
// it for as long as the object lives. Two copies of the program never share working files, and
// one that exits removes only its own. Folders whose lock no running copy holds any more (left by
// a killed run) are removed when the next copy starts.
class RunFolder {
public:
    explicit RunFolder(const QString& parent);
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    // "" when the folder could not be made; callers then work without one.
    const QString& path() const { return m_path; }

private:
    QString m_path;
    QString m_lockPath;
    int m_lock = -1; // the descriptor that holds the lock
};

} // namespace velmora::harnix
