// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/file_descriptor.h"

#include "scores/system_calls.h"

#include <fcntl.h>

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) systemCalls().close(fd_);
}

FileFailure FileDescriptor::close() {
    if (systemCalls().close(std::exchange(fd_, -1)) != 0) return systemFailure();
    return std::nullopt;
}

FileDescriptor openFile(const std::string& path, int flags, int mode) {
    return FileDescriptor(retryInterrupted(
        [&] { return systemCalls().open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, static_cast<mode_t>(mode)); }));
}

FileFailure regularFileStatus(const FileDescriptor& file, struct stat& status) {
    if (systemCalls().fstat(file.get(), &status) != 0) return systemFailure();
    if (S_ISDIR(status.st_mode)) return systemFailure(EISDIR);
    if (!S_ISREG(status.st_mode)) return ScoreIoError::notRegularFile();
    return std::nullopt;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
