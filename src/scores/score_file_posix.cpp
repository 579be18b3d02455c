// SPDX-License-Identifier: GPL-3.0-or-later
#include "score_file.h"

#include "score_error.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
[[noreturn]] void raiseErrno() { throw ScoreIoError::fromSystem(errno); }

// Closes on every path out; a failed close where it matters is raised by
// closeOrRaise instead.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    void closeOrRaise() {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) raiseErrno();
    }

private:
    int fd_;
};

// Makes the rename itself durable. Best effort: the new content is complete
// and in place already, so a failure here is no reason to report a failed save.
void syncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (directory.isOpen()) ::fsync(directory.get());
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}
}  // namespace

bool opensForReadWrite(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDWR));
    return file.isOpen();
}

std::optional<std::vector<std::uint8_t>> readForUpdate(const std::string& path, std::size_t maxBytes) {
    FileDescriptor file(::open(path.c_str(), O_RDWR));
    if (!file.isOpen()) return std::nullopt;
    std::vector<std::uint8_t> content(maxBytes);
    std::size_t got = 0;
    while (got < maxBytes) {
        const ssize_t n = ::read(file.get(), content.data() + got, maxBytes - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) raiseErrno();
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    content.resize(got);
    file.closeOrRaise();
    return content;
}

void replaceContent(const std::string& path, std::span<const std::uint8_t> content, std::size_t recordSize) {
    mode_t mode = newFileMode();
    {
        FileDescriptor existing(::open(path.c_str(), O_RDWR));
        if (!existing.isOpen() && errno != ENOENT) raiseErrno();
        struct stat status {};
        if (existing.isOpen() && ::fstat(existing.get(), &status) == 0) mode = status.st_mode & 07777;
    }

    std::string temporary = path + ".XXXXXX";
    FileDescriptor file(::mkstemp(temporary.data()));
    if (!file.isOpen()) raiseErrno();
    try {
        if (::fchmod(file.get(), mode) != 0) raiseErrno();
        for (std::size_t at = 0; at < content.size(); at += recordSize) {
            const ssize_t n = ::write(file.get(), content.data() + at, recordSize);
            if (n < 0) raiseErrno();
            if (static_cast<std::size_t>(n) < recordSize) throw ScoreIoError::shortWrite();
        }
        if (::fsync(file.get()) != 0) raiseErrno();
        file.closeOrRaise();
        if (::rename(temporary.c_str(), path.c_str()) != 0) raiseErrno();
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    syncFolderOf(path);
}
