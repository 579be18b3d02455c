// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the POSIX side of the high-score file shares: descriptors that close
// themselves, and calls repeated after a signal. Each call hands back what
// stopped it.

#include "scores/file_system.h"
#include "scores/score_error.h"

#include <cerrno>
#include <cstdint>
#include <utility>

// Repeats a call that a signal interrupted. Not for close: Linux has closed
// the descriptor already when close reports EINTR.
template <typename Call>
auto retryInterrupted(Call call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR) return result;
    }
}

// A file or folder, open once open() went through, and closed on every path
// out; close() reports a failed close where it matters.
class FileDescriptor {
public:
    explicit FileDescriptor(FileSystem& files) : files_(&files) {}
    FileDescriptor(FileDescriptor&& other) noexcept : files_(other.files_), fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        std::swap(files_, other.files_);
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~FileDescriptor();

    // Opens a closed one. Never blocks: a FIFO in the file's place must not
    // hang the game before the type check turns it away.
    DiskFault open(const char* path, int flags, unsigned mode = 0);
    bool isOpen() const { return fd_ >= 0; }
    int get() const { return fd_; }
    FileSystem& files() const { return *files_; }
    DiskFault close();

    // The status of a file that must be a regular one: a folder is EISDIR,
    // any other type code 102.
    DiskFault regularFileStatus(struct stat& status) const;
    // Writes all of `size` bytes at `offset`; less is code 101.
    DiskFault writeAt(const void* buffer, std::size_t size, std::int64_t offset) const;

private:
    FileSystem* files_;
    int fd_ = -1;
};
