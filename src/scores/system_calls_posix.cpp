// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/system_calls.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// Forwards each call unchanged to the POSIX function of the same name, and holds the one table
// that callers share. Results and errno come back untouched, so a -1, a short read or an EINTR
// reaches the caller without a retry.
SystemCalls realSystemCalls() {
    // The initialisers must keep the declaration order of SystemCalls; a member left out would be
    // an empty std::function, which throws when called.
    return {
        .open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        .read = [](int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); },
        .pwrite = [](int fd, const void* buffer, size_t size, off_t offset) { return ::pwrite(fd, buffer, size, offset); },
        .ftruncate = [](int fd, off_t length) { return ::ftruncate(fd, length); },
        .fsync = [](int fd) { return ::fsync(fd); },
        .close = [](int fd) { return ::close(fd); },
        .fstat = [](int fd, struct stat* status) { return ::fstat(fd, status); },
        .lstat = [](const char* path, struct stat* status) { return ::lstat(path, status); },
        .readlink = [](const char* path, char* buffer, size_t size) { return ::readlink(path, buffer, size); },
        .fchmod = [](int fd, mode_t mode) { return ::fchmod(fd, mode); },
        .rename = [](const char* from, const char* to) { return ::rename(from, to); },
        .linkat = [](int fromFolder, const char* from, int toFolder, const char* to, int flags) {
            return ::linkat(fromFolder, from, toFolder, to, flags);
        },
        .unlink = [](const char* path) { return ::unlink(path); },
        .flock = [](int fd, int operation) { return ::flock(fd, operation); },
    };
}

SystemCalls& systemCalls() {
    // Filled on the first call, so even another file's static initialiser finds it ready.
    static SystemCalls calls = realSystemCalls();
    return calls;
}
