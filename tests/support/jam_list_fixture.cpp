/*
 * Builds a jam list and a track file that ends in it, with filler in front to reach the requested
 * size.
 */
#include "support/jam_list_fixture.h"

#include "harnix/text_codec.h"
#include "support/file_fixtures.h"

#include <stdexcept>

namespace velmora::test {

QByteArray jamListBytes(const QStringList& names, int countByte)
{
    QByteArray out;
    // A given count is written even when it differs from the number of names, so a test can store
    // a wrong one.
    out.append(static_cast<char>(countByte < 0 ? names.size() : countByte));
    out.append('\0');
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0)
            out.append('\0');
        out.append(harnix::toWindows1252(names.at(i)));
    }
    return out;
}

QByteArray trackFileWithJamList(const QStringList& names, int countByte, qsizetype size)
{
    const QByteArray list = jamListBytes(names, countByte);
    // Two names of 5 bytes make a list of 2 + 5 + 1 + 5 = 13 bytes and a tail of 18, which leaves
    // 4078 filler bytes out of 4096.
    const qsizetype tail = list.size() + 5; // the zero byte and the checksum
    if (size < tail)
        throw std::invalid_argument("track fixture too small for its jam list");
    QByteArray bytes(size - tail, '\x11'); // track data: no zero bytes, no ".jam"
    bytes += list;
    bytes += QByteArray(5, '\0');
    return withGp2Checksum(bytes);
}

} // namespace velmora::test
