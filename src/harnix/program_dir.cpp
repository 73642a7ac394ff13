#include "harnix/program_dir.h"
#include "namespaces.h"

#include <QCoreApplication>
#include <QDir>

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

} // namespace velmora::harnix
