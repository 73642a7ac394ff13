#include "harnix/program_dir.h"
#include "namespaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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
    QString dir = !overridden.isEmpty() ? QDir::cleanPath(QString::fromLocal8Bit(overridden))
                                        : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/Quillon/Gp2 Velmora");
    QDir().mkpath(dir);
    return dir;
}

QStringList helperProgramFolders(const QString& programDir)
{
    return { dataDirectory() + QStringLiteral("/Gp2Utils"), programDir + QStringLiteral("/Gp2Utils") };
}

QString findHelperProgram(const QString& name, const QString& programDir)
{
    // Folders copied from DOS come in any letter case (GP2UTILS/2JAM32.EXE).
    const auto child = [](const QString& dir, const QString& wanted, QDir::Filters kind) {
        const QFileInfoList entries = QDir(dir).entryInfoList(kind | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            if (entry.fileName().compare(wanted, Qt::CaseInsensitive) == 0)
                return entry.absoluteFilePath();
        }
        return QString();
    };
    for (const QString& base : { dataDirectory(), programDir }) {
        const QString folder = child(base, QStringLiteral("Gp2Utils"), QDir::Dirs);
        QString program = folder.isEmpty() ? QString() : child(folder, name, QDir::Files);
        if (!program.isEmpty())
            return program;
    }
    return {};
}

} // namespace velmora::harnix
