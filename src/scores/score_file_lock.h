// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scores/file_descriptor.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

// Keeps other copies of the game from changing the high-score file while it
// lives, so that a read, a change and a save go together. The operations
// that change the file take it as an argument: holding one is the proof.
class ScoreFileLock {
public:
    // Locks for the file that `path` names in the end (links followed).
    // Waits at most `patience` while another copy holds the lock, then
    // raises code 103: a copy stopped in a debugger must not stop this one.
    // A folder that cannot be opened or locked raises the system's error.
    static ScoreFileLock take(FileSystem& files, const std::string& path, std::chrono::milliseconds patience);
    // No lock, for a folder that cannot be locked at all: copies go on
    // unlocked there, as before locks were.
    static ScoreFileLock none(FileSystem& files, const std::string& path);

    ScoreFileLock(ScoreFileLock&& other) noexcept
        : files_(other.files_), target_(std::move(other.target_)), folder_(std::exchange(other.folder_, std::nullopt)) {}
    ScoreFileLock& operator=(ScoreFileLock&&) = delete;
    ~ScoreFileLock();

    FileSystem& files() const { return files_; }
    // The file's own path, at the end of any links.
    const std::filesystem::path& target() const { return target_; }
    // Whether no other copy can be inside the file's operations now.
    bool held() const { return folder_.has_value(); }

private:
    ScoreFileLock(FileSystem& files, std::filesystem::path target, std::optional<FileDescriptor> folder)
        : files_(files), target_(std::move(target)), folder_(std::move(folder)) {}
    FileSystem& files_;
    std::filesystem::path target_;
    std::optional<FileDescriptor> folder_;
};
