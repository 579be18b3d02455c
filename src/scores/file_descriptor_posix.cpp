// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/file_descriptor.h"

#include <fcntl.h>

DiskFault FileDescriptor::open(const char* path, int flags, unsigned mode) {
    // An earlier descriptor would be overwritten unclosed, so the object must be closed here.
    fd_ = retryInterrupted([&] { return files_->open(path, flags | O_NONBLOCK | O_CLOEXEC, mode); });
    if (fd_ < 0) return systemFault();
    return {};
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) files_->close(fd_);
}

DiskFault FileDescriptor::close() {
    // fd_ is cleared even if the close fails, so the destructor cannot close a number that may
    // since belong to another file.
    if (files_->close(std::exchange(fd_, -1)) != 0) return systemFault();
    return {};
}

DiskFault FileDescriptor::regularFileStatus(struct stat& status) const {
    if (files_->fstat(fd_, &status) != 0) return systemFault();
    // fstat succeeded, so errno tells nothing and the code is passed explicitly.
    if (S_ISDIR(status.st_mode)) return systemFault(EISDIR);
    if (!S_ISREG(status.st_mode)) return ScoreIoError::notRegularFile();
    return {};
}

DiskFault FileDescriptor::writeAt(const void* buffer, std::size_t size, std::int64_t offset) const {
    const auto written = retryInterrupted([&] { return files_->pwrite(fd_, buffer, size, offset); });
    if (written < 0) return systemFault();
    // No second call writes the rest: 100 of 128 bytes written is a failure.
    if (static_cast<std::size_t>(written) < size) return ScoreIoError::shortWrite();
    return {};
}
