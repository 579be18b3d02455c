// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/score_file_lock.h"

#include "scores/score_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
constexpr auto Pause = 10ms;

// 1. to 3.: what can be opened to be locked, in that order.
std::optional<FileDescriptor> lockable(FileSystem& files, const fs::path& target) {
    try {
        return FileDescriptor::open(files, folderOf(target).c_str(), O_RDONLY | O_DIRECTORY);
    } catch (const ScoreIoError&) {
    }
    try {
        // Read-only: a lock file another user made is still good to lock.
        return FileDescriptor::open(files, (target.string() + ".lock").c_str(), O_RDONLY | O_CREAT, 0666);
    } catch (const ScoreIoError&) {
    }
    try {
        return FileDescriptor::openExisting(files, target.c_str(), O_RDONLY);
    } catch (const ScoreIoError&) {
        return std::nullopt;
    }
}

// True once locked; false where the file system has no locks.
bool lockWithPatience(FileSystem& files, const FileDescriptor& file, std::chrono::milliseconds patience) {
    for (auto waited = 0ms;; waited += Pause) {
        if (retryInterrupted([&] { return files.flock(file.get(), LOCK_EX | LOCK_NB); }) == 0) return true;
        if (errno != EWOULDBLOCK) return false;
        if (waited >= patience) throw ScoreIoError::lockHeld();
        std::this_thread::sleep_for(Pause);
    }
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A lock file older than the time any save takes, by a wide margin: its copy
// was killed, or stands still in a debugger. Removed only if it is still the
// one judged stale.
bool removeIfStale(const fs::path& lockFile) {
    struct stat status {};
    if (::stat(lockFile.c_str(), &status) != 0) return errno == ENOENT;
    const auto age = std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(status.st_mtime);
    if (age < ScoreFileLock::StaleAfter) return false;
    struct stat again {};
    if (::stat(lockFile.c_str(), &again) != 0 || !sameFile(status, again)) return true;
    return ::unlink(lockFile.c_str()) == 0 || errno == ENOENT;
}
}  // namespace

ScoreFileLock ScoreFileLock::take(FileSystem& files, const std::string& path, std::chrono::milliseconds patience) {
    fs::path target = finalTarget(path);
    if (std::optional<FileDescriptor> file = lockable(files, target))
        if (lockWithPatience(files, *file, patience)) return {files, std::move(target), std::move(file)};
    if (std::optional<ScoreFileLock> exclusive = takeExclusiveFile(files, target, patience))
        return std::move(*exclusive);
    return {files, std::move(target), std::nullopt};
}

// 4.
std::optional<ScoreFileLock> ScoreFileLock::takeExclusiveFile(FileSystem& files, const fs::path& target,
                                                              std::chrono::milliseconds patience) {
    fs::path lockFile = target.string() + ".locked";
    bool staleRemoved = false;
    for (auto waited = 0ms;; waited += Pause) {
        try {
            FileDescriptor file = FileDescriptor::open(files, lockFile.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            return ScoreFileLock(files, target, std::move(file), std::move(lockFile));
        } catch (const ScoreIoError& error) {
            if (error.code() != EEXIST) return std::nullopt;  // a folder that takes no new file: no lock at all
        }
        if (waited >= patience) {
            if (staleRemoved || !removeIfStale(lockFile)) throw ScoreIoError::lockHeld();
            staleRemoved = true;
            continue;
        }
        std::this_thread::sleep_for(Pause);
    }
}

bool ScoreFileLock::ownsExclusiveFile() const {
    struct stat mine {}, named {};
    return ::fstat(locked_->get(), &mine) == 0 && ::stat(exclusiveFile_.c_str(), &named) == 0 && sameFile(mine, named);
}

void ScoreFileLock::confirm() const {
    if (!exclusiveFile_.empty() && locked_ && !ownsExclusiveFile()) throw ScoreIoError::lockHeld();
}

ScoreFileLock::~ScoreFileLock() {
    if (!locked_) return;
    if (exclusiveFile_.empty()) files_.flock(locked_->get(), LOCK_UN);
    else if (ownsExclusiveFile()) ::unlink(exclusiveFile_.c_str());
}
