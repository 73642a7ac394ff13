/*
 * Opens the file anew for each read or write and reports failures as thrown errors. Records in a
 * track are overwritten in place, while a work file is replaced whole.
 */
#include "track/track_record_file.h"
#include "namespaces.h"

#include "harnix/atomic_file.h"

#include "game/device_region.h"
#include "harnix/file_access.h"
#include "harnix/runtime_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora::track {

QByteArray readTrackRecord(const QString& track, qint64 position, qint64 count)
{
    QFile file(track);
    openExistingFile(file, QIODevice::ReadOnly);
    return readRegion(file, position, count);
}

void writeTrackRecord(const QString& track, qint64 position, QByteArrayView bytes)
{
    QFile file(track);
    // ReadWrite keeps the rest of the file and its length.
    openExistingFile(file, QIODevice::ReadWrite);
    writeRegion(file, position, bytes);
    // QFile buffers its writes, so a full disk may show only at this point. Without the flush, the
    // closing in the destructor would hide the failure.
    if (!file.flush())
        throw fileError(file);
}

void writeWorkFile(const QString& path, QByteArrayView bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw fileError(ErrorCode::PathNotFound, folder);
    writeFileAtomically(path, bytes);
}

QByteArray readWorkFile(const QString& path, qint64 size)
{
    QFile file(path);
    openExistingFile(file, QIODevice::ReadOnly);
    return readRegion(file, 0, size);
}

void deleteWorkFile(const QString& path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw fileError(ErrorCode::PermissionDenied, path);
}

} // namespace velmora::track
