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

// A new file beside the target, renamed over it once written. Each step
// hands back what stopped it; the file goes again unless it was renamed.
class NewFile {
public:
    NewFile(FileSystem& files, const fs::path& target) : files_(files), target_(target), file_(files) {}
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile() {
        if (!name_.empty()) files_.unlink(name_.c_str());
    }

    // Unnamed where the file system allows, else under a temporary name.
    // Made with the mode the umask leaves, for a first file.
    DiskFault create() {
#ifdef O_TMPFILE
        if (!file_.open(folderOf(target_).c_str(), O_TMPFILE | O_RDWR, 0666)) return {};
#endif
        return makeUnderTemporaryName(target_, TemporaryMark, name_, [&](const fs::path& name) {
            return file_.open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
        });
    }

    // Gives the file the old one's owner, group and mode (where there is
    // one) and the content.
    DiskFault fill(const FileDescriptor& old, const struct stat& oldStatus, std::span<const std::uint8_t> content,
                   std::size_t recordSize) {
        // The owner before the mode: a change of owner may clear mode bits.
        if (old.isOpen() && (files_.fchown(file_.get(), oldStatus.st_uid, oldStatus.st_gid) != 0 ||
                             files_.fchmod(file_.get(), oldStatus.st_mode & 07777u) != 0))
            return systemFault();
        // Record by record, as the old file was written: a record written
        // short is code 101.
        for (std::size_t at = 0; at < content.size(); at += recordSize)
            if (DiskFault fault = file_.writeAt(content.data() + at, recordSize, static_cast<std::int64_t>(at)))
                return fault;
        return {};
    }

    DiskFault sync() { return files_.fsync(file_.get()) == 0 ? DiskFault() : systemFault(); }

    // Renames the file over the target, once the lock is confirmed still
    // this copy's: a copy that lost it never writes.
    DiskFault publish(const ScoreFileLock& lock) {
        if (name_.empty()) {
            const DiskFault fault = makeUnderTemporaryName(target_, TemporaryMark, name_, [&](const fs::path& name) {
                return files_.linkUnnamed(file_.get(), name.c_str()) == 0 ? DiskFault() : systemFault();
            });
            if (fault) return fault;
        }
        if (DiskFault fault = file_.close()) return fault;
        if (DiskFault fault = lock.confirm()) return fault;
        if (files_.rename(name_.c_str(), target_.c_str()) != 0) {
            // Its new file gone (a copy that took the lock over removed it
            // as a leftover) tells that the lock went first: 103.
            const DiskFault renameFault = systemFault();
            const DiskFault lost = lock.confirm();
            return lost ? lost : renameFault;
        }
        name_.clear();
        // Makes the rename itself durable. Best effort: the new content is
        // complete and in place already.
        FileDescriptor folder(files_);
        if (!folder.open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY)) files_.fsync(folder.get());
        return {};
    }

private:
    FileSystem& files_;
    const fs::path& target_;
    FileDescriptor file_;
    fs::path name_;  // empty while the file has none
};

// In place: one write, so that a copy that reads the file without the lock
// sees the old content or the new one.
DiskFault writeInPlace(const ScoreFileLock& lock, FileDescriptor& file, std::span<const std::uint8_t> content) {
    if (DiskFault fault = lock.confirm()) return fault;
    if (DiskFault fault = file.writeAt(content.data(), content.size(), 0)) return fault;
    if (file.files().ftruncate(file.get(), static_cast<std::int64_t>(content.size())) != 0 ||
        file.files().fsync(file.get()) != 0)
        return systemFault();
    return file.close();
}

// A new file in the old one's place; where the folder takes none, the old
// file (open in `old`, where there is one) written in place.
DiskFault replaceByNewFile(const ScoreFileLock& lock, FileDescriptor& old, const struct stat& oldStatus,
                           std::span<const std::uint8_t> content, std::size_t recordSize) {
    NewFile file(lock.files(), lock.target());
    DiskFault fault = file.create();
    if (!fault) fault = file.fill(old, oldStatus, content, recordSize);
    if (!fault) {
        // A new file the file system could not make durable is never put
        // in the old one's place, nor is the old one written in place then.
        if (DiskFault unsynced = file.sync()) return unsynced;
        fault = file.publish(lock);
    }
    if (!fault || !old.isOpen() || !takesNoNewFile(systemError(fault))) return fault;
    return writeInPlace(lock, old, content);
}
}  // namespace

DiskFault makeUnderTemporaryName(const fs::path& file, std::string_view mark, fs::path& name,
                                 const std::function<DiskFault(const fs::path&)>& make) {
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        fs::path drawn = temporaryName(file, mark);
        const DiskFault fault = make(drawn);
        if (systemError(fault) == EEXIST) continue;
        if (!fault) name = std::move(drawn);
        return fault;
    }
    return systemFault(EEXIST);
}

fs::path temporaryName(const fs::path& file, std::string_view mark) {
    static std::mt19937 random{std::random_device{}()};
    std::string name = file.string() + std::string(mark);
    for (std::size_t i = 0; i < RandomLetters; ++i) name += Letters[random() % Letters.size()];
    return name;
}

DiskFault replaceContent(const ScoreFileLock& lock, std::span<const std::uint8_t> content, std::size_t recordSize) {
    FileSystem& files = lock.files();
    const fs::path& target = lock.target();
    // Only a copy that still holds the lock may take another's new file for
    // a leftover.
    if (lock.held()) {
        if (DiskFault fault = lock.confirm()) return fault;
        removeLeftovers(files, target);
    }
    FileDescriptor existing(files);
    struct stat status {};
    if (DiskFault fault = existing.open(target.c_str(), O_RDWR); systemError(fault) != ENOENT) {
        if (!fault) fault = existing.regularFileStatus(status);
        if (fault) return fault;
        if (status.st_nlink > 1) return writeInPlace(lock, existing, content);
    }
    return replaceByNewFile(lock, existing, status, content, recordSize);
}
