/*
 * Puts one file on a small volume of its own and later makes that volume refuse writes, by using
 * up its space or by remounting it read-only.
 */
#include "support/broken_volume.h"

#include "support/file_fixtures.h"

#include <QDir>
#include <QProcess>

namespace velmora::test {

BrokenVolume::BrokenVolume(const QString& fileName, const QByteArray& bytes)
    : m_volume(std::make_unique<FullFileSystem>(256))
    , m_file(m_volume->path() + QLatin1Char('/') + fileName)
{
    // Nothing is written without a mounted volume, so callers check available() before relying on
    // file().
    if (m_volume->available())
        writeFileBytes(m_file, bytes);
}

bool BrokenVolume::breakWith(VolumeFault fault)
{
    if (fault == VolumeFault::Full) {
        m_volume->fill();
        return true;
    }
    QProcess mount;
    mount.start(QStringLiteral("mount"), { QStringLiteral("-o"), QStringLiteral("remount,ro"), folder() });
    // A mount that cannot start, outlasts ten seconds, crashes or exits non-zero gives false.
    return mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
}

QStringList BrokenVolume::entries() const
{
    QStringList names = QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(QStringLiteral(".filler"));
    return names;
}

} // namespace velmora::test
