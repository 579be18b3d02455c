// SPDX-License-Identifier: GPL-3.0-or-later
#include "score_file.h"

#include "score_error.h"
#include "system_calls.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <utility>

SystemCalls realSystemCalls() {
    return {
        .open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        .read = [](int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); },
        .pwrite = [](int fd, const void* buffer, size_t size, off_t offset) { return ::pwrite(fd, buffer, size, offset); },
        .ftruncate = [](int fd, off_t length) { return ::ftruncate(fd, length); },
        .fsync = [](int fd) { return ::fsync(fd); },
        .close = [](int fd) { return ::close(fd); },
        .fstat = [](int fd, struct stat* status) { return ::fstat(fd, status); },
        .lstat = [](const char* path, struct stat* status) { return ::lstat(path, status); },
        .readlink = [](const char* path, char* buffer, size_t size) { return ::readlink(path, buffer, size); },
        .fchmod = [](int fd, mode_t mode) { return ::fchmod(fd, mode); },
        .rename = [](const char* from, const char* to) { return ::rename(from, to); },
        .linkat = [](int fromFolder, const char* from, int toFolder, const char* to, int flags) {
            return ::linkat(fromFolder, from, toFolder, to, flags);
        },
        .unlink = [](const char* path) { return ::unlink(path); },
        .flock = [](int fd, int operation) { return ::flock(fd, operation); },
    };
}

SystemCalls& systemCalls() {
    static SystemCalls calls = realSystemCalls();
    return calls;
}

namespace {
SystemCalls& sys() { return systemCalls(); }

[[noreturn]] void raiseErrno(int errorNumber = errno) { throw ScoreIoError::fromSystem(errorNumber); }

// Repeats a call that a signal interrupted. Not for close: Linux has closed
// the descriptor already when close reports EINTR.
template <typename Call>
auto retryInterrupted(Call call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR) return result;
    }
}

// Closes on every path out; a failed close where it matters is raised by
// closeOrRaise instead.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~FileDescriptor() {
        if (fd_ >= 0) sys().close(fd_);
    }
    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }
    void closeOrRaise() {
        if (sys().close(std::exchange(fd_, -1)) != 0) raiseErrno();
    }

private:
    int fd_;
};

// Never blocks: a FIFO in the file's place must not hang the game before
// the type check turns it away.
FileDescriptor openFile(const std::string& path, int flags, mode_t mode = 0) {
    return FileDescriptor(
        retryInterrupted([&] { return sys().open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode); }));
}

struct stat regularFileStatus(const FileDescriptor& file) {
    struct stat status {};
    if (sys().fstat(file.get(), &status) != 0) raiseErrno();
    if (S_ISDIR(status.st_mode)) raiseErrno(EISDIR);
    if (!S_ISREG(status.st_mode)) throw ScoreIoError::notRegularFile();
    return status;
}

// The errors of a file or folder that may be read but not written.
bool isWriteRefusal(int errorNumber) {
    return errorNumber == EACCES || errorNumber == EPERM || errorNumber == EROFS || errorNumber == ETXTBSY;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The path of the file that `path` names in the end, symbolic links
// followed; the last path itself where it names nothing yet.
std::string finalTarget(std::string path) {
    constexpr int MaxLinks = 40;  // as the kernel allows
    for (int links = 0;; ++links) {
        struct stat status {};
        if (sys().lstat(path.c_str(), &status) != 0) {
            if (errno == ENOENT) return path;
            raiseErrno();
        }
        if (!S_ISLNK(status.st_mode)) return path;
        if (links == MaxLinks) raiseErrno(ELOOP);
        std::string target(4096, '\0');
        const ssize_t length = sys().readlink(path.c_str(), target.data(), target.size());
        if (length < 0) raiseErrno();
        if (static_cast<std::size_t>(length) == target.size()) raiseErrno(ENAMETOOLONG);
        target.resize(static_cast<std::size_t>(length));
        path = target.starts_with('/') ? target : folderOf(path) + "/" + target;
    }
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A size limit must make a write fail with EFBIG, which the error box shows,
// rather than end the game by its signal.
void ignoreFileSizeSignal() {
    static const bool ignored = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)ignored;
}

std::string temporaryName(const std::string& target) {
    static std::mt19937 random{std::random_device{}()};
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = target + ".";
    for (int i = 0; i < 6; ++i) name += Letters[random() % (sizeof Letters - 1)];
    return name;
}

void writeRecords(const FileDescriptor& file, std::span<const std::uint8_t> content, std::size_t recordSize) {
    for (std::size_t at = 0; at < content.size(); at += recordSize) {
        const ssize_t written = retryInterrupted(
            [&] { return sys().pwrite(file.get(), content.data() + at, recordSize, static_cast<off_t>(at)); });
        if (written < 0) raiseErrno();
        if (static_cast<std::size_t>(written) < recordSize) throw ScoreIoError::shortWrite();
    }
}

void syncOrRaise(const FileDescriptor& file) {
    if (sys().fsync(file.get()) != 0) raiseErrno();
}

void fillNewFile(const FileDescriptor& file, mode_t mode, std::span<const std::uint8_t> content,
                 std::size_t recordSize) {
    if (sys().fchmod(file.get(), mode) != 0) raiseErrno();
    writeRecords(file, content, recordSize);
    syncOrRaise(file);
}

// Makes the rename itself durable. Best effort: the new content is complete
// and in place already, so a failure here is no reason to report a failed save.
void syncFolder(const std::string& folder) {
    FileDescriptor directory = openFile(folder, O_RDONLY | O_DIRECTORY);
    if (directory.isOpen()) sys().fsync(directory.get());
}

// A temporary name beside the target: it goes again unless the file under
// it has been renamed over the target.
class TemporaryName {
public:
    explicit TemporaryName(std::string path = {}) : path_(std::move(path)) {}
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;
    ~TemporaryName() {
        if (!path_.empty()) sys().unlink(path_.c_str());
    }
    // Closes the finished file and renames it over the target.
    void publish(FileDescriptor& file, const std::string& target) {
        file.closeOrRaise();
        if (sys().rename(path_.c_str(), target.c_str()) != 0) raiseErrno();
        path_.clear();
    }

private:
    std::string path_;
};

// Gives an unnamed file a temporary name beside the target; nullopt where
// the system cannot (no /proc, and no right to link by descriptor).
std::optional<std::string> nameUnnamedFile(const FileDescriptor& file, const std::string& target) {
    const std::string self = "/proc/self/fd/" + std::to_string(file.get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = temporaryName(target);
        if (sys().linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return name;
        if (errno == EEXIST) continue;
        if (sys().linkat(file.get(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return name;
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

// Writes the content as a new file beside the target and renames it over
// the target. Returns false, with errno set, where the folder takes no new
// file; raises every other failure.
bool replaceByNewFile(const std::string& target, mode_t mode, std::span<const std::uint8_t> content,
                      std::size_t recordSize) {
#ifdef O_TMPFILE
    // Unnamed until it is complete, so a crash while writing leaves nothing.
    FileDescriptor unnamed = openFile(folderOf(target), O_TMPFILE | O_RDWR, mode);
    if (unnamed.isOpen()) {
        fillNewFile(unnamed, mode, content, recordSize);
        if (const auto name = nameUnnamedFile(unnamed, target)) {
            TemporaryName(*name).publish(unnamed, target);
            return true;
        }
    }
#endif
    // Where the file system has no unnamed files: a named temporary one.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = temporaryName(target);
        FileDescriptor file = openFile(candidate, O_RDWR | O_CREAT | O_EXCL, 0600);
        if (file.isOpen()) {
            TemporaryName temporary(std::move(candidate));
            fillNewFile(file, mode, content, recordSize);
            temporary.publish(file, target);
            return true;
        }
        if (errno != EEXIST) break;
    }
    if (isWriteRefusal(errno)) return false;
    raiseErrno();
}

void writeInPlace(FileDescriptor& file, std::span<const std::uint8_t> content, std::size_t recordSize) {
    writeRecords(file, content, recordSize);
    if (sys().ftruncate(file.get(), static_cast<off_t>(content.size())) != 0) raiseErrno();
    syncOrRaise(file);
    file.closeOrRaise();
}

int lockDepth = 0;
}  // namespace

ScoreFileAccess probeFile(const std::string& path) {
    const FileDescriptor file = openFile(path, O_RDWR);
    if (file.isOpen()) {
        regularFileStatus(file);
        return {ScoreFileAccess::State::ReadWrite};
    }
    const int writeError = errno;
    if (writeError == ENOENT) return {ScoreFileAccess::State::Missing};
    if (!isWriteRefusal(writeError)) raiseErrno(writeError);
    const FileDescriptor readOnly = openFile(path, O_RDONLY);
    if (!readOnly.isOpen()) raiseErrno(writeError);
    regularFileStatus(readOnly);
    return {ScoreFileAccess::State::ReadOnly, writeError};
}

bool readFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    FileDescriptor file = openFile(path, O_RDONLY);
    if (!file.isOpen()) {
        if (errno == ENOENT) return false;
        raiseErrno();
    }
    regularFileStatus(file);
    bytes.resize(maxBytes);
    std::size_t got = 0;
    try {
        while (got < maxBytes) {
            const ssize_t n = retryInterrupted([&] { return sys().read(file.get(), bytes.data() + got, maxBytes - got); });
            if (n < 0) raiseErrno();
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
    } catch (...) {
        bytes.resize(got);
        throw;
    }
    bytes.resize(got);
    file.closeOrRaise();
    return true;
}

void replaceContent(const std::string& path, std::span<const std::uint8_t> content, std::size_t recordSize) {
    ignoreFileSizeSignal();
    const std::string target = finalTarget(path);
    FileDescriptor existing = openFile(target, O_RDWR);
    if (!existing.isOpen() && errno != ENOENT) raiseErrno();
    mode_t mode = newFileMode();
    if (existing.isOpen()) {
        const struct stat status = regularFileStatus(existing);
        mode = status.st_mode & 07777;
        // A rename would split the file from its other names.
        if (status.st_nlink > 1) return writeInPlace(existing, content, recordSize);
    }
    if (replaceByNewFile(target, mode, content, recordSize)) {
        syncFolder(folderOf(target));
        return;
    }
    // The folder takes no new file; an existing writable file takes the
    // content in place.
    if (!existing.isOpen()) raiseErrno();
    writeInPlace(existing, content, recordSize);
}

ScoreFileLock::ScoreFileLock(const std::string& path) {
    if (lockDepth++ > 0) return;
    try {
        // The folder, not the file: a save renames a new file over the old
        // one, which would drop a lock held on the old one.
        FileDescriptor folder = openFile(folderOf(finalTarget(path)), O_RDONLY | O_DIRECTORY);
        if (!folder.isOpen()) return;  // nothing to lock with: go on unlocked
        using namespace std::chrono_literals;
        constexpr std::chrono::milliseconds Patience = 5s, Pause = 20ms;
        for (auto waited = 0ms;; waited += Pause) {
            if (sys().flock(folder.get(), LOCK_EX | LOCK_NB) == 0) break;
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK) return;  // a file system without locks
            if (waited >= Patience) raiseErrno(EWOULDBLOCK);
            std::this_thread::sleep_for(Pause);
        }
        folder_ = folder.release();
    } catch (...) {
        --lockDepth;
        throw;
    }
}

ScoreFileLock::~ScoreFileLock() {
    --lockDepth;
    if (folder_ < 0) return;
    sys().flock(folder_, LOCK_UN);
    sys().close(folder_);
}
