/*
 * Fills a buffer from the offset pattern, then sets byte 647 and the checksum over it.
 */
#include "support/state_file_fixture.h"

#include "support/file_fixtures.h"

namespace velmora::test {

quint8 stateFilePatternByte(qsizetype offset)
{
    // The remainder is 0 to 254, so adding 1 gives 1 to 255; offset 0 gives 12.
    return static_cast<quint8>((offset * 37 + 11) % 255 + 1);
}

QByteArray stateFileBytes(qsizetype size, quint8 quickRace)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(stateFilePatternByte(i));
    if (size > 647)
        bytes[647] = static_cast<char>(quickRace);
    return withGp2Checksum(bytes);
}

} // namespace velmora::test
