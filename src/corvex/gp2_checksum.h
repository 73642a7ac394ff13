#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora::corvex {

// The checksum GP2 keeps in the last four bytes of its data files: a byte sum and a
// rotating sum, two little-endian 16-bit words, over every byte before them.
struct Gp2Checksum {
    std::uint16_t sum = 0;
    std::uint16_t cyclic = 0;
};

inline Gp2Checksum computeGp2Checksum(const unsigned char* data, std::size_t size)
{
    // The rotating sum is one serial chain; 16-bit arithmetic lets it compile to a rotate and an add
    // per byte. The plain sum is kept apart so it does not lengthen that chain.
    std::uint16_t cyc = 0;
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
        cyc = static_cast<std::uint16_t>(static_cast<std::uint16_t>((cyc << 3) | (cyc >> 13)) + data[i]);
        sum += data[i];
    }
    return { static_cast<std::uint16_t>(sum & 0xFFFFu), cyc };
}

// Stores the checksum of a whole file image in its last four bytes; false when it is too short.
inline bool storeGp2Checksum(unsigned char* data, std::size_t size)
{
    if (size < 4)
        return false;
    const Gp2Checksum c = computeGp2Checksum(data, size - 4);
    data[size - 4] = static_cast<unsigned char>(c.sum & 0xFF);
    data[size - 3] = static_cast<unsigned char>(c.sum >> 8);
    data[size - 2] = static_cast<unsigned char>(c.cyclic & 0xFF);
    data[size - 1] = static_cast<unsigned char>(c.cyclic >> 8);
    return true;
}

} // namespace velmora::corvex
