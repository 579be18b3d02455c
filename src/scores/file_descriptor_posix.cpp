// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/file_descriptor.h"

#include <fcntl.h>

std::optional<FileDescriptor> FileDescriptor::tryOpen(FileSystem& files, const char* path, int flags, unsigned mode,
                                                      int& error) {
    const int fd = retryInterrupted([&] { return files.open(path, flags | O_NONBLOCK | O_CLOEXEC, mode); });
    error = fd < 0 ? errno : 0;
    if (fd < 0) return std::nullopt;
    return FileDescriptor(files, fd);
}

FileDescriptor FileDescriptor::open(FileSystem& files, const char* path, int flags, unsigned mode) {
    int error = 0;
    std::optional<FileDescriptor> file = tryOpen(files, path, flags, mode, error);
    if (!file) throw systemFailure(error);
    return std::move(*file);
}

std::optional<FileDescriptor> FileDescriptor::openExisting(FileSystem& files, const char* path, int flags) {
    int error = 0;
    std::optional<FileDescriptor> file = tryOpen(files, path, flags, 0, error);
    if (!file && error != ENOENT) throw systemFailure(error);
    return file;
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) files_->close(fd_);
}

void FileDescriptor::close() {
    if (files_->close(std::exchange(fd_, -1)) != 0) throw systemFailure();
}

struct stat FileDescriptor::regularFileStatus() const {
    struct stat status {};
    if (files_->fstat(fd_, &status) != 0) throw systemFailure();
    if (S_ISDIR(status.st_mode)) throw systemFailure(EISDIR);
    if (!S_ISREG(status.st_mode)) throw ScoreIoError::notRegularFile();
    return status;
}

int FileDescriptor::tryWriteAt(const void* buffer, std::size_t size, std::int64_t offset) const {
    const auto written = retryInterrupted([&] { return files_->pwrite(fd_, buffer, size, offset); });
    if (written < 0) return errno;
    if (static_cast<std::size_t>(written) < size) throw ScoreIoError::shortWrite();
    return 0;
}

void FileDescriptor::writeAt(const void* buffer, std::size_t size, std::int64_t offset) const {
    if (const int error = tryWriteAt(buffer, size, offset)) throw systemFailure(error);
}
