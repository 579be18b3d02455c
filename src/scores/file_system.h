// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The system calls of the high-score file that can fail in ways a player
// meets (a full disk, a refused rename, a read cut off, a file system
// without locks). A store is handed one, as the windows are handed their
// error reporter: the game hands it the real calls, a test one that fails
// where the test says. Each call answers as its POSIX namesake does: -1,
// with errno saying why, on failure.

#include <cstddef>
#include <cstdint>

class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual int open(const char* path, int flags, unsigned mode) = 0;
    virtual std::ptrdiff_t read(int fd, void* buffer, std::size_t size) = 0;
    virtual std::ptrdiff_t pwrite(int fd, const void* buffer, std::size_t size, std::int64_t offset) = 0;
    virtual int close(int fd) = 0;
    virtual int rename(const char* from, const char* to) = 0;
    virtual int flock(int fd, int operation) = 0;
};

// The operating system's own calls.
class SystemFileSystem : public FileSystem {
public:
    int open(const char* path, int flags, unsigned mode) override;
    std::ptrdiff_t read(int fd, void* buffer, std::size_t size) override;
    std::ptrdiff_t pwrite(int fd, const void* buffer, std::size_t size, std::int64_t offset) override;
    int close(int fd) override;
    int rename(const char* from, const char* to) override;
    int flock(int fd, int operation) override;
};

// The one the game uses.
FileSystem& systemFileSystem();
