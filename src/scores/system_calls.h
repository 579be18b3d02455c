// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The POSIX calls the high-score file makes, gathered in one table so that
// tests can make any of them fail, or act in between, and see what is left
// on disk.

#include <functional>
#include <sys/stat.h>
#include <sys/types.h>

struct SystemCalls {
    std::function<int(const char* path, int flags, mode_t mode)> open;
    std::function<ssize_t(int fd, void* buffer, size_t size)> read;
    std::function<ssize_t(int fd, const void* buffer, size_t size, off_t offset)> pwrite;
    std::function<int(int fd, off_t length)> ftruncate;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(int fd, struct stat* status)> fstat;
    std::function<int(const char* path, struct stat* status)> lstat;
    std::function<ssize_t(const char* path, char* buffer, size_t size)> readlink;
    std::function<int(int fd, mode_t mode)> fchmod;
    std::function<int(const char* from, const char* to)> rename;
    std::function<int(int fromFolder, const char* from, int toFolder, const char* to, int flags)> linkat;
    std::function<int(const char* path)> unlink;
    std::function<int(int fd, int operation)> flock;
};

// The table in use.
SystemCalls& systemCalls();
// The real calls.
SystemCalls realSystemCalls();

// Puts back, when it goes, the table as it was when it came: a test that
// replaces calls through it leaves no fault installed for the next one.
class ScopedSystemCalls {
public:
    ScopedSystemCalls() : saved_(systemCalls()) {}
    ~ScopedSystemCalls() { systemCalls() = saved_; }
    ScopedSystemCalls(const ScopedSystemCalls&) = delete;
    ScopedSystemCalls& operator=(const ScopedSystemCalls&) = delete;
    SystemCalls* operator->() { return &systemCalls(); }

private:
    SystemCalls saved_;
};
