#pragma once

#include <QByteArrayView>

namespace velmora::harnix {

// The byte at `offset` of a binary record as the value 0-255 the game's files mean: a plain char
// would read 128 and more as negative.
inline int byteAt(QByteArrayView bytes, qsizetype offset)
{
    return static_cast<unsigned char>(bytes[offset]);
}

} // namespace velmora::harnix
