// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/score_file.h"

#include "scores/file_descriptor.h"

#include <fcntl.h>

namespace {
// The errors of a file or folder that may be read but not written.
bool isWriteRefusal(int error) { return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY; }

// The kernel's own rule for links in a folder where everyone may make files
// and only owners remove them (/tmp): one is followed only where its owner
// is the user who follows it or the folder's owner. The game follows links
// itself, where the kernel's rule would not apply, so it applies it here.
DiskFault mayFollow(FileSystem& files, const std::filesystem::path& link, const struct stat& linkStatus) {
    struct stat folder {};
    if (files.lstat(folderOf(link).c_str(), &folder) != 0) return systemFault();
    const bool openToAll = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    if (openToAll && linkStatus.st_uid != files.userId() && linkStatus.st_uid != folder.st_uid)
        return ScoreIoError::foreignLink(link);
    return {};
}
}  // namespace

bool takesNoNewFile(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EROFS:
    case EXDEV:
    case EBUSY:
    case EMLINK:
        return true;
    default:
        return false;
    }
}

DiskFault followLinks(FileSystem& files, std::filesystem::path& path) {
    constexpr int MaxLinks = 40;  // as the kernel allows
    for (int links = 0;; ++links) {
        struct stat status {};
        if (files.lstat(path.c_str(), &status) != 0) return errno == ENOENT ? DiskFault() : systemFault();
        if (!S_ISLNK(status.st_mode)) return {};
        if (links == MaxLinks) return systemFault(ELOOP);
        if (DiskFault fault = mayFollow(files, path, status)) return fault;
        std::string target;
        if (files.readlink(path.c_str(), target) != 0) return systemFault();
        path = path.parent_path() / target;  // an absolute target replaces the whole path
    }
}

DiskFault probeFile(FileSystem& files, const std::filesystem::path& path, ScoreFileAccess& access) {
    FileDescriptor file(files);
    DiskFault fault = file.open(path.c_str(), O_RDWR);
    const int error = systemError(fault);
    if (error == ENOENT) {
        access = {ScoreFileAccess::State::Missing};
        return {};
    }
    access = {ScoreFileAccess::State::ReadWrite};
    // A file that may be read but not written is still listed; the caller
    // says why nothing can be stored.
    if (isWriteRefusal(error)) {
        access = {ScoreFileAccess::State::ReadOnly, error};
        fault = file.open(path.c_str(), O_RDONLY);
    }
    struct stat status {};
    return fault ? fault : file.regularFileStatus(status);
}

DiskFault readFile(FileSystem& files, const std::filesystem::path& path, std::size_t maxBytes,
                   std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    FileDescriptor file(files);
    struct stat status {};
    if (DiskFault fault = file.open(path.c_str(), O_RDONLY)) return fault;
    if (DiskFault fault = file.regularFileStatus(status)) return fault;
    bytes.resize(maxBytes);
    std::size_t got = 0;
    while (got < maxBytes) {
        const auto n = retryInterrupted([&] { return files.read(file.get(), bytes.data() + got, maxBytes - got); });
        if (n < 0) {
            const DiskFault fault = systemFault();
            bytes.resize(got);
            return fault;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return file.close();
}
