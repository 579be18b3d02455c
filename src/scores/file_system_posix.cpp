// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/file_system.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

int SystemFileSystem::open(const char* path, int flags, unsigned mode) { return ::open(path, flags, static_cast<mode_t>(mode)); }

std::ptrdiff_t SystemFileSystem::read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }

std::ptrdiff_t SystemFileSystem::pwrite(int fd, const void* buffer, std::size_t size, std::int64_t offset) {
    return ::pwrite(fd, buffer, size, static_cast<off_t>(offset));
}

int SystemFileSystem::close(int fd) { return ::close(fd); }

int SystemFileSystem::rename(const char* from, const char* to) { return ::rename(from, to); }

int SystemFileSystem::flock(int fd, int operation) { return ::flock(fd, operation); }

FileSystem& systemFileSystem() {
    static SystemFileSystem files;
    return files;
}
