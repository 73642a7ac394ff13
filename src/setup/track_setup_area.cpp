/*
 * Reads, stores and clears the two car setups kept inside a track file. A marker and a flag in
 * front of the records tell whether they count as present. Changes are made on a copy of the whole
 * file in memory, which then replaces the track together with a new checksum, so the size check
 * must come before the copy is edited.
 */
#include "setup/track_setup_area.h"

#include "game/device_region.h"
#include "game/write_checksum.h"
#include "harnix/file_access.h"
#include "harnix/runtime_error.h"

#include <QDir>
#include <QFile>

namespace velmora::setup {

namespace {

void openTrack(QFile& file, QIODevice::OpenMode mode)
{
    // A missing track must never be created by a write.
    harnix::openExistingFile(file, mode);
}

bool hasSetupBytes(const QByteArray& track)
{
    // The size test comes first, so the two reads stay inside the array.
    return track.size() >= kMinSetupTrackSize && game::readUInt16LE(track, kSetupMarkerOffset) == kSetupMarker
        && game::readUInt16LE(track, kSetupFlagOffset) == 1;
}

void put(QByteArray& track, qint64 offset, const QByteArray& bytes)
{
    // Replaces as many bytes as it inserts, so the file keeps its length and later offsets stay
    // valid.
    track.replace(offset, bytes.size(), bytes);
}

} // namespace

void requireSetupArea(const QString& trackPath, qint64 size)
{
    if (size < kMinSetupTrackSize)
        throw harnix::RuntimeError(harnix::ErrorCode::InputPastEndOfFile,
            QStringLiteral("Input past end of file: %1 is %2 bytes long, too short to hold a car setup "
                           "(a track needs at least %3 bytes for one)")
                .arg(QDir::toNativeSeparators(trackPath))
                .arg(size)
                .arg(kMinSetupTrackSize))
            .about(trackPath);
}

qint64 trackSetupOffset(game::RecordKind kind)
{
    return kind == game::RecordKind::Qual ? kQualSetupOffset : kRaceSetupOffset;
}

bool HasSetup(const QString& trackPath)
{
    QFile file(trackPath);
    openTrack(file, QIODevice::ReadOnly);
    if (file.size() < kMinSetupTrackSize)
        return false;
    // Marker and flag are neighbours at 3996 and 3998, so one 4-byte read gets both, at 0 and 2.
    const QByteArray head = game::readRegion(file, kSetupMarkerOffset, 4);
    return game::readUInt16LE(head, 0) == kSetupMarker && game::readUInt16LE(head, 2) == 1;
}

CarSetup readTrackSetup(const QString& trackPath, game::RecordKind kind)
{
    QFile file(trackPath);
    openTrack(file, QIODevice::ReadOnly);
    requireSetupArea(trackPath, file.size());
    return CarSetup::fromBytes(game::readRegion(file, trackSetupOffset(kind), CarSetup::Size));
}

void StoreSetup(const QString& trackPath, game::RecordKind kind, const CarSetup& setup)
{
    StoreSetup(trackPath, QList<game::RecordKind> { kind }, setup);
}

void StoreSetup(const QString& trackPath, const QList<game::RecordKind>& kinds, const CarSetup& setup)
{
    QByteArray track = harnix::readWholeFile(trackPath);
    requireSetupArea(trackPath, track.size());
    // A track's first setup marks both records as present: a kind not stored now gets the editor's
    // new-setup values, never the zeros (wings 0, gears 0) that an export would install.
    if (!hasSetupBytes(track)) {
        // Storing only Race in a track without a setup puts new-setup values at 4000 and the given
        // record at 4048.
        for (const game::RecordKind other : { game::RecordKind::Qual, game::RecordKind::Race }) {
            if (!kinds.contains(other))
                put(track, trackSetupOffset(other), editorNewSetup().toBytes());
        }
    }
    for (const game::RecordKind kind : kinds)
        put(track, trackSetupOffset(kind), setup.toBytes());
    put(track, kSetupFlagOffset, game::uint16LE(1));
    put(track, kSetupMarkerOffset, game::uint16LE(kSetupMarker));
    game::replaceWithChecksum(trackPath, track);
}

void RemoveSetup(const QString& trackPath)
{
    QByteArray track = harnix::readWholeFile(trackPath);
    requireSetupArea(trackPath, track.size());
    // Clears 3996 to 4095, which ends exactly where the race record does (4048 + 48).
    put(track, kSetupMarkerOffset, QByteArray(kSetupAreaSize, '\0'));
    game::replaceWithChecksum(trackPath, track);
}

} // namespace velmora::setup
