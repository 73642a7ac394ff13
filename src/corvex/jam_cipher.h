/*
 * XORs a buffer in place, one little-endian 32-bit word at a time, with a key that depends on the
 * word's position and not on the data.
 */
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora::corvex {

// The cipher of GP2's texture (.jam) files. Applying it twice restores the data.
inline void applyJamCipher(unsigned char* data, std::size_t size)
{
    std::uint32_t key = 0xB082F165u;
    std::size_t i = 0;
    for (; i + 4 <= size; i += 4) {
        std::uint32_t word = static_cast<std::uint32_t>(data[i]) | (static_cast<std::uint32_t>(data[i + 1]) << 8)
            | (static_cast<std::uint32_t>(data[i + 2]) << 16) | (static_cast<std::uint32_t>(data[i + 3]) << 24);
        word ^= key;
        // Unsigned overflow wraps modulo 2^32. The step follows the XOR, so the first word takes
        // the starting key itself.
        key *= 5u;
        data[i] = static_cast<unsigned char>(word);
        data[i + 1] = static_cast<unsigned char>(word >> 8);
        data[i + 2] = static_cast<unsigned char>(word >> 16);
        data[i + 3] = static_cast<unsigned char>(word >> 24);
    }
    if (i < size)
        data[i] ^= static_cast<unsigned char>(key & 0xFFu);
}

} // namespace velmora::corvex
