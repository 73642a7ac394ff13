/*
 * Reads and writes fixed byte ranges of an open device and converts little-endian integers to and
 * from byte arrays. Both directions pass through requireRegion, which checks the range against the
 * device's present size before a byte moves. When a seek or write fails, throwDeviceError reports
 * the file's own error if it has one and a general access error otherwise.
 */
#include "game/device_region.h"

#include "harnix/runtime_error.h"

#include <QFileDevice>
#include <QIODevice>

namespace velmora::game {

namespace {

[[noreturn]] void throwDeviceError(const QIODevice& device)
{
    if (const auto* file = qobject_cast<const QFileDevice*>(&device); file && file->error() != QFileDevice::NoError)
        throw harnix::fileError(*file);
    throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess);
}

} // namespace

void requireRegion(const QIODevice& device, qint64 pos, qint64 count)
{
    if (pos < 0 || count < 0)
        throw harnix::RuntimeError(harnix::ErrorCode::InvalidArgument);
    if (!device.isOpen())
        throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess);
    // Comparing count with size - pos avoids the overflow that pos + count could have, and the
    // test of pos before it keeps that difference from going negative. In a device of 10 bytes,
    // pos 8 takes a count of 2 but not 3, and pos 10 takes only 0.
    if (device.isSequential() || pos > device.size() || count > device.size() - pos)
        throw harnix::RuntimeError(harnix::ErrorCode::InputPastEndOfFile);
}

QByteArray readRegion(QIODevice& device, qint64 pos, qint64 count)
{
    requireRegion(device, pos, count);
    if (!device.isReadable() || !device.seek(pos))
        throwDeviceError(device);
    QByteArray bytes = device.read(count);
    if (bytes.size() != count)
        throw harnix::RuntimeError(harnix::ErrorCode::InputPastEndOfFile);
    return bytes;
}

void requireWritable(const QIODevice& device)
{
    if (!device.isOpen() || !device.isWritable())
        throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess);
}

void writeRegion(QIODevice& device, qint64 pos, QByteArrayView bytes)
{
    requireWritable(device);
    requireRegion(device, pos, bytes.size());
    if (!device.seek(pos) || device.write(bytes.data(), bytes.size()) != bytes.size())
        throwDeviceError(device);
}

quint16 readUInt16LE(const QByteArray& bytes, qsizetype at)
{
    // The casts to quint8 stop a byte of 0x80 or more from sign-extending where char is signed:
    // the bytes 34 92 (hex) give 0x9234.
    return static_cast<quint16>(static_cast<quint8>(bytes.at(at)) | (static_cast<quint8>(bytes.at(at + 1)) << 8));
}

quint32 readUInt32LE(const QByteArray& bytes, qsizetype at)
{
    return static_cast<quint32>(readUInt16LE(bytes, at)) | (static_cast<quint32>(readUInt16LE(bytes, at + 2)) << 16);
}

QByteArray uint16LE(quint16 value)
{
    QByteArray out(2, '\0');
    out[0] = static_cast<char>(value & 0xFF);
    out[1] = static_cast<char>(value >> 8);
    return out;
}

QByteArray uint32LE(quint32 value)
{
    return uint16LE(static_cast<quint16>(value & 0xFFFF)) + uint16LE(static_cast<quint16>(value >> 16));
}

} // namespace velmora::game
