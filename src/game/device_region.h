#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

class QIODevice;

namespace velmora::game {

// Byte regions of an open game file. A region that does not lie wholly inside the file is
// RuntimeError 62; nothing ever grows the file.

// Throws unless [pos, pos + count) lies inside the device.
void requireRegion(const QIODevice& device, qint64 pos, qint64 count);
// Exactly `count` bytes from `pos`.
QByteArray readRegion(QIODevice& device, qint64 pos, qint64 count);
// Throws unless the device is open for writing; called before the first write of an operation.
void requireWritable(const QIODevice& device);
// Writes `bytes` at `pos`; the region must already exist.
void writeRegion(QIODevice& device, qint64 pos, QByteArrayView bytes);

quint16 readUInt16LE(const QByteArray& bytes, qsizetype at);
quint32 readUInt32LE(const QByteArray& bytes, qsizetype at);
QByteArray uint16LE(quint16 value);
QByteArray uint32LE(quint32 value);

} // namespace velmora::game
