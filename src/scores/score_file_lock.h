// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <string>

// Keeps other copies of the game from changing the high-score file while it
// lives, so that a read, a change and a save go together. The operations
// that need it take it as an argument: holding one is the proof.
class ScoreFileLock {
public:
    // Locks for the file that `path` names in the end (links followed).
    // Waits at most `patience` while another copy holds the lock, and is
    // nullopt if it still does: a copy stopped in a debugger must not stop
    // this one. Where the folder cannot be locked at all, the lock is
    // taken but not held, and copies go on unlocked as before locks were.
    static std::optional<ScoreFileLock> take(const std::string& path, std::chrono::milliseconds patience);

    ScoreFileLock(ScoreFileLock&& other) noexcept;
    ScoreFileLock& operator=(ScoreFileLock&&) = delete;
    ~ScoreFileLock();

    // The file's own path, at the end of any links.
    const std::string& target() const { return target_; }
    // Whether no other copy can be inside the file's operations now.
    bool held() const { return folder_ >= 0; }

private:
    ScoreFileLock(std::string target, int folder) : target_(std::move(target)), folder_(folder) {}
    std::string target_;
    int folder_;
};
