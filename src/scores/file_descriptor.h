// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the POSIX side of the high-score file shares: descriptors that close
// themselves, and calls repeated after a signal. A call that fails throws
// ScoreIoError at once, with the errno it set.

#include "scores/file_system.h"
#include "scores/score_error.h"

#include <cerrno>
#include <optional>
#include <utility>

inline ScoreIoError systemFailure(int errorNumber = errno) { return ScoreIoError::fromSystem(errorNumber); }

// Repeats a call that a signal interrupted. Not for close: Linux has closed
// the descriptor already when close reports EINTR.
template <typename Call>
auto retryInterrupted(Call call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR) return result;
    }
}

// An open file or folder, closed on every path out; close() reports a
// failed close where it matters.
class FileDescriptor {
public:
    // Never blocks: a FIFO in the file's place must not hang the game before
    // the type check turns it away.
    static FileDescriptor open(FileSystem& files, const char* path, int flags, unsigned mode = 0);
    // The same, but nullopt where nothing has the name.
    static std::optional<FileDescriptor> openExisting(FileSystem& files, const char* path, int flags);
    // The same, for a caller that goes another way where the open fails:
    // nullopt, with `error` the errno it set.
    static std::optional<FileDescriptor> tryOpen(FileSystem& files, const char* path, int flags, unsigned mode,
                                                 int& error);

    FileDescriptor(FileDescriptor&& other) noexcept : files_(other.files_), fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        std::swap(files_, other.files_);
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~FileDescriptor();

    int get() const { return fd_; }
    FileSystem& files() const { return *files_; }
    void close();

    // The status of a file that must be a regular one: a folder fails with
    // EISDIR, any other type with code 102.
    struct stat regularFileStatus() const;
    // Writes all of `size` bytes at `offset`; less is code 101.
    void writeAt(const void* buffer, std::size_t size, std::int64_t offset) const;
    // The same, but a failed write is the errno it set, for a caller that
    // goes another way then; 0 when all was written.
    int tryWriteAt(const void* buffer, std::size_t size, std::int64_t offset) const;

private:
    FileDescriptor(FileSystem& files, int fd) : files_(&files), fd_(fd) {}
    FileSystem* files_;
    int fd_;
};
