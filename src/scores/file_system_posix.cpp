// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/file_system.h"

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <sys/file.h>
#include <unistd.h>

namespace {
// Gives the nameless file open at `fd` the name `to`, returning 0, or -1 with errno set. linkat
// never replaces an existing name, so a taken one fails with EEXIST.
int linkUnnamedFile(int fd, const char* to) {
#ifdef O_TMPFILE
    // Through /proc, else by the descriptor, which needs the right to link
    // any open file.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    // The entry under /proc/self/fd is itself a symbolic link. Without AT_SYMLINK_FOLLOW the call
    // would try to link that entry and not the open file.
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to, AT_SYMLINK_FOLLOW) == 0) return 0;
    // A taken name is a final answer that the second way could only repeat. Any other error, such
    // as /proc not being mounted, leads on to it.
    if (errno == EEXIST) return -1;
    return ::linkat(fd, "", AT_FDCWD, to, AT_EMPTY_PATH);
#else
    (void)fd, (void)to;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

int readLinkTarget(const char* path, std::string& target) {
    target.assign(4096, '\0');
    const ssize_t length = ::readlink(path, target.data(), target.size());
    if (length < 0) return -1;
    // readlink cuts a long target without an error, so a full buffer may hold only part of one.
    // The longest target accepted is therefore 4095 bytes.
    if (static_cast<std::size_t>(length) == target.size()) {
        errno = ENAMETOOLONG;
        return -1;
    }
    target.resize(static_cast<std::size_t>(length));
    return 0;
}

// The names come in the folder's own order, with "." and ".." among them. If the folder cannot be
// opened, `names` is left empty.
int listNames(const char* folder, std::vector<std::string>& names) {
    names.clear();
    DIR* listing = ::opendir(folder);
    if (listing == nullptr) return -1;
    while (const dirent* entry = ::readdir(listing)) names.emplace_back(entry->d_name);
    ::closedir(listing);
    return 0;
}

bool processRuns(long id) {
    // kill takes 0 and negative ids for whole groups of processes, and a number too large for
    // pid_t would be changed by the cast and ask about another process.
    if (id <= 0 || id > std::numeric_limits<pid_t>::max()) return false;
    // A process of another user answers EPERM, but is there all the same.
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
}

// Linux names each boot and each pid namespace; elsewhere nothing is told.
// Neither changes while the process runs: read once.
std::string thisProcessSpace() {
    static const std::string space = [] {
        std::ifstream bootFile("/proc/sys/kernel/random/boot_id");
        std::string boot;
        struct stat namespaceFile {};
        // Both parts are needed, so if either cannot be had the answer is an empty string, and
        // that is kept for the rest of the run too.
        if (!std::getline(bootFile, boot) || boot.empty() || ::stat("/proc/self/ns/pid", &namespaceFile) != 0)
            return std::string();
        return boot + ':' + std::to_string(namespaceFile.st_ino);
    }();
    return space;
}

std::string thisHostName() {
    // gethostname need not end a shortened name with a zero byte. The last byte is never handed to
    // it and stays zero.
    char name[256] = {};
    return ::gethostname(name, sizeof name - 1) == 0 ? name : "";
}
}  // namespace

// The lambdas fit the members' plain integer types to mode_t and off_t. The leading :: is needed
// because members such as `open` and `read` hide the system's functions of the same name.
FileSystem::FileSystem()
    : open([](const char* path, int flags, unsigned mode) { return ::open(path, flags, static_cast<mode_t>(mode)); }),
      read([](int fd, void* buffer, std::size_t size) -> std::ptrdiff_t { return ::read(fd, buffer, size); }),
      pwrite([](int fd, const void* buffer, std::size_t size, std::int64_t offset) -> std::ptrdiff_t {
          return ::pwrite(fd, buffer, size, static_cast<off_t>(offset));
      }),
      close([](int fd) { return ::close(fd); }),
      fstat([](int fd, struct stat* status) { return ::fstat(fd, status); }),
      lstat([](const char* path, struct stat* status) { return ::lstat(path, status); }),
      fsync([](int fd) { return ::fsync(fd); }),
      fchown([](int fd, unsigned owner, unsigned group) { return ::fchown(fd, owner, group); }),
      fchmod([](int fd, unsigned mode) { return ::fchmod(fd, static_cast<mode_t>(mode)); }),
      ftruncate([](int fd, std::int64_t size) { return ::ftruncate(fd, static_cast<off_t>(size)); }),
      flock([](int fd, int operation) { return ::flock(fd, operation); }),
      rename([](const char* from, const char* to) { return ::rename(from, to); }),
      linkUnnamed(linkUnnamedFile),
      link([](const char* from, const char* to) { return ::link(from, to); }),
      unlink([](const char* path) { return ::unlink(path); }),
      readlink(readLinkTarget),
      listFolder(listNames),
      processExists(processRuns),
      hostName(thisHostName),
      processSpace(thisProcessSpace),
      processId([] { return static_cast<long>(::getpid()); }),
      userId([] { return static_cast<unsigned>(::geteuid()); }) {}

FileSystem& systemFileSystem() {
    static FileSystem files;
    return files;
}
