// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/file_descriptor.h"

#include <fcntl.h>

namespace {
int openFlags(int flags) { return flags | O_NONBLOCK | O_CLOEXEC; }
}  // namespace

FileDescriptor FileDescriptor::open(FileSystem& files, const char* path, int flags, unsigned mode) {
    const int fd = retryInterrupted([&] { return files.open(path, openFlags(flags), mode); });
    if (fd < 0) throw systemFailure();
    return {files, fd};
}

std::optional<FileDescriptor> FileDescriptor::openExisting(FileSystem& files, const char* path, int flags) {
    const int fd = retryInterrupted([&] { return files.open(path, openFlags(flags), 0); });
    if (fd >= 0) return FileDescriptor(files, fd);
    if (errno == ENOENT) return std::nullopt;
    throw systemFailure();
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) files_.close(fd_);
}

void FileDescriptor::close() {
    if (files_.close(std::exchange(fd_, -1)) != 0) throw systemFailure();
}

struct stat FileDescriptor::regularFileStatus() const {
    struct stat status {};
    if (::fstat(fd_, &status) != 0) throw systemFailure();
    if (S_ISDIR(status.st_mode)) throw systemFailure(EISDIR);
    if (!S_ISREG(status.st_mode)) throw ScoreIoError::notRegularFile();
    return status;
}

void FileDescriptor::writeAt(const void* buffer, std::size_t size, std::int64_t offset) const {
    const auto written = retryInterrupted([&] { return files_.pwrite(fd_, buffer, size, offset); });
    if (written < 0) throw systemFailure();
    if (static_cast<std::size_t>(written) < size) throw ScoreIoError::shortWrite();
}
