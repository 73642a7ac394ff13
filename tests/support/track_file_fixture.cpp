/*
 * Builds synthetic track files and setups whose bytes follow from their offset or seed.
 */
#include "support/track_file_fixture.h"

#include "support/file_fixtures.h"

#include <cstddef>

namespace velmora::test {

namespace {

QByteArray word(quint16 value)
{
    // Low byte first: 12345 is 0x3039 and becomes 39 30.
    QByteArray out(2, '\0');
    out[0] = static_cast<char>(value & 0xFF);
    out[1] = static_cast<char>(value >> 8);
    return out;
}

} // namespace

QByteArray trackFileBytes(qsizetype size, const std::optional<TrackSetups>& setups)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 11 + 7) % 251 + 1);
    // The setup area overwrites the pattern, so it comes after the fill and before the checksum.
    putBytes(bytes, 3996, word(setups ? setups->marker : 0));
    putBytes(bytes, 3998, word(setups ? setups->flag : 0));
    if (setups) {
        putBytes(bytes, 4000, setups->qual.toBytes());
        putBytes(bytes, 4048, setups->race.toBytes());
    }
    return withGp2Checksum(bytes);
}

setup::CarSetup patternSetup(quint8 seed)
{
    const setup::CarSetup defaults = setup::DefaultCarSetup();
    setup::CarSetup::Bytes bytes {};
    for (int i = 0; i < setup::CarSetup::Size; ++i) {
        auto b = static_cast<quint8>(seed + 3 * i + 1);
        // Stepping past an equal byte keeps the two different; 255 wraps to 0, which still
        // differs.
        if (b == defaults.byteAt(i))
            ++b;
        bytes[static_cast<std::size_t>(i)] = b;
    }
    return setup::CarSetup(bytes);
}

} // namespace velmora::test
