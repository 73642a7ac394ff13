#pragma once

#include <QByteArray>
#include <QStringList>

namespace velmora::test {

// The jam list as a track file ends: the count byte, a zero byte, the names (Windows-1252) joined by
// zero bytes, the last one ending the list; countByte < 0 writes the number of names.
QByteArray jamListBytes(const QStringList& names, int countByte = -1);

// A track file of `size` bytes whose last 2500 bytes before the final five end in that list,
// followed by a zero byte and a valid GP2 checksum.
QByteArray trackFileWithJamList(const QStringList& names, int countByte = -1, qsizetype size = 4096);

} // namespace velmora::test
