// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/score_file.h"

#include "scores/file_descriptor.h"

#include <fcntl.h>
#include <unistd.h>

namespace {
// The errors of a file or folder that may be read but not written.
bool isWriteRefusal(const ScoreIoError& error) {
    if (error.kind() != ScoreIoError::Kind::System) return false;
    const int code = error.code();
    return code == EACCES || code == EPERM || code == EROFS || code == ETXTBSY;
}
}  // namespace

std::filesystem::path finalTarget(std::filesystem::path path) {
    constexpr int MaxLinks = 40;  // as the kernel allows
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno == ENOENT) return path;
            throw systemFailure();
        }
        if (!S_ISLNK(status.st_mode)) return path;
        if (links == MaxLinks) throw systemFailure(ELOOP);
        std::string target(4096, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) throw systemFailure();
        if (static_cast<std::size_t>(length) == target.size()) throw systemFailure(ENAMETOOLONG);
        target.resize(static_cast<std::size_t>(length));
        path = path.parent_path() / target;  // an absolute target replaces the whole path
    }
}

ScoreFileAccess probeFile(FileSystem& files, const std::filesystem::path& path) {
    try {
        const auto file = FileDescriptor::openExisting(files, path.c_str(), O_RDWR);
        if (!file) return {ScoreFileAccess::State::Missing};
        file->regularFileStatus();
        return {ScoreFileAccess::State::ReadWrite};
    } catch (const ScoreIoError& refusal) {
        // A file that may be read but not written is still listed; the
        // caller says why nothing can be stored.
        if (!isWriteRefusal(refusal)) throw;
        FileDescriptor::open(files, path.c_str(), O_RDONLY).regularFileStatus();
        return {ScoreFileAccess::State::ReadOnly, refusal.code()};
    }
}

bool readFile(FileSystem& files, const std::filesystem::path& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    std::optional<FileDescriptor> file = FileDescriptor::openExisting(files, path.c_str(), O_RDONLY);
    if (!file) return false;
    file->regularFileStatus();
    bytes.resize(maxBytes);
    std::size_t got = 0;
    while (got < maxBytes) {
        const auto n = retryInterrupted([&] { return files.read(file->get(), bytes.data() + got, maxBytes - got); });
        if (n < 0) {
            const int error = errno;
            bytes.resize(got);
            throw systemFailure(error);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    file->close();
    return true;
}
