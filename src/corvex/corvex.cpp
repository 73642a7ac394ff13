// libCorvex: the checksum and jam conversion functions the program opens by name.
// Standalone on purpose: it links nothing of the program's own.

#include "corvex/gp2_checksum.h"
#include "corvex/jam_cipher.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#define CORVEX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

bool readWhole(const char* path, std::vector<unsigned char>& bytes)
{
    // Only a regular file has a size to read: a folder opens for reading on Linux and reports
    // a size no vector can take.
    struct stat info { };
    if (::stat(path, &info) != 0)
        return false;
    if (!S_ISREG(info.st_mode)) {
        errno = EISDIR;
        return false;
    }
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

// The file a rename must replace: an existing link is written through to its target, so the link
// stays a link.
std::string resolvedTarget(const std::string& path)
{
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr)
        return resolved;
    return path;
}

bool writeAll(int fd, const std::vector<unsigned char>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Opens a new, unique ".<name>.velmora-XXXXXX.tmp" beside target (the program's pattern for its
// temporary files, so one a killed run left is recognised and cleared). -1 when none can be made.
int createTemporary(const std::string& target, std::string& temporary)
{
    const std::size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    static const char letters[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix(6, '0');
        for (char& c : suffix)
            c = letters[pick(random)];
        temporary = folder;
        temporary.append(".").append(name).append(".velmora-").append(suffix).append(".tmp");
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Replaces path with bytes in one step: a temporary file beside it gets every byte, the target's
// permissions, is synced to the disk and renamed over it. On failure the temporary file is
// removed, path is as it was, and errno tells why (ENOSPC for a full disk).
bool writeWhole(const std::string& path, const std::vector<unsigned char>& bytes)
{
    const std::string target = resolvedTarget(path);
    struct stat existing { };
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        errno = EISDIR;
        return false;
    }
    // A file without its owner's write bit is left alone, even where the folder would allow the rename.
    if (exists && (existing.st_mode & S_IWUSR) == 0) {
        errno = EACCES;
        return false;
    }
    std::string temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0)
        return false;
    int error = 0;
    const auto failed = [&error] {
        if (error == 0)
            error = errno != 0 ? errno : EIO;
        return false;
    };
    bool ok = true;
    if (exists) {
        ok = ::fchmod(fd, existing.st_mode & 07777) == 0 || failed();
        if (ok && (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid())) {
            // Keeping the owner is what root can do; anyone else keeps the file as theirs.
            [[maybe_unused]] const int ignored = ::fchown(fd, existing.st_uid, existing.st_gid);
        }
    }
    ok = ok && (writeAll(fd, bytes) || failed());
    ok = ok && (::fsync(fd) == 0 || failed());
    ok = (::close(fd) == 0 || failed()) && ok;
    ok = ok && (::rename(temporary.c_str(), target.c_str()) == 0 || failed());
    if (!ok) {
        ::unlink(temporary.c_str());
        errno = error;
        return false;
    }
    // The new entry of the folder reaches the disk too.
    const std::size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace

// Recomputes the GP2 checksum of the file and stores it in its last four bytes.
// Non-zero on success, 0 on failure, with errno telling why.
CORVEX_EXPORT std::int16_t CheckSum(const char* path) noexcept
try {
    if (path == nullptr)
        return 0;
    std::vector<unsigned char> bytes;
    if (!readWhole(path, bytes))
        return 0;
    if (!velmora::corvex::storeGp2Checksum(bytes.data(), bytes.size())) {
        errno = EINVAL;
        return 0;
    }
    // The whole file is replaced, never patched in place: a failed write leaves the old one whole.
    return writeWhole(path, bytes) ? 1 : 0;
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
