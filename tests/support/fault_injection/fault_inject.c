// Fails one chosen system call of a process, for tests of what a failed write leaves behind.
// Loaded with LD_PRELOAD; set by the environment:
//   VELMORA_FAULT_CALL   write | fsync | rename: which kind of call is counted
//   VELMORA_FAULT_AT     the 1-based number of the counted call that fails (0: none fails)
//   VELMORA_FAULT_ERRNO  EIO (default) or ENOSPC
//   VELMORA_FAULT_UNDER  only calls on files below this folder are counted
//   VELMORA_FAULT_REPORT a file that receives, at exit, how many calls were counted and whether
//                        the chosen one failed ("count fired")
// write covers write, pwrite and writev; fsync covers fsync and fdatasync; rename covers rename,
// renameat and renameat2. Calls on pipes and terminals (the program's own output) never count.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

enum kind { KIND_NONE, KIND_WRITE, KIND_FSYNC, KIND_RENAME };

static enum kind chosen = KIND_NONE;
static long failAt = 0;
static int failErrno = EIO;
static char under[PATH_MAX];
static size_t underLength = 0;
static long counted = 0;
static int fired = 0;
static int ready = 0;

static void setUp(void)
{
    if (ready)
        return;
    ready = 1;
    const char* call = getenv("VELMORA_FAULT_CALL");
    if (call != NULL) {
        if (strcmp(call, "write") == 0)
            chosen = KIND_WRITE;
        else if (strcmp(call, "fsync") == 0)
            chosen = KIND_FSYNC;
        else if (strcmp(call, "rename") == 0)
            chosen = KIND_RENAME;
    }
    const char* at = getenv("VELMORA_FAULT_AT");
    failAt = at != NULL ? strtol(at, NULL, 10) : 0;
    const char* error = getenv("VELMORA_FAULT_ERRNO");
    if (error != NULL && strcmp(error, "ENOSPC") == 0)
        failErrno = ENOSPC;
    const char* folder = getenv("VELMORA_FAULT_UNDER");
    if (folder != NULL && realpath(folder, under) != NULL)
        underLength = strlen(under);
}

static int isUnder(const char* path)
{
    return underLength > 0 && strncmp(path, under, underLength) == 0
        && (path[underLength] == '/' || path[underLength] == '\0');
}

static int fdIsUnder(int fd)
{
    char link[64];
    char target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return 0;
    target[n] = '\0';
    return isUnder(target);
}

static int pathIsUnder(int dirFd, const char* path)
{
    char full[PATH_MAX];
    if (path[0] != '/') {
        char base[PATH_MAX];
        if (dirFd == AT_FDCWD) {
            if (getcwd(base, sizeof base) == NULL)
                return 0;
        } else {
            char link[64];
            snprintf(link, sizeof link, "/proc/self/fd/%d", dirFd);
            const ssize_t n = readlink(link, base, sizeof base - 1);
            if (n <= 0)
                return 0;
            base[n] = '\0';
        }
        // A path longer than any the system opens is no path under the folder watched.
        if (snprintf(full, sizeof full, "%s/%s", base, path) >= (int)sizeof full)
            return 0;
        path = full;
    }
    // The folder resolved, so that a path through a link is counted where it lands.
    char folder[PATH_MAX];
    char resolved[PATH_MAX];
    snprintf(folder, sizeof folder, "%s", path);
    char* slash = strrchr(folder, '/');
    if (slash == NULL)
        return 0;
    *slash = '\0';
    if (realpath(folder[0] == '\0' ? "/" : folder, resolved) == NULL)
        return isUnder(path);
    return isUnder(resolved);
}

// True when this call is the one to fail.
static int strikes(enum kind kind, int counts)
{
    setUp();
    if (kind != chosen || !counts)
        return 0;
    ++counted;
    if (counted != failAt)
        return 0;
    fired = 1;
    return 1;
}

__attribute__((destructor)) static void report(void)
{
    const char* file = getenv("VELMORA_FAULT_REPORT");
    if (file == NULL)
        return;
    const int fd = (int)syscall(SYS_openat, AT_FDCWD, file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    char text[64];
    const int n = snprintf(text, sizeof text, "%ld %d\n", counted, fired);
    syscall(SYS_write, fd, text, (size_t)n);
    syscall(SYS_close, fd);
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

ssize_t write(int fd, const void* data, size_t size)
{
    if (strikes(KIND_WRITE, fdIsUnder(fd))) {
        errno = failErrno;
        return -1;
    }
    return NEXT(write)(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset)
{
    if (strikes(KIND_WRITE, fdIsUnder(fd))) {
        errno = failErrno;
        return -1;
    }
    return NEXT(pwrite)(fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset)
{
    if (strikes(KIND_WRITE, fdIsUnder(fd))) {
        errno = failErrno;
        return -1;
    }
    return NEXT(pwrite64)(fd, data, size, offset);
}

ssize_t writev(int fd, const struct iovec* parts, int count)
{
    if (strikes(KIND_WRITE, fdIsUnder(fd))) {
        errno = failErrno;
        return -1;
    }
    return NEXT(writev)(fd, parts, count);
}

int fsync(int fd)
{
    if (strikes(KIND_FSYNC, fdIsUnder(fd))) {
        errno = failErrno;
        return -1;
    }
    return NEXT(fsync)(fd);
}

int fdatasync(int fd)
{
    if (strikes(KIND_FSYNC, fdIsUnder(fd))) {
        errno = failErrno;
        return -1;
    }
    return NEXT(fdatasync)(fd);
}

int rename(const char* from, const char* to)
{
    if (strikes(KIND_RENAME, pathIsUnder(AT_FDCWD, to))) {
        errno = failErrno;
        return -1;
    }
    return NEXT(rename)(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    if (strikes(KIND_RENAME, pathIsUnder(toDir, to))) {
        errno = failErrno;
        return -1;
    }
    return NEXT(renameat)(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags)
{
    if (strikes(KIND_RENAME, pathIsUnder(toDir, to))) {
        errno = failErrno;
        return -1;
    }
    return NEXT(renameat2)(fromDir, from, toDir, to, flags);
}
