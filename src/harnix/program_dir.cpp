#include "harnix/program_dir.h"
#include "namespaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace velmora::harnix {

QString programDirectory()
{
    const QByteArray overridden = qgetenv("VELMORA_PROGRAM_DIR");
    if (!overridden.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(overridden));
    if (QCoreApplication::instance() != nullptr)
        return QDir::cleanPath(QCoreApplication::applicationDirPath());
    return QDir::currentPath();
}

QString dataDirectory()
{
    const QByteArray overridden = qgetenv("VELMORA_DATA_DIR");
    const QString dir = !overridden.isEmpty() ? QDir::cleanPath(QString::fromLocal8Bit(overridden))
                                              : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/Quillon/Gp2 Velmora");
    QDir().mkpath(dir);
    return dir;
}

} // namespace velmora::harnix
