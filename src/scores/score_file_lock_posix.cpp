// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/score_file_lock.h"

#include "scores/score_file.h"

#include <algorithm>
#include <charconv>
#include <fcntl.h>
#include <sys/file.h>
#include <string_view>
#include <thread>

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using std::chrono::system_clock;

constexpr auto Pause = 10ms;
// Stale locks one take removes before it gives up with 103: more means
// that other copies keep leaving stale locks as fast as this one removes them.
constexpr int MostTakeOvers = 10;
constexpr std::string_view ProgramName = "quaderfeld";

// What a lock file says: "<process id>\n<program>\n<machine>\n".
std::string ownerText(FileSystem& files) {
    return std::to_string(files.processId()) + '\n' + std::string(ProgramName) + '\n' + files.hostName() + '\n';
}

// Whether the lock file says it is held by a process of this machine that is
// gone. A file that says nothing clear (cut short by a full disk, say) is
// judged by its age alone.
bool ownerIsGone(FileSystem& files, const FileDescriptor& lockFile) {
    std::string text(256, '\0');
    const auto length = files.read(lockFile.get(), text.data(), text.size());
    text.resize(static_cast<std::size_t>(std::max<std::ptrdiff_t>(length, 0)));
    std::string lines[3];
    std::size_t at = 0;
    for (std::string& line : lines) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) return false;
        line = text.substr(at, end - at);
        at = end + 1;
    }
    long processId = 0;
    const auto [end, error] = std::from_chars(lines[0].data(), lines[0].data() + lines[0].size(), processId);
    const bool wholeNumber = error == std::errc() && end == lines[0].data() + lines[0].size() && processId > 0;
    const bool thisMachine = !lines[2].empty() && lines[2] == files.hostName();
    return wholeNumber && thisMachine && !files.processExists(processId);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

bool tooOld(const struct stat& status) {
    const auto time = system_clock::time_point(std::chrono::duration_cast<system_clock::duration>(
        std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
    const auto now = system_clock::now();
    // Either way: the clock of a network share may run ahead of this one.
    return (now > time ? now - time : time - now) > ScoreFileLock::StaleAfter;
}

// Whether the lock file, as `status` saw it, is stale.
bool isStale(FileSystem& files, const fs::path& lockFile, const struct stat& status) {
    if (tooOld(status)) return true;
    int error = 0;
    const std::optional<FileDescriptor> file =
        FileDescriptor::tryOpen(files, lockFile.c_str(), O_RDONLY | O_NOFOLLOW, 0, error);
    struct stat opened {};
    // Only if what was opened is what was judged: another copy's new lock
    // may have come in its place meanwhile.
    return file && files.fstat(file->get(), &opened) == 0 && sameFile(opened, status) && ownerIsGone(files, *file);
}

// Removes the lock file if it is still `seen`. It is moved aside first and
// looked at there, since a removal by name could remove a lock another copy
// made after this one looked; one that is not `seen` is put back. Where it
// cannot be put back (a third copy's lock took its place, or the file
// system has no links), its copy finds its lock gone when it confirms it,
// and saves nothing. False where this copy may not move the file.
bool removeIfStill(FileSystem& files, const fs::path& lockFile, const fs::path& target, const struct stat& seen) {
    const fs::path aside = temporaryName(target);
    if (files.rename(lockFile.c_str(), aside.c_str()) != 0) {
        if (errno == ENOENT) return true;  // removed by another copy meanwhile
        if (errno == EACCES || errno == EPERM) return false;
        throw systemFailure();
    }
    struct stat moved {};
    if (files.lstat(aside.c_str(), &moved) != 0 || !sameFile(moved, seen)) files.link(aside.c_str(), lockFile.c_str());
    files.unlink(aside.c_str());
    return true;
}

// The errors of a folder that takes no new file at all.
bool takesNoNewFile(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return true;
    default:
        return false;
    }
}
}  // namespace

ScoreFileLock ScoreFileLock::take(FileSystem& files, const std::string& path, std::chrono::milliseconds patience) {
    ScoreFileLock lock(files, finalTarget(files, path));
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    lock.takeLockFile(giveUp);
    lock.lockTheFileItself(giveUp);
    return lock;
}

void ScoreFileLock::takeLockFile(std::chrono::steady_clock::time_point giveUp) {
    FileSystem& files = *files_;
    const fs::path lockFile = target_.string() + ".lock";
    for (int takeOvers = 0;;) {
        int error = 0;
        lockFile_ = FileDescriptor::tryOpen(files, lockFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644, error);
        if (lockFile_) {
            path_ = lockFile;
            // Readable by every user whatever the umask, so that another
            // user's copy can tell once this one is gone. A lock file
            // that says nothing is still a lock, judged by its age.
            const std::string owner = ownerText(files);
            files.fchmod(lockFile_->get(), 0644);
            files.pwrite(lockFile_->get(), owner.data(), owner.size(), 0);
            return;
        }
        if (takesNoNewFile(error)) return;
        if (error != EEXIST) throw systemFailure(error);

        struct stat status {};
        if (files.lstat(lockFile.c_str(), &status) != 0) {
            if (errno != ENOENT) throw systemFailure();
        } else if (!S_ISREG(status.st_mode)) {
            throw ScoreIoError::lockBlocked(lockFile, ScoreIoError::Obstacle::NoLockFile);
        } else if (!isStale(files, lockFile, status)) {
            if (std::chrono::steady_clock::now() >= giveUp) throw ScoreIoError::lockHeld();
            std::this_thread::sleep_for(Pause);
            continue;
        } else if (!removeIfStill(files, lockFile, target_, status)) {
            throw ScoreIoError::lockBlocked(lockFile, ScoreIoError::Obstacle::NotRemovable);
        }
        // Gone meanwhile, or removed as stale: try again at once.
        if (++takeOvers > MostTakeOvers) throw ScoreIoError::lockHeld();
    }
}

void ScoreFileLock::lockTheFileItself(std::chrono::steady_clock::time_point giveUp) {
    FileSystem& files = *files_;
    for (;;) {
        int error = 0;
        std::optional<FileDescriptor> file = FileDescriptor::tryOpen(files, target_.c_str(), O_RDONLY, 0, error);
        if (!file) return;  // nothing to lock yet, or nothing this copy may open
        while (retryInterrupted([&] { return files.flock(file->get(), LOCK_EX | LOCK_NB); }) != 0) {
            if (errno != EWOULDBLOCK) return;  // a file system without native locks
            if (std::chrono::steady_clock::now() >= giveUp) throw ScoreIoError::lockHeld();
            std::this_thread::sleep_for(Pause);
        }
        // A save of the copy that held it may have put a new file in its
        // place meanwhile: that one is locked then.
        struct stat locked {}, named {};
        if (files.fstat(file->get(), &locked) == 0 && files.lstat(target_.c_str(), &named) == 0 &&
            locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
            fileLocked_ = std::move(file);
            return;
        }
    }
}

void ScoreFileLock::confirm() const {
    if (!lockFile_) return;
    struct stat mine {}, named {};
    if (files_->fstat(lockFile_->get(), &mine) != 0 || files_->lstat(path_.c_str(), &named) != 0 ||
        !sameFile(mine, named))
        throw ScoreIoError::lockHeld();
}

ScoreFileLock::~ScoreFileLock() {
    if (!lockFile_) return;
    struct stat mine {};
    try {
        // A copy whose lock was taken over leaves the new holder's alone.
        if (files_->fstat(lockFile_->get(), &mine) == 0) removeIfStill(*files_, path_, target_, mine);
    } catch (const ScoreIoError&) {
        // A lock that cannot be removed goes stale, and another copy takes it over.
    }
}
