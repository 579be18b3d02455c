// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lock that keeps other copies of the game out of a change of the
// high-score file.

#include "scores/file_descriptor.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

// Keeps other copies of the game from changing the high-score file while it
// lives, so that a read, a change and a save go together. The operations
// that change the file take it as an argument: holding one is the proof.
//
// The lock is the first of these that the folder allows, the same for every
// copy that has the same rights there:
//   1. a lock on the folder, which a save's rename does not drop;
//   2. where the folder cannot be opened (it may be execute-only), a lock on
//      "<file>.lock" beside the file, made once and kept;
//   3. where no such file can be made either, a lock on the file itself:
//      there a save can only write the file in place, never rename;
//   4. where the file system has no locks at all (a network share without a
//      lock service), "<file>.locked", made exclusively while held and
//      removed after; one older than StaleAfter is left by a copy that was
//      killed, and is taken over.
// The first three go with the copy that holds them, however it ends.
class ScoreFileLock {
public:
    static constexpr std::chrono::seconds StaleAfter{10};

    // Locks for the file that `path` names in the end (links followed).
    // Waits at most `patience` while another copy holds the lock, then
    // raises code 103: a copy stopped in a debugger must not stop this one.
    // Where no lock can be had at all, returns one that is not held().
    static ScoreFileLock take(FileSystem& files, const std::string& path, std::chrono::milliseconds patience);

    ScoreFileLock(ScoreFileLock&& other) noexcept
        : files_(other.files_),
          target_(std::move(other.target_)),
          locked_(std::exchange(other.locked_, std::nullopt)),
          exclusiveFile_(std::exchange(other.exclusiveFile_, {})) {}
    ScoreFileLock& operator=(ScoreFileLock&&) = delete;
    ~ScoreFileLock();

    FileSystem& files() const { return files_; }
    // The file's own path, at the end of any links.
    const std::filesystem::path& target() const { return target_; }
    // Whether no other copy can be inside the file's operations now.
    bool held() const { return locked_.has_value(); }
    // Raises code 103 if the lock was taken over meanwhile, as a stale one
    // (4. above) is once this copy stood still too long.
    void confirm() const;

private:
    ScoreFileLock(FileSystem& files, std::filesystem::path target, std::optional<FileDescriptor> locked,
                  std::filesystem::path exclusiveFile = {})
        : files_(files),
          target_(std::move(target)),
          locked_(std::move(locked)),
          exclusiveFile_(std::move(exclusiveFile)) {}
    static std::optional<ScoreFileLock> takeExclusiveFile(FileSystem& files, const std::filesystem::path& target,
                                                          std::chrono::milliseconds patience);
    bool ownsExclusiveFile() const;

    FileSystem& files_;
    std::filesystem::path target_;
    std::optional<FileDescriptor> locked_;  // what holds the lock
    std::filesystem::path exclusiveFile_;   // for 4. above: removed on release
};
