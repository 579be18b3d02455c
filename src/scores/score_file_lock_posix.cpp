// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/score_file_lock.h"

#include "scores/score_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <thread>

ScoreFileLock ScoreFileLock::take(FileSystem& files, const std::string& path, std::chrono::milliseconds patience) {
    std::filesystem::path target = finalTarget(path);
    // The folder, not the file: a save renames a new file over the old one,
    // which would drop a lock held on the old one.
    FileDescriptor folder = FileDescriptor::open(files, folderOf(target).c_str(), O_RDONLY | O_DIRECTORY);
    using namespace std::chrono_literals;
    constexpr auto Pause = 10ms;
    for (auto waited = 0ms;; waited += Pause) {
        if (retryInterrupted([&] { return files.flock(folder.get(), LOCK_EX | LOCK_NB); }) == 0) break;
        if (errno != EWOULDBLOCK) throw systemFailure();
        if (waited >= patience) throw ScoreIoError::lockHeld();
        std::this_thread::sleep_for(Pause);
    }
    return {files, std::move(target), std::move(folder)};
}

ScoreFileLock ScoreFileLock::none(FileSystem& files, const std::string& path) {
    return {files, finalTarget(path), std::nullopt};
}

ScoreFileLock::~ScoreFileLock() {
    if (folder_) files_.flock(folder_->get(), LOCK_UN);
}
