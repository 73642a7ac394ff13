// libCorvex: the checksum and jam conversion functions the program opens by name.
// Standalone on purpose: it links nothing of the program's own.

#include "corvex/gp2_checksum.h"
#include "corvex/jam_cipher.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>

#define CORVEX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

bool readWhole(const char* path, std::vector<unsigned char>& bytes)
{
    // Only a regular file has a size to read: a folder opens for reading on Linux and reports
    // a size no vector can take.
    struct stat info { };
    if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr)
        return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = ok && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(size));
        ok = size == 0 || std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    std::fclose(f);
    return ok;
}

bool writeAt(const char* path, long offset, const unsigned char* data, std::size_t size)
{
    std::FILE* f = std::fopen(path, "r+b");
    if (f == nullptr)
        return false;
    bool ok = std::fseek(f, offset, SEEK_SET) == 0 && std::fwrite(data, 1, size, f) == size;
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

// Writes a new file beside the target and renames it over, so a failure leaves no half file.
bool writeWhole(const std::string& path, const std::vector<unsigned char>& bytes)
{
    const std::string temporary = path + ".corvex-tmp";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (f == nullptr)
        return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fclose(f) == 0) && ok;
    if (ok)
        ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        std::remove(temporary.c_str());
    return ok;
}

} // namespace

// Recomputes the GP2 checksum of the file and stores it in its last four bytes.
// Non-zero on success, 0 on failure.
CORVEX_EXPORT std::int16_t CheckSum(const char* path) noexcept
try {
    if (path == nullptr)
        return 0;
    std::vector<unsigned char> bytes;
    if (!readWhole(path, bytes) || bytes.size() < 4)
        return 0;
    if (!velmora::corvex::storeGp2Checksum(bytes.data(), bytes.size()))
        return 0;
    // Only the four checksum bytes change; write just those.
    const long tail = static_cast<long>(bytes.size() - 4);
    return writeAt(path, tail, bytes.data() + tail, 4) ? 1 : 0;
} catch (...) {
    // Nothing may cross the C interface; the caller reports the 0.
    return 0;
}

// Writes the jam file at path without its cipher, beside it with the extension .jad.
// Returns 1 on success, 0 on failure (callers ignore it).
CORVEX_EXPORT std::int32_t ConvertFile(const char* path) noexcept
try {
    if (path == nullptr)
        return 0;
    std::vector<unsigned char> bytes;
    if (!readWhole(path, bytes))
        return 0;
    velmora::corvex::applyJamCipher(bytes.data(), bytes.size());
    std::string target(path);
    const std::size_t slash = target.find_last_of('/');
    const std::size_t dot = target.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        target.erase(dot);
    target += ".jad";
    return writeWhole(target, bytes) ? 1 : 0;
} catch (...) {
    return 0;
}
