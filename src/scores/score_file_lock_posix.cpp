// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/score_file_lock.h"

#include "scores/score_file.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <string_view>
#include <thread>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto Pause = 10ms;
// Stale locks one take removes before it gives up with 103: more means
// that other copies keep leaving stale locks as fast as this one removes them.
constexpr int MostTakeOvers = 10;
constexpr std::string_view ProgramName = "quaderfeld";
// Beside the lock file: the one this copy would place, written whole before
// it has the lock's name, and one moved aside to be looked at before it goes.
// Neither is ever taken for a new file a killed copy left (".tmp-").
constexpr std::string_view CandidateMark = ".new-";
constexpr std::string_view AsideMark = ".old-";

// What a lock file says: "<process id>\n<program>\n<machine>\n<process space>\n".
std::string ownerText(FileSystem& files) {
    return std::to_string(files.processId()) + '\n' + std::string(ProgramName) + '\n' + files.hostName() + '\n' +
           files.processSpace() + '\n';
}

// Whether the lock file says it is held by a process that is gone, of this
// machine, this boot of it and this space of process ids (a container that
// shares the host name does not share its process ids). A file that says
// nothing clear (cut short, or written by a copy that does not name its
// process space) is judged by its age alone.
bool ownerIsGone(FileSystem& files, const FileDescriptor& lockFile) {
    std::string text(512, '\0');
    const auto length = files.read(lockFile.get(), text.data(), text.size());
    text.resize(static_cast<std::size_t>(std::max<std::ptrdiff_t>(length, 0)));
    std::string lines[4];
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
    const bool theseProcesses = !lines[3].empty() && lines[3] == files.processSpace();
    return wholeNumber && thisMachine && theseProcesses && !files.processExists(processId);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

std::chrono::nanoseconds timeOf(const struct stat& status) {
    return std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec);
}

// Whether the lock file, as `status` saw it, is stale; `now` is the file
// system's own time (a share's clock may be far from this machine's).
bool isStale(FileSystem& files, const fs::path& lockFile, const struct stat& status, std::chrono::nanoseconds now) {
    const auto age = now - timeOf(status);
    if (std::chrono::abs(age) > ScoreFileLock::StaleAfter) return true;  // either way: a clock may have jumped
    FileDescriptor file(files);
    struct stat opened {};
    // Only if what was opened is what was judged: another copy's new lock
    // may have come in its place meanwhile.
    return !file.open(lockFile.c_str(), O_RDONLY | O_NOFOLLOW) && files.fstat(file.get(), &opened) == 0 &&
           sameFile(opened, status) && ownerIsGone(files, file);
}

bool notPermitted(const DiskFault& fault) {
    const int error = systemError(fault);
    return error == EACCES || error == EPERM;
}

// Gives a lock that was moved aside by mistake (another copy's live one,
// come in the judged one's place meanwhile) its name back where no other
// lock has taken it; else its copy finds it gone when it confirms it, and
// saves nothing.
void putBack(FileSystem& files, const fs::path& aside, const fs::path& lockFile) {
    if (files.link(aside.c_str(), lockFile.c_str()) != 0 && errno != EEXIST) {
        // A file system without hard links: back by name, where the name is free.
        struct stat there {};
        if (files.lstat(lockFile.c_str(), &there) != 0 && errno == ENOENT &&
            files.rename(aside.c_str(), lockFile.c_str()) == 0)
            return;
    }
    files.unlink(aside.c_str());
}

// Removes the lock file if it is still `seen`. It is moved aside first and
// looked at there, since a removal by name could remove a lock another copy
// made after this one looked; one that is not `seen` is put back. ENOENT
// where it was not there (removed, or moved by another copy meanwhile).
DiskFault removeIfStill(FileSystem& files, const fs::path& lockFile, const struct stat& seen) {
    const fs::path aside = temporaryName(lockFile, AsideMark);
    if (files.rename(lockFile.c_str(), aside.c_str()) != 0) return systemFault();
    struct stat moved {};
    if (files.lstat(aside.c_str(), &moved) == 0 && sameFile(moved, seen)) {
        files.unlink(aside.c_str());
        return {};
    }
    putBack(files, aside, lockFile);
    return systemFault(ENOENT);
}

// Where another copy has moved the lock `mine` aside to look at it: its
// name there, else empty.
fs::path movedAside(FileSystem& files, const fs::path& lockFile, const struct stat& mine) {
    const fs::path folder = folderOf(lockFile);
    const std::string prefix = lockFile.filename().string() + std::string(AsideMark);
    std::vector<std::string> names;
    if (files.listFolder(folder.c_str(), names) != 0) return {};
    for (const std::string& name : names) {
        struct stat status {};
        if (name.starts_with(prefix) && files.lstat((folder / name).c_str(), &status) == 0 && sameFile(status, mine))
            return folder / name;
    }
    return {};
}

// The errors of a file system that makes no hard links (FAT, many shares).
bool makesNoLinks(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK; }

// Gives a lock file its text, readable by every user whatever the umask, so
// that another user's copy can tell once its holder is gone.
DiskFault writeLockText(const FileDescriptor& file, const std::string& text) {
    if (file.files().fchmod(file.get(), 0644) != 0) return systemFault();
    return file.writeAt(text.data(), text.size(), 0);
}

// The lock file this copy would place, written whole under a name of its
// own beside the lock, so that the lock says who holds it from the moment
// it has its name. Its time, which each wait renews, is the file system's
// clock that other locks' ages are judged by. Its own name goes with it.
class Candidate {
public:
    Candidate(FileSystem& files, const std::string& text) : files_(files), file_(files), text_(text) {}
    Candidate(const Candidate&) = delete;
    Candidate& operator=(const Candidate&) = delete;
    ~Candidate() {
        if (!name_.empty()) files_.unlink(name_.c_str());
    }

    // Makes it beside `lockFile`.
    DiskFault make(const fs::path& lockFile) {
        const DiskFault fault = makeUnderTemporaryName(lockFile, CandidateMark, name_, [&](const fs::path& name) {
            return file_.open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
        });
        // A disk too full for its text takes no lock file either.
        return fault ? fault : writeLockText(file_, text_);
    }

    const fs::path& name() const { return name_; }
    FileDescriptor& file() { return file_; }
    // Writes the text anew, and so the file's time: `now` is the file
    // system's time then.
    DiskFault now(std::chrono::nanoseconds& now) {
        if (DiskFault fault = file_.writeAt(text_.data(), text_.size(), 0)) return fault;
        struct stat status {};
        if (files_.fstat(file_.get(), &status) != 0) return systemFault();
        now = timeOf(status);
        return {};
    }
    // Its name goes.
    DiskFault remove() {
        if (files_.unlink(name_.c_str()) != 0) return systemFault();
        name_.clear();
        return {};
    }

private:
    FileSystem& files_;
    fs::path name_;
    FileDescriptor file_;
    const std::string& text_;
};
}  // namespace

DiskFault ScoreFileLock::take(std::chrono::milliseconds patience) {
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    if (DiskFault fault = followLinks(*files_, target_)) return fault;
    if (DiskFault fault = takeLockFile(giveUp)) return fault;
    return lockTheFileItself(giveUp);
}

DiskFault ScoreFileLock::takeLockFile(std::chrono::steady_clock::time_point giveUp) {
    FileSystem& files = *files_;
    const fs::path lockFile = target_.string() + ".lock";
    const std::string owner = ownerText(files);
    Candidate candidate(files, owner);
    if (DiskFault fault = candidate.make(lockFile)) return takesNoNewFile(systemError(fault)) ? DiskFault() : fault;
    for (int takeOvers = 0;;) {
        if (files.link(candidate.name().c_str(), lockFile.c_str()) == 0) {
            lockFile_ = std::move(candidate.file());
            break;
        }
        if (errno != EEXIST) {
            if (!makesNoLinks(errno)) return systemFault();
            // Without hard links the lock is made in its place and written
            // there: a copy killed between the two leaves a lock that says
            // nothing, judged by its age.
            DiskFault fault = lockFile_.open(lockFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
            if (!fault) {
                fault = writeLockText(lockFile_, owner);
                if (!fault) break;
                // A lock whose text could not be written is no lock of a copy
                // that goes on: it goes at once.
                lockFile_.close();
                files.unlink(lockFile.c_str());
                return fault;
            }
            if (systemError(fault) != EEXIST) return fault;
        }

        struct stat status {};
        if (files.lstat(lockFile.c_str(), &status) != 0) {
            if (errno != ENOENT) return systemFault();
            if (++takeOvers > MostTakeOvers) return ScoreIoError::lockHeld();
            continue;  // gone meanwhile: try again at once
        }
        if (!S_ISREG(status.st_mode)) return ScoreIoError::lockBlocked(lockFile, ScoreIoError::Obstacle::NoLockFile);
        std::chrono::nanoseconds now{};
        if (DiskFault fault = candidate.now(now)) return fault;
        if (isStale(files, lockFile, status, now)) {
            const DiskFault removal = removeIfStill(files, lockFile, status);
            if (!notPermitted(removal)) {
                if (removal && systemError(removal) != ENOENT) return removal;
                if (++takeOvers > MostTakeOvers) return ScoreIoError::lockHeld();
                continue;  // try again at once
            }
            // Look again before blaming: a live lock may have come in its place.
            struct stat again {};
            if (files.lstat(lockFile.c_str(), &again) != 0 || !sameFile(again, status)) continue;
            if (status.st_uid == files.userId()) return ScoreIoError::folderKeepsFiles(lockFile);
            return ScoreIoError::lockBlocked(lockFile, ScoreIoError::Obstacle::NotRemovable);
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            // A lock this copy left in a folder that keeps every file (its
            // own, seen as live) is named as what it is.
            if (notPermitted(candidate.remove())) return ScoreIoError::folderKeepsFiles(lockFile);
            return ScoreIoError::lockHeld();
        }
        std::this_thread::sleep_for(Pause);
    }
    path_ = lockFile;
    // Where the candidate's name cannot go, neither could the lock's when
    // this copy lets go: every later change would find it in the way.
    if (notPermitted(candidate.remove())) return ScoreIoError::folderKeepsFiles(lockFile);
    return {};
}

DiskFault ScoreFileLock::lockTheFileItself(std::chrono::steady_clock::time_point giveUp) {
    FileSystem& files = *files_;
    for (;;) {
        FileDescriptor file(files);
        if (file.open(target_.c_str(), O_RDONLY)) return {};  // nothing to lock yet, or nothing this copy may open
        while (retryInterrupted([&] { return files.flock(file.get(), LOCK_EX | LOCK_NB); }) != 0) {
            if (errno != EWOULDBLOCK) return {};  // a file system without native locks
            if (std::chrono::steady_clock::now() >= giveUp) return ScoreIoError::lockHeld();
            std::this_thread::sleep_for(Pause);
        }
        // A save of the copy that held it may have put a new file in its
        // place meanwhile: that one is locked then. Whatever stands there,
        // the wait ends with the patience.
        struct stat locked {}, named {};
        if (files.fstat(file.get(), &locked) == 0 && files.lstat(target_.c_str(), &named) == 0 &&
            locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
            fileLocked_ = std::move(file);
            return {};
        }
        if (std::chrono::steady_clock::now() >= giveUp) return ScoreIoError::lockHeld();
        std::this_thread::sleep_for(Pause);
    }
}

DiskFault ScoreFileLock::confirm() const {
    if (!lockFile_.isOpen()) return {};
    struct stat mine {}, named {};
    if (files_->fstat(lockFile_.get(), &mine) != 0 || files_->lstat(path_.c_str(), &named) != 0 ||
        !sameFile(mine, named))
        return ScoreIoError::lockHeld();
    return {};
}

ScoreFileLock::~ScoreFileLock() {
    struct stat mine {};
    if (!lockFile_.isOpen() || path_.empty() || files_->fstat(lockFile_.get(), &mine) != 0) return;
    FileSystem& files = *files_;
    // Another copy may be looking at this lock moved aside: it puts it back
    // in a moment (or removes it, where another lock took the name), and it
    // goes from there. A lock in neither place at two looks in a row was
    // taken over, and the lock's name is left alone.
    const auto giveUp = std::chrono::steady_clock::now() + StaleAfter / 30;
    for (int lookedInVain = 0; lookedInVain < 2;) {
        struct stat named {};
        if (files.lstat(path_.c_str(), &named) == 0 && sameFile(mine, named)) {
            // Removed, or it cannot be: a lock that stays goes stale, and
            // another copy takes it over.
            if (systemError(removeIfStill(files, path_, mine)) != ENOENT) return;
            lookedInVain = 0;
            continue;
        }
        const fs::path aside = movedAside(files, path_, mine);
        if (aside.empty()) {
            ++lookedInVain;
            continue;
        }
        lookedInVain = 0;
        // One that stays aside belongs to a copy that went meanwhile.
        if (std::chrono::steady_clock::now() >= giveUp) {
            files.unlink(aside.c_str());
            return;
        }
        std::this_thread::sleep_for(Pause);
    }
}
