// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/score_file.h"

#include "scores/file_descriptor.h"
#include "scores/system_calls.h"

#include <fcntl.h>
#include <unistd.h>

namespace {
// The errors of a file or folder that may be read but not written.
bool isWriteRefusal(int errorNumber) {
    return errorNumber == EACCES || errorNumber == EPERM || errorNumber == EROFS || errorNumber == ETXTBSY;
}

void checkRegularFile(const FileDescriptor& file) {
    struct stat status {};
    raiseIf(regularFileStatus(file, status));
}
}  // namespace

std::string finalTarget(std::string path) {
    constexpr int MaxLinks = 40;  // as the kernel allows
    for (int links = 0;; ++links) {
        struct stat status {};
        if (systemCalls().lstat(path.c_str(), &status) != 0) {
            if (errno == ENOENT) return path;
            throw systemFailure();
        }
        if (!S_ISLNK(status.st_mode)) return path;
        if (links == MaxLinks) throw systemFailure(ELOOP);
        std::string target(4096, '\0');
        const ssize_t length = systemCalls().readlink(path.c_str(), target.data(), target.size());
        if (length < 0) throw systemFailure();
        if (static_cast<std::size_t>(length) == target.size()) throw systemFailure(ENAMETOOLONG);
        target.resize(static_cast<std::size_t>(length));
        path = target.starts_with('/') ? target : folderOf(path) + "/" + target;
    }
}

ScoreFileAccess probeFile(const std::string& path) {
    const FileDescriptor file = openFile(path, O_RDWR);
    if (file.isOpen()) {
        checkRegularFile(file);
        return {ScoreFileAccess::State::ReadWrite};
    }
    const int writeError = errno;
    if (writeError == ENOENT) return {ScoreFileAccess::State::Missing};
    if (!isWriteRefusal(writeError)) throw systemFailure(writeError);
    const FileDescriptor readOnly = openFile(path, O_RDONLY);
    if (!readOnly.isOpen()) throw systemFailure(writeError);
    checkRegularFile(readOnly);
    return {ScoreFileAccess::State::ReadOnly, writeError};
}

bool readFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    FileDescriptor file = openFile(path, O_RDONLY);
    if (!file.isOpen()) {
        if (errno == ENOENT) return false;
        throw systemFailure();
    }
    checkRegularFile(file);
    bytes.resize(maxBytes);
    std::size_t got = 0;
    while (got < maxBytes) {
        const ssize_t n = retryInterrupted(
            [&] { return systemCalls().read(file.get(), bytes.data() + got, maxBytes - got); });
        if (n < 0) {
            const int error = errno;
            bytes.resize(got);
            throw systemFailure(error);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    raiseIf(file.close());
    return true;
}
