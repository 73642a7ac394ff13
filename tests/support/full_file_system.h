#pragma once

#include <QString>
#include <QTemporaryDir>

namespace velmora::test {

// A small tmpfs mounted on a temporary folder, for writes that must meet a really full disk.
// Mounting needs root (CI runs as root); elsewhere available() is false and skipReason() says why.
class FullFileSystem {
public:
    // `options` are further tmpfs mount options ("nr_inodes=8": a volume that runs out of files).
    explicit FullFileSystem(int kilobytes = 64, const QString& options = {});
    ~FullFileSystem();
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;

    bool available() const { return m_mounted; }
    const QString& skipReason() const { return m_skipReason; }
    QString path() const { return m_dir.path(); }
    // Fills the file system up to its last byte.
    void fill();
    // Frees what fill() took.
    void drain();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_skipReason;
};

} // namespace velmora::test
