#include "setup/track_setup_area.h"
#include "namespaces.h"

#include "game/device_region.h"
#include "harnix/file_access.h"
#include "harnix/runtime_error.h"

#include <QFile>

namespace velmora::setup {

namespace {

void openTrack(QFile& file, QIODevice::OpenMode mode)
{
    // A missing track must never be created by a write.
    openExistingFile(file, mode);
}

void requireSetupArea(const QFile& file)
{
    if (file.size() < kMinSetupTrackSize)
        throw RuntimeError(ErrorCode::InputPastEndOfFile);
}

} // namespace

qint64 trackSetupOffset(RecordKind kind)
{
    return kind == RecordKind::Qual ? kQualSetupOffset : kRaceSetupOffset;
}

bool HasSetup(const QString& trackPath)
{
    QFile file(trackPath);
    openTrack(file, QIODevice::ReadOnly);
    if (file.size() < kMinSetupTrackSize)
        return false;
    const QByteArray head = readRegion(file, kSetupMarkerOffset, 4);
    return readUInt16LE(head, 0) == kSetupMarker && readUInt16LE(head, 2) == 1;
}

CarSetup readTrackSetup(const QString& trackPath, RecordKind kind)
{
    QFile file(trackPath);
    openTrack(file, QIODevice::ReadOnly);
    requireSetupArea(file);
    return CarSetup::fromBytes(readRegion(file, trackSetupOffset(kind), CarSetup::Size));
}

void StoreSetup(const QString& trackPath, RecordKind kind, const CarSetup& setup)
{
    const bool hadSetup = HasSetup(trackPath);
    QFile file(trackPath);
    openTrack(file, QIODevice::ReadWrite);
    requireSetupArea(file);
    // A track's first setup marks both records as present: the other kind gets the editor's
    // new-setup values, never the zeros (wings 0, gears 0) that an export would install.
    if (!hadSetup) {
        const RecordKind other = kind == RecordKind::Qual ? RecordKind::Race : RecordKind::Qual;
        writeRegion(file, trackSetupOffset(other), editorNewSetup().toBytes());
    }
    // Marker last, so an interrupted store does not leave a marked area with a half-written record.
    writeRegion(file, trackSetupOffset(kind), setup.toBytes());
    writeRegion(file, kSetupFlagOffset, uint16LE(1));
    writeRegion(file, kSetupMarkerOffset, uint16LE(kSetupMarker));
    if (!file.flush())
        throw fileError(file);
}

void RemoveSetup(const QString& trackPath)
{
    QFile file(trackPath);
    openTrack(file, QIODevice::ReadWrite);
    requireSetupArea(file);
    writeRegion(file, kSetupMarkerOffset, QByteArray(kSetupAreaSize, '\0'));
    if (!file.flush())
        throw fileError(file);
}

} // namespace velmora::setup
