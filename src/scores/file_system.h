// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every system call the high-score file makes, in one place. A store is
// handed one, as the windows are handed their error reporter: the game the
// operating system's own calls, a test the same with any of them replaced
// by one that fails where the test says. Each answers as its POSIX
// namesake does: -1, with errno saying why, on failure.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

struct FileSystem {
    // The operating system's own calls.
    FileSystem();

    std::function<int(const char* path, int flags, unsigned mode)> open;
    std::function<std::ptrdiff_t(int fd, void* buffer, std::size_t size)> read;
    std::function<std::ptrdiff_t(int fd, const void* buffer, std::size_t size, std::int64_t offset)> pwrite;
    std::function<int(int fd)> close;
    std::function<int(int fd, struct stat* status)> fstat;
    std::function<int(const char* path, struct stat* status)> lstat;
    std::function<int(int fd)> fsync;
    std::function<int(int fd, unsigned owner, unsigned group)> fchown;
    std::function<int(int fd, unsigned mode)> fchmod;
    std::function<int(int fd, std::int64_t size)> ftruncate;
    std::function<int(int fd, int operation)> flock;
    std::function<int(const char* from, const char* to)> rename;
    // Gives an open file that has no name yet (see O_TMPFILE) the name `to`.
    std::function<int(int fd, const char* to)> linkUnnamed;
    std::function<int(const char* from, const char* to)> link;
    std::function<int(const char* path)> unlink;
    // The target of a symbolic link; -1 as readlink.
    std::function<int(const char* path, std::string& target)> readlink;
    // The names in a folder; -1 where it cannot be listed.
    std::function<int(const char* folder, std::vector<std::string>& names)> listFolder;
    // Whether a process of this machine with this id is running; never for
    // an id outside the range of process ids.
    std::function<bool(long processId)> processExists;
    std::function<std::string()> hostName;
    // Which boot of the machine and which space of process ids this process
    // runs in: a container or sandbox may share the host name but not its
    // process ids. Empty where it cannot be told.
    std::function<std::string()> processSpace;
    std::function<long()> processId;
    // The user the game runs as (the effective one).
    std::function<unsigned()> userId;
};

// The one the game uses.
FileSystem& systemFileSystem();
