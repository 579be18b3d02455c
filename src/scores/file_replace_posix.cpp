// SPDX-License-Identifier: GPL-3.0-or-later
// How a save makes new content the whole high-score file. The ways below are
// tried in this order, and each reports its failure as a value:
//   1. an unnamed file beside the old one, named only when it is complete and
//      synced, then renamed over the old one: a crash leaves nothing behind;
//   2. where the file system has no unnamed files, a named temporary file,
//      renamed the same way;
//   3. where no new file can take the old one's place (no room or no inode
//      for a second copy, a folder that refuses new files or renames, a
//      rename across devices), the old file written in place, all of it in
//      one call, since its own blocks are there already.
// A file with further hard links is always written in place: a rename would
// split it from its other names.
#include "scores/file_descriptor.h"
#include "scores/score_file.h"
#include "scores/score_file_lock.h"
#include "scores/system_calls.h"

#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string_view>
#include <unistd.h>

namespace {
// Temporary names are the file's own name, this mark and six random
// letters: distinct enough that no file a player keeps beside the scores
// (a "qufehisc.dat.backup", say) is ever taken for a leftover.
constexpr std::string_view TemporaryMark = ".tmp-";
constexpr std::size_t RandomLetters = 6;
constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string temporaryName(const std::string& target) {
    static std::mt19937 random{std::random_device{}()};
    std::string name = target + std::string(TemporaryMark);
    for (std::size_t i = 0; i < RandomLetters; ++i) name += Letters[random() % Letters.size()];
    return name;
}

bool isTemporaryName(std::string_view name, std::string_view fileName) {
    if (!name.starts_with(fileName)) return false;
    name.remove_prefix(fileName.size());
    if (!name.starts_with(TemporaryMark)) return false;
    name.remove_prefix(TemporaryMark.size());
    return name.size() == RandomLetters && name.find_first_not_of(Letters) == std::string_view::npos;
}

// A copy killed between naming its new file and the rename leaves the file
// behind. Only called under the lock, when no live copy is writing one.
void removeLeftovers(const std::string& target) {
    const std::string fileName = fileNameOf(target);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folderOf(target), error)) {
        const std::string name = entry.path().filename().string();
        struct stat status {};
        if (isTemporaryName(name, fileName) && systemCalls().lstat(entry.path().c_str(), &status) == 0 &&
            S_ISREG(status.st_mode))
            systemCalls().unlink(entry.path().c_str());
    }
}

FileFailure writeRecords(const FileDescriptor& file, std::span<const std::uint8_t> content, std::size_t recordSize) {
    for (std::size_t at = 0; at < content.size(); at += recordSize) {
        const ssize_t written = retryInterrupted(
            [&] { return systemCalls().pwrite(file.get(), content.data() + at, recordSize, static_cast<off_t>(at)); });
        if (written < 0) return systemFailure();
        if (static_cast<std::size_t>(written) < recordSize) return ScoreIoError::shortWrite();
    }
    return std::nullopt;
}

FileFailure syncFile(const FileDescriptor& file) {
    if (systemCalls().fsync(file.get()) != 0) return systemFailure();
    return std::nullopt;
}

FileFailure fillNewFile(const FileDescriptor& file, mode_t mode, std::span<const std::uint8_t> content,
                        std::size_t recordSize) {
    if (systemCalls().fchmod(file.get(), mode) != 0) return systemFailure();
    if (auto failure = writeRecords(file, content, recordSize)) return failure;
    return syncFile(file);
}

// Makes the rename itself durable. Best effort: the new content is complete
// and in place already, so a failure here is no reason to report a failed save.
void syncFolder(const std::string& folder) {
    FileDescriptor directory = openFile(folder, O_RDONLY | O_DIRECTORY);
    if (directory.isOpen()) systemCalls().fsync(directory.get());
}

// A temporary name beside the target: it goes again unless the file under
// it has been renamed over the target.
class TemporaryName {
public:
    explicit TemporaryName(std::string path) : path_(std::move(path)) {}
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;
    ~TemporaryName() {
        if (!path_.empty()) systemCalls().unlink(path_.c_str());
    }
    // Closes the finished file and renames it over the target.
    FileFailure publish(FileDescriptor& file, const std::string& target) {
        if (auto failure = file.close()) return failure;
        if (systemCalls().rename(path_.c_str(), target.c_str()) != 0) return systemFailure();
        path_.clear();
        syncFolder(folderOf(target));
        return std::nullopt;
    }

private:
    std::string path_;
};

#ifdef O_TMPFILE
// Names an unnamed file: through /proc, else by its descriptor, which needs
// the right to link any open file. False, with errno saying why, if neither.
bool linkUnnamedFile(const FileDescriptor& file, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(file.get());
    if (systemCalls().linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno == EEXIST) return false;
    return systemCalls().linkat(file.get(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}
#endif

// 1. The unnamed file.
FileFailure replaceByUnnamedFile(const std::string& target, mode_t mode, std::span<const std::uint8_t> content,
                                 std::size_t recordSize) {
#ifdef O_TMPFILE
    FileDescriptor file = openFile(folderOf(target), O_TMPFILE | O_RDWR, mode);
    if (!file.isOpen()) return systemFailure();
    if (auto failure = fillNewFile(file, mode, content, recordSize)) return failure;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = temporaryName(target);
        if (linkUnnamedFile(file, name)) return TemporaryName(std::move(name)).publish(file, target);
        if (errno != EEXIST) return systemFailure();
    }
    return systemFailure(EEXIST);
#else
    (void)target, (void)mode, (void)content, (void)recordSize;
    return systemFailure(EOPNOTSUPP);
#endif
}

// 2. The named temporary file.
FileFailure replaceByNamedFile(const std::string& target, mode_t mode, std::span<const std::uint8_t> content,
                               std::size_t recordSize) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = temporaryName(target);
        FileDescriptor file = openFile(name, O_RDWR | O_CREAT | O_EXCL, 0600);
        if (!file.isOpen()) {
            if (errno == EEXIST) continue;
            return systemFailure();
        }
        TemporaryName temporary(std::move(name));
        if (auto failure = fillNewFile(file, mode, content, recordSize)) return failure;
        return temporary.publish(file, target);
    }
    return systemFailure(EEXIST);
}

// 3. In place: one write, so that a copy that reads the file without the
// lock sees the old content or the new one.
FileFailure writeInPlace(FileDescriptor& file, std::span<const std::uint8_t> content) {
    const ssize_t written = retryInterrupted([&] { return systemCalls().pwrite(file.get(), content.data(), content.size(), 0); });
    if (written < 0) return systemFailure();
    if (static_cast<std::size_t>(written) < content.size()) return ScoreIoError::shortWrite();
    if (systemCalls().ftruncate(file.get(), static_cast<off_t>(content.size())) != 0) return systemFailure();
    if (auto failure = syncFile(file)) return failure;
    return file.close();
}

// The failures of a new file that writing the old one in place can get
// around. Not a size limit or an I/O error: there a write in place could
// leave the old file cut or garbled.
bool inPlaceMayWork(const ScoreIoError& failure) {
    if (failure.kind() != ScoreIoError::Kind::System) return false;
    switch (failure.code()) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EACCES:
    case EPERM:
    case EXDEV:
    case EBUSY:
    case EMLINK:
        return true;
    default:
        return false;
    }
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}
}  // namespace

void replaceContent(const ScoreFileLock& lock, std::span<const std::uint8_t> content, std::size_t recordSize) {
    const std::string& target = lock.target();
    if (lock.held()) removeLeftovers(target);
    FileDescriptor existing = openFile(target, O_RDWR);
    if (!existing.isOpen() && errno != ENOENT) throw systemFailure();
    mode_t mode = newFileMode();
    if (existing.isOpen()) {
        struct stat status {};
        raiseIf(regularFileStatus(existing, status));
        mode = status.st_mode & 07777;
        if (status.st_nlink > 1) return raiseIf(writeInPlace(existing, content));
    }
    FileFailure failure = replaceByUnnamedFile(target, mode, content, recordSize);
    if (failure) failure = replaceByNamedFile(target, mode, content, recordSize);
    if (failure && existing.isOpen() && inPlaceMayWork(*failure)) failure = writeInPlace(existing, content);
    raiseIf(failure);
}
