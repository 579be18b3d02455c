// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/score_file.h"

#include "scores/file_descriptor.h"

#include <fcntl.h>

namespace {
// The errors of a file or folder that may be read but not written.
bool isWriteRefusal(int error) { return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY; }
}  // namespace

namespace {
// The kernel's own rule for links in a folder where everyone may make files
// and only owners remove them (/tmp): one is followed only where its owner
// is the user who follows it or the folder's owner. The game follows links
// itself, where the kernel's rule would not apply, so it applies it here.
bool mayFollow(FileSystem& files, const std::filesystem::path& link, const struct stat& linkStatus) {
    struct stat folder {};
    if (files.lstat(folderOf(link).c_str(), &folder) != 0) throw systemFailure();
    const bool openToAll = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !openToAll || linkStatus.st_uid == files.userId() || linkStatus.st_uid == folder.st_uid;
}
}  // namespace

std::filesystem::path finalTarget(FileSystem& files, std::filesystem::path path) {
    constexpr int MaxLinks = 40;  // as the kernel allows
    for (int links = 0;; ++links) {
        struct stat status {};
        if (files.lstat(path.c_str(), &status) != 0) {
            if (errno == ENOENT) return path;
            throw systemFailure();
        }
        if (!S_ISLNK(status.st_mode)) return path;
        if (links == MaxLinks) throw systemFailure(ELOOP);
        if (!mayFollow(files, path, status)) throw ScoreIoError::foreignLink(path);
        std::string target;
        if (files.readlink(path.c_str(), target) != 0) throw systemFailure();
        path = path.parent_path() / target;  // an absolute target replaces the whole path
    }
}

ScoreFileAccess probeFile(FileSystem& files, const std::filesystem::path& path) {
    int error = 0;
    if (const auto file = FileDescriptor::tryOpen(files, path.c_str(), O_RDWR, 0, error)) {
        file->regularFileStatus();
        return {ScoreFileAccess::State::ReadWrite};
    }
    if (error == ENOENT) return {ScoreFileAccess::State::Missing};
    // A file that may be read but not written is still listed; the caller
    // says why nothing can be stored.
    if (!isWriteRefusal(error)) throw systemFailure(error);
    FileDescriptor::open(files, path.c_str(), O_RDONLY).regularFileStatus();
    return {ScoreFileAccess::State::ReadOnly, error};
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
