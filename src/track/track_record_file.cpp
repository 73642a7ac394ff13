/*
 * Reads and overwrites byte ranges of a track file, and holds such a record in a separate work
 * file while it is edited. A track write is prepared on a copy in memory and reaches the disk in
 * one replacement with the new checksum; work files carry no checksum.
 */
#include "track/track_record_file.h"

#include "harnix/atomic_file.h"

#include "game/device_region.h"
#include "game/write_checksum.h"
#include "harnix/file_access.h"
#include "harnix/runtime_error.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora::track {

QByteArray readTrackRecord(const QString& track, qint64 position, qint64 count)
{
    QFile file(track);
    harnix::openExistingFile(file, QIODevice::ReadOnly);
    return game::readRegion(file, position, count);
}

void writeTrackRecord(const QString& track, qint64 position, QByteArrayView bytes)
{
    QByteArray content = harnix::readWholeFile(track);
    {
        // The region checks of a file, on the bytes in memory: the file never grows.
        QBuffer buffer(&content);
        buffer.open(QIODevice::ReadWrite);
        try {
            game::writeRegion(buffer, position, bytes);
        } catch (const harnix::RuntimeError& e) {
            // The buffer has no file name of its own, so the track is added to the error here.
            throw e.about(track);
        }
    }
    game::replaceWithChecksum(track, content);
}

void writeWorkFile(const QString& path, QByteArrayView bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw fileError(harnix::ErrorCode::PathNotFound, folder);
    harnix::writeFileAtomically(path, bytes);
}

QByteArray readWorkFile(const QString& path, qint64 size)
{
    QFile file(path);
    harnix::openExistingFile(file, QIODevice::ReadOnly);
    return game::readRegion(file, 0, size);
}

void deleteWorkFile(const QString& path)
{
    // QFile::remove fails on a missing file, hence the test for existence first.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw fileError(harnix::ErrorCode::PermissionDenied, path);
}

} // namespace velmora::track
