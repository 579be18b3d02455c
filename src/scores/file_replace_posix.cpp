// SPDX-License-Identifier: GPL-3.0-or-later
// How a save makes new content the whole high-score file. A new file is
// written beside the old one and renamed over it once complete and synced:
// an unnamed one (O_TMPFILE), named only then, so that a crash leaves nothing
// behind, or where the file system has no unnamed files, one under a
// temporary name. Where no new file can take the old one's place (no room
// or no inode for a second copy, a folder that refuses new files or
// renames, a rename across devices), the old file is written in place, all
// of it in one call, since its own blocks are there already.
// A file with further hard links is always written in place: a rename would
// split it from its other names. A new file takes the old one's owner, group
// and mode; where this copy may not give it them (a player storing into
// another user's file), the old file is written in place instead.
#include "scores/file_descriptor.h"
#include "scores/score_file.h"
#include "scores/score_file_lock.h"

#include <fcntl.h>
#include <optional>
#include <random>
#include <string_view>

namespace {
namespace fs = std::filesystem;

// A new file's temporary name is the file's own name, this mark and six
// random letters: distinct enough that no file a player keeps beside the
// scores (a "qufehisc.dat.backup", say), nor one of the lock's, is ever
// taken for a leftover.
constexpr std::string_view TemporaryMark = ".tmp-";
constexpr std::size_t RandomLetters = 6;
constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// Tries at a free temporary name before giving up with EEXIST.
constexpr int NameAttempts = 100;

bool isTemporaryName(std::string_view name, std::string_view fileName) {
    if (!name.starts_with(fileName)) return false;
    name.remove_prefix(fileName.size());
    if (!name.starts_with(TemporaryMark)) return false;
    name.remove_prefix(TemporaryMark.size());
    return name.size() == RandomLetters && name.find_first_not_of(Letters) == std::string_view::npos;
}

// A copy killed between naming its new file and the rename leaves the file
// behind. Only called under the lock, when no live copy is writing one.
void removeLeftovers(FileSystem& files, const fs::path& target) {
    const fs::path folder = folderOf(target);
    std::vector<std::string> names;
    if (files.listFolder(folder.c_str(), names) != 0) return;
    struct stat status {};
    for (const std::string& name : names) {
        const fs::path path = folder / name;
        if (isTemporaryName(name, target.filename().string()) && files.lstat(path.c_str(), &status) == 0 &&
            S_ISREG(status.st_mode))
            files.unlink(path.c_str());
    }
}

// The old file's owner, group and mode, for the new one.
struct Ownership {
    unsigned owner, group, mode;
};

// A new file beside the target, renamed over it once written. Every step
// returns 0 or the error number that stopped it; the file goes again unless
// it was renamed.
class NewFile {
public:
    NewFile(FileSystem& files, const fs::path& target) : files_(files), target_(target) {}
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile() {
        if (!name_.empty()) files_.unlink(name_.c_str());
    }

    // Unnamed where the file system allows, else under a temporary name.
    // Made with the mode the umask leaves, for a first file.
    int create() {
        int error = 0;
#ifdef O_TMPFILE
        file_ = FileDescriptor::tryOpen(files_, folderOf(target_).c_str(), O_TMPFILE | O_RDWR, 0666, error);
        if (file_) return 0;
#endif
        file_ = createUnderTemporaryName(files_, target_, TemporaryMark, 0666, name_, error);
        return file_ ? 0 : error;
    }

    int fill(const std::optional<Ownership>& ownership, std::span<const std::uint8_t> content, std::size_t recordSize) {
        const int fd = file_->get();
        // The owner before the mode: a change of owner may clear mode bits.
        if (ownership && (files_.fchown(fd, ownership->owner, ownership->group) != 0 ||
                          files_.fchmod(fd, ownership->mode) != 0))
            return errno;
        // Record by record, as the old file was written: a record written
        // short is code 101, which the caller reports as such.
        for (std::size_t at = 0; at < content.size(); at += recordSize)
            if (const int error = file_->tryWriteAt(content.data() + at, recordSize, static_cast<std::int64_t>(at)))
                return error;
        // A new file the file system could not make durable is never put
        // in the old one's place, nor is the old one written in place then.
        if (files_.fsync(fd) != 0) throw systemFailure();
        return 0;
    }

    // Renames the file over the target, once the lock is confirmed still
    // this copy's: a copy that lost it never writes.
    int publish(const ScoreFileLock& lock) {
        if (name_.empty()) {
            for (int attempt = 0; attempt < NameAttempts && name_.empty(); ++attempt) {
                fs::path name = temporaryName(target_, TemporaryMark);
                if (files_.linkUnnamed(file_->get(), name.c_str()) == 0) name_ = std::move(name);
                else if (errno != EEXIST) return errno;
            }
            if (name_.empty()) return EEXIST;
        }
        file_->close();
        lock.confirm();
        if (files_.rename(name_.c_str(), target_.c_str()) != 0) {
            // Its new file gone (a copy that took the lock over removed it
            // as a leftover) tells that the lock went first: 103.
            const int error = errno;
            lock.confirm();
            return error;
        }
        name_.clear();
        // Makes the rename itself durable. Best effort: the new content is
        // complete and in place already.
        int ignored = 0;
        if (const auto folder = FileDescriptor::tryOpen(files_, folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY, 0, ignored))
            files_.fsync(folder->get());
        return 0;
    }

private:
    FileSystem& files_;
    const fs::path& target_;
    std::optional<FileDescriptor> file_;
    fs::path name_;  // empty while the file has none
};

int replaceByNewFile(const ScoreFileLock& lock, const std::optional<Ownership>& ownership,
                     std::span<const std::uint8_t> content, std::size_t recordSize) {
    NewFile file(lock.files(), lock.target());
    if (const int error = file.create()) return error;
    if (const int error = file.fill(ownership, content, recordSize)) return error;
    return file.publish(lock);
}

// In place: one write, so that a copy that reads the file without the lock
// sees the old content or the new one.
void writeInPlace(const ScoreFileLock& lock, FileDescriptor& file, std::span<const std::uint8_t> content) {
    lock.confirm();
    file.writeAt(content.data(), content.size(), 0);
    if (file.files().ftruncate(file.get(), static_cast<std::int64_t>(content.size())) != 0 ||
        file.files().fsync(file.get()) != 0)
        throw systemFailure();
    file.close();
}

// The failures of a new file that writing the old one in place can get
// around. Not a size limit or an I/O error: there a write in place could
// leave the old file cut or garbled.
bool inPlaceMayWork(int error) {
    switch (error) {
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
}  // namespace

std::optional<FileDescriptor> createUnderTemporaryName(FileSystem& files, const fs::path& file, std::string_view mark,
                                                       unsigned mode, fs::path& name, int& error) {
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        fs::path drawn = temporaryName(file, mark);
        std::optional<FileDescriptor> made =
            FileDescriptor::tryOpen(files, drawn.c_str(), O_RDWR | O_CREAT | O_EXCL, mode, error);
        if (made) {
            name = std::move(drawn);
            return made;
        }
        if (error != EEXIST) return std::nullopt;  // else a name another copy drew too
    }
    error = EEXIST;
    return std::nullopt;
}

fs::path temporaryName(const fs::path& file, std::string_view mark) {
    static std::mt19937 random{std::random_device{}()};
    std::string name = file.string() + std::string(mark);
    for (std::size_t i = 0; i < RandomLetters; ++i) name += Letters[random() % Letters.size()];
    return name;
}

void replaceContent(const ScoreFileLock& lock, std::span<const std::uint8_t> content, std::size_t recordSize) {
    FileSystem& files = lock.files();
    const fs::path& target = lock.target();
    // Only a copy that still holds the lock may take another's new file for
    // a leftover.
    if (lock.held()) {
        lock.confirm();
        removeLeftovers(files, target);
    }
    std::optional<FileDescriptor> existing = FileDescriptor::openExisting(files, target.c_str(), O_RDWR);
    std::optional<Ownership> ownership;
    if (existing) {
        const struct stat status = existing->regularFileStatus();
        if (status.st_nlink > 1) return writeInPlace(lock, *existing, content);
        ownership = Ownership{status.st_uid, status.st_gid, status.st_mode & 07777u};
    }
    const int error = replaceByNewFile(lock, ownership, content, recordSize);
    if (error == 0) return;
    if (!existing || !inPlaceMayWork(error)) throw systemFailure(error);
    writeInPlace(lock, *existing, content);
}
