// SPDX-License-Identifier: GPL-3.0-or-later
// How a save makes new content the whole high-score file. The ways below are
// tried in this order:
//   1. an unnamed file beside the old one, named only when it is complete and
//      synced, then renamed over the old one: a crash leaves nothing behind;
//   2. where the file system has no unnamed files, a named temporary file,
//      renamed the same way;
//   3. where no new file can take the old one's place (no room or no inode
//      for a second copy, a folder that refuses new files or renames, a
//      rename across devices), the old file written in place, all of it in
//      one call, since its own blocks are there already.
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
#include <unistd.h>
#include <utility>

namespace {
namespace fs = std::filesystem;

// Temporary names are the file's own name, this mark and six random
// letters: distinct enough that no file a player keeps beside the scores
// (a "qufehisc.dat.backup", say) is ever taken for a leftover.
constexpr std::string_view TemporaryMark = ".tmp-";
constexpr std::size_t RandomLetters = 6;
constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// Tries at a free temporary name before giving up with EEXIST.
constexpr int NameAttempts = 100;

fs::path temporaryName(const fs::path& target) {
    static std::mt19937 random{std::random_device{}()};
    std::string name = target.string() + std::string(TemporaryMark);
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
void removeLeftovers(const fs::path& target) {
    const std::string fileName = target.filename().string();
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folderOf(target), error))
        if (isTemporaryName(entry.path().filename().string(), fileName) &&
            entry.symlink_status(error).type() == fs::file_type::regular)
            fs::remove(entry.path(), error);
}

void syncFile(const FileDescriptor& file) {
    if (::fsync(file.get()) != 0) throw systemFailure();
}

// What a new file is to be: the old one's owner, group and mode, or for a
// first file this copy's own, with the mode its umask leaves.
struct Ownership {
    mode_t mode;
    std::optional<std::pair<uid_t, gid_t>> owner;  // kept from the old file
};

void fillNewFile(const FileDescriptor& file, const Ownership& ownership, std::span<const std::uint8_t> content,
                 std::size_t recordSize) {
    // Before the mode: a change of owner may clear mode bits.
    if (ownership.owner && ::fchown(file.get(), ownership.owner->first, ownership.owner->second) != 0)
        throw systemFailure();
    if (::fchmod(file.get(), ownership.mode) != 0) throw systemFailure();
    for (std::size_t at = 0; at < content.size(); at += recordSize)
        file.writeAt(content.data() + at, recordSize, static_cast<std::int64_t>(at));
    syncFile(file);
}

// Makes the rename itself durable. Best effort: the new content is complete
// and in place already, so a failure here is no reason to report a failed save.
void syncFolder(const fs::path& folder) {
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) return;
    ::fsync(directory);
    ::close(directory);
}

// A temporary name beside the target: it goes again unless the file under
// it has been renamed over the target.
class TemporaryName {
public:
    explicit TemporaryName(fs::path path) : path_(std::move(path)) {}
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;
    ~TemporaryName() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    // Closes the finished file and renames it over the target.
    void publish(FileDescriptor& file, const fs::path& target) {
        file.close();
        if (file.files().rename(path_.c_str(), target.c_str()) != 0) throw systemFailure();
        path_.clear();
        syncFolder(folderOf(target));
    }

private:
    fs::path path_;
};

#ifdef O_TMPFILE
// Names an unnamed file: through /proc, else by its descriptor, which needs
// the right to link any open file. False if the name is taken.
bool linkUnnamedFile(const FileDescriptor& file, const fs::path& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(file.get());
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno == EEXIST) return false;
    if (::linkat(file.get(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno == EEXIST) return false;
    throw systemFailure();
}
#endif

// 1. The unnamed file.
void replaceByUnnamedFile(FileSystem& files, const fs::path& target, const Ownership& ownership,
                          std::span<const std::uint8_t> content, std::size_t recordSize) {
#ifdef O_TMPFILE
    FileDescriptor file = FileDescriptor::open(files, folderOf(target).c_str(), O_TMPFILE | O_RDWR, 0600);
    fillNewFile(file, ownership, content, recordSize);
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        fs::path name = temporaryName(target);
        if (linkUnnamedFile(file, name)) return TemporaryName(std::move(name)).publish(file, target);
    }
    throw systemFailure(EEXIST);
#else
    (void)files, (void)target, (void)ownership, (void)content, (void)recordSize;
    throw systemFailure(EOPNOTSUPP);
#endif
}

// 2. The named temporary file.
void replaceByNamedFile(FileSystem& files, const fs::path& target, const Ownership& ownership,
                        std::span<const std::uint8_t> content, std::size_t recordSize) {
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        fs::path name = temporaryName(target);
        std::optional<FileDescriptor> file;
        try {
            file.emplace(FileDescriptor::open(files, name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600));
        } catch (const ScoreIoError& error) {
            if (error.code() == EEXIST) continue;  // a name another copy drew too
            throw;
        }
        TemporaryName temporary(std::move(name));
        fillNewFile(*file, ownership, content, recordSize);
        return temporary.publish(*file, target);
    }
    throw systemFailure(EEXIST);
}

// 3. In place: one write, so that a copy that reads the file without the
// lock sees the old content or the new one.
void writeInPlace(FileDescriptor& file, std::span<const std::uint8_t> content) {
    file.writeAt(content.data(), content.size(), 0);
    if (::ftruncate(file.get(), static_cast<off_t>(content.size())) != 0) throw systemFailure();
    syncFile(file);
    file.close();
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
    FileSystem& files = lock.files();
    const fs::path& target = lock.target();
    lock.confirm();
    if (lock.held()) removeLeftovers(target);
    std::optional<FileDescriptor> existing = FileDescriptor::openExisting(files, target.c_str(), O_RDWR);
    Ownership ownership{newFileMode(), std::nullopt};
    if (existing) {
        const struct stat status = existing->regularFileStatus();
        ownership = {status.st_mode & 07777, std::pair(status.st_uid, status.st_gid)};
        if (status.st_nlink > 1) return writeInPlace(*existing, content);
    }
    // Each way that fails hands over to the next: a file system without
    // unnamed files to a named one, and a new file that finds no room or
    // may not replace the old one to the old file written in place.
    try {
        return replaceByUnnamedFile(files, target, ownership, content, recordSize);
    } catch (const ScoreIoError&) {
    }
    try {
        replaceByNamedFile(files, target, ownership, content, recordSize);
    } catch (const ScoreIoError& failure) {
        if (!existing || !inPlaceMayWork(failure)) throw;
        writeInPlace(*existing, content);
    }
}
