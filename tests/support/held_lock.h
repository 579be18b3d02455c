// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Locks of the high-score file as other copies of the game hold or leave them.

#include "scores/score_file_lock.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// The file's lock as another copy of the game holds it (one stopped in a
// debugger, say), until it goes; where it cannot be had, what stopped it is
// raised, as a store raises it.
inline ScoreFileLock lockHeldByAnotherCopy(const std::string& scorePath, FileSystem& files = systemFileSystem()) {
    ScoreFileLock lock(files, scorePath);
    if (DiskFault fault = lock.take(std::chrono::milliseconds(0))) throw std::move(*fault);
    return lock;
}

// What a lock file of the process `processId` of this machine (or `host`),
// in this space of process ids (or `space`), says.
inline std::string lockText(long processId, const std::string& host = systemFileSystem().hostName(),
                            const std::string& space = systemFileSystem().processSpace()) {
    return std::to_string(processId) + "\nquaderfeld\n" + host + '\n' + space + '\n';
}

// The id of a process of this machine that has ended.
inline long goneProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Gives a file a time `age` before now (after, for a negative age).
inline void setAge(const std::string& path, std::chrono::seconds age) {
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
}
