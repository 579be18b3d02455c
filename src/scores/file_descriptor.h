// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the POSIX side of the high-score file shares: descriptors that close
// themselves, calls repeated after a signal, and failures as values.

#include "scores/score_error.h"

#include <cerrno>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <utility>

// The outcome of a step: nothing, or the error the player is shown.
using FileFailure = std::optional<ScoreIoError>;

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

// Closes on every path out; close() reports a failed close where it matters.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    ~FileDescriptor();
    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }
    FileFailure close();

private:
    int fd_;
};

// Never blocks: a FIFO in the file's place must not hang the game before
// the type check turns it away. Not open where errno says why.
FileDescriptor openFile(const std::string& path, int flags, int mode = 0);

// The status of an open file that must be a regular one: a folder fails
// with EISDIR, any other type with code 102.
FileFailure regularFileStatus(const FileDescriptor& file, struct stat& status);

// Raises a failure, for the callers that report by exception.
inline void raiseIf(const FileFailure& failure) {
    if (failure) throw *failure;
}

// The folder part of a path ("." for a bare name) and the name in it.
std::string folderOf(const std::string& path);
std::string fileNameOf(const std::string& path);
