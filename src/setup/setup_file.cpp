/*
 * Converts between a car setup and the 80-byte layout that holds its 48-byte record after 32
 * leading bytes. Reading checks the length before the record is cut out, and a short file on disk
 * gets a message naming it. Writing puts a fixed header before the record, while copying from a
 * track takes the 32 bytes that precede the record there.
 */
#include "setup/setup_file.h"

#include "harnix/atomic_file.h"

#include "game/device_region.h"
#include "harnix/runtime_error.h"
#include "setup/track_setup_area.h"

#include <QDir>
#include <QFile>

namespace velmora::setup {

namespace {

// GP2's data file signature followed by the type byte of a car setup.
QByteArray setupFileHeader()
{
    // The zero fill matters: bytes 5 to 31 are not set below.
    QByteArray header(kSetupFileRecordOffset, '\0');
    header[0] = static_cast<char>(0xBE);
    header[1] = static_cast<char>(0xA1);
    header[2] = static_cast<char>(0x3D);
    header[3] = static_cast<char>(0x85);
    header[4] = static_cast<char>(0x03);
    return header;
}

void saveWholeFile(const QString& path, const QByteArray& bytes)
{
    harnix::writeFileAtomically(path, bytes);
}

} // namespace

CarSetup setupFromFileBytes(const QByteArray& bytes)
{
    if (bytes.size() < kSetupFileMinSize)
        throw harnix::RuntimeError(harnix::ErrorCode::InputPastEndOfFile);
    return CarSetup::fromBytes(QByteArrayView(bytes).sliced(kSetupFileRecordOffset, CarSetup::Size));
}

CarSetup readSetupFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw harnix::fileError(file);
    // Reads 80 bytes at most, so a longer file is accepted and its tail ignored.
    const QByteArray bytes = file.read(kSetupFileMinSize);
    if (bytes.size() < kSetupFileMinSize)
        throw harnix::RuntimeError(harnix::ErrorCode::InputPastEndOfFile,
            QStringLiteral("Input past end of file: %1 is %2 bytes long, too short to hold a car setup "
                           "(a setup file has at least %3)")
                .arg(QDir::toNativeSeparators(path))
                .arg(file.size())
                .arg(kSetupFileMinSize))
            .about(path);
    return setupFromFileBytes(bytes);
}

void writeSetupWorkFile(const QString& path, const CarSetup& setup)
{
    saveWholeFile(path, setupFileHeader() + setup.toBytes());
}

void copyTrackRecordToWorkFile(const QString& trackPath, game::RecordKind kind, const QString& workFile)
{
    QFile track(trackPath);
    if (!track.open(QIODevice::ReadOnly))
        throw harnix::fileError(track);
    requireSetupArea(trackPath, track.size());
    // For the race record at 4048 this reads 4016 to 4095, for the qualifying one at 4000 it reads
    // 3968 to 4047.
    const QByteArray bytes
        = game::readRegion(track, trackSetupOffset(kind) - kSetupFileRecordOffset, kSetupFileMinSize);
    saveWholeFile(workFile, bytes);
}

} // namespace velmora::setup
