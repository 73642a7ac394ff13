#pragma once

#include "support/full_file_system.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace velmora::test {

// How a volume refuses a write: no byte left, or mounted read-only (which refuses even root,
// unlike a folder's permission bits).
enum class VolumeFault { Full, ReadOnly };

struct VolumeFaultCase {
    const char* name;
    VolumeFault fault;
    int error; // the error number a refused write raises
};

inline constexpr VolumeFaultCase kVolumeFaults[] = {
    { "full disk", VolumeFault::Full, 61 },
    { "read-only file system", VolumeFault::ReadOnly, 70 },
};

// A small tmpfs holding one file; break() then makes it refuse writes. available() is false where
// tmpfs cannot be mounted (not root), with skipReason().
class BrokenVolume {
public:
    BrokenVolume(const QString& fileName, const QByteArray& bytes);

    bool available() const { return m_volume->available(); }
    QString skipReason() const { return m_volume->skipReason(); }
    QString folder() const { return m_volume->path(); }
    const QString& file() const { return m_file; }
    // Applies the fault; false when it could not be applied.
    bool breakWith(VolumeFault fault);
    // Every name in the folder, hidden ones too, but the filler of a full disk.
    QStringList entries() const;

private:
    std::unique_ptr<FullFileSystem> m_volume;
    QString m_file;
};

} // namespace velmora::test
