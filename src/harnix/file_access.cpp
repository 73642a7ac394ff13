#include "harnix/file_access.h"

#include "harnix/runtime_error.h"

#include <QFile>
#include <QFileInfo>

namespace velmora::harnix {

bool isReadOnlyFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.permissions().testFlag(QFileDevice::WriteOwner);
}

bool isNormalFile(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && !info.fileName().startsWith(QLatin1Char('.'));
}

void openExistingFile(QFile& file, QIODevice::OpenMode mode)
{
    if (!QFileInfo::exists(file.fileName()))
        throw fileError(ErrorCode::FileNotFound, file.fileName());
    if ((mode & QIODevice::WriteOnly) && isReadOnlyFile(file.fileName()))
        throw fileError(ErrorCode::PermissionDenied, file.fileName());
    if (!file.open(mode | QIODevice::ExistingOnly))
        throw fileError(file);
}

QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    openExistingFile(file, QIODevice::ReadOnly);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw RuntimeError(ErrorCode::PathFileAccess);
    return bytes;
}

QByteArray readFileIfThere(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace velmora::harnix
