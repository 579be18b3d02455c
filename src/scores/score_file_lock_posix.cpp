// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/score_file_lock.h"

#include "scores/file_descriptor.h"
#include "scores/score_file.h"
#include "scores/system_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <thread>

std::optional<ScoreFileLock> ScoreFileLock::take(const std::string& path, std::chrono::milliseconds patience) {
    std::string target = finalTarget(path);
    // The folder, not the file: a save renames a new file over the old one,
    // which would drop a lock held on the old one.
    FileDescriptor folder = openFile(folderOf(target), O_RDONLY | O_DIRECTORY);
    if (!folder.isOpen()) return ScoreFileLock(std::move(target), -1);
    using namespace std::chrono_literals;
    constexpr auto Pause = 10ms;
    for (auto waited = 0ms;; waited += Pause) {
        if (systemCalls().flock(folder.get(), LOCK_EX | LOCK_NB) == 0) break;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return ScoreFileLock(std::move(target), -1);  // a file system without locks
        if (waited >= patience) return std::nullopt;
        std::this_thread::sleep_for(Pause);
    }
    return ScoreFileLock(std::move(target), folder.release());
}

ScoreFileLock::ScoreFileLock(ScoreFileLock&& other) noexcept
    : target_(std::move(other.target_)), folder_(std::exchange(other.folder_, -1)) {}

ScoreFileLock::~ScoreFileLock() {
    if (folder_ < 0) return;
    systemCalls().flock(folder_, LOCK_UN);
    systemCalls().close(folder_);
}
