/*
 * Mounts a tmpfs of limited size over a temporary folder and detaches it at the end, so that a
 * test can run out of space. When the mount is not possible, the object keeps the reason instead.
 * One filler file takes up the free space, and removing it gives the space back.
 */
#include "support/full_file_system.h"

#include <QFile>
#include <QProcess>

#include <unistd.h>

namespace velmora::test {

namespace {

const QString kFiller = QStringLiteral("/.filler");

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // The exit code means something only after a normal exit, so a crash, a timeout or a failed
    // start gives false.
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

FullFileSystem::FullFileSystem(int kilobytes, const QString& options)
{
    if (::geteuid() != 0) {
        m_skipReason = QStringLiteral("mounting a small tmpfs needs root; the full-disk cases run in CI");
        return;
    }
    m_mounted = run(QStringLiteral("mount"),
        { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
            QStringLiteral("size=%1k").arg(kilobytes) + (options.isEmpty() ? QString() : QLatin1Char(',') + options),
            QStringLiteral("tmpfs"), m_dir.path() });
    if (!m_mounted)
        m_skipReason = QStringLiteral("mount -t tmpfs failed (no mount permission in this container?)");
}

FullFileSystem::~FullFileSystem()
{
    // Runs before m_dir is destroyed, so the mount is detached before the folder is removed; -l
    // works even while a file there is open.
    if (m_mounted)
        run(QStringLiteral("umount"), { QStringLiteral("-l"), m_dir.path() });
}

void FullFileSystem::fill()
{
    QFile filler(path() + kFiller);
    // Unbuffered, so that a write fails at the moment the space is gone.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) { }
    // The last partial block, byte by byte.
    while (filler.write("x", 1) == 1) { }
}

void FullFileSystem::drain()
{
    QFile::remove(path() + kFiller);
}

} // namespace velmora::test
