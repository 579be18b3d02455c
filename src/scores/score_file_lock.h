// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lock that keeps other copies of the game out of a change of the
// high-score file.

#include "scores/file_descriptor.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>

// Keeps other copies of the game from changing the high-score file while it
// lives, so that a read, a change and a save go together. The operations
// that change the file take it as an argument: holding one is the proof.
//
// The lock is "<file>.lock" beside the file. It says which process holds it,
// on which machine and in which space of process ids, and it says so from
// its first moment: it is written whole under a name of its own beside the
// lock and then linked to the lock's name, which fails where anything has
// it (on a file system without hard links it is made in its place and
// written there, and goes at once if its text does not fit). Never made or
// removed through a link. Another copy takes it over once it is stale: at
// once where its process is gone from this machine and this space of
// process ids (a container may share the host name but not the process
// ids), otherwise when its time is further than StaleAfter from the file
// system's own clock (the time of the file that copy has just written
// there), either way, as after a copy was killed elsewhere or stands still
// in a debugger. A stale lock is moved aside and looked at before it goes;
// one that is not the lock judged goes back where its name is free. A copy
// whose lock was taken over meanwhile never saves (see confirm()), leaves
// the lock's name alone when it lets go, and removes its lock from where
// another copy moved it aside to look at it.
//
// Where the file system has native locks, every copy then locks the file
// itself as well, the one its path names at that moment. So a copy that may
// make no file in the folder, and can only write the file in place, still
// keeps the others out, and they it. A native lock goes with its copy
// however that ends; a copy stopped while it holds one makes the others give
// up with 103 until it goes on.
//
// Qt's QLockFile works the same way but cannot serve here: it removes a stale
// lock only after taking a native lock on it through a descriptor opened for
// writing, which a file system without locks refuses (a network share
// without a lock service: there a killed copy's lock would block every store
// for ever), as does another user's lock file that this one may only read;
// and it cannot tell a save that its lock was taken over.
class ScoreFileLock {
public:
    static constexpr std::chrono::seconds StaleAfter{30};

    // For the file that `path` names; nothing is locked before take().
    ScoreFileLock(FileSystem& files, std::filesystem::path path)
        : files_(&files), target_(std::move(path)), lockFile_(files), fileLocked_(files) {}
    ScoreFileLock(ScoreFileLock&&) noexcept = default;
    ScoreFileLock& operator=(ScoreFileLock&&) = delete;
    ~ScoreFileLock();

    // Locks for the file that the path names in the end (links followed,
    // but not another user's in a folder open to all: code 107). Every wait
    // ends after `patience`, with code 103 while another copy holds the
    // lock. Something in the lock's place that is no lock file, or another
    // user's stale one this copy may not remove, is code 106; a folder that
    // lets files be made but not removed, code 108. Where the folder takes
    // no new file and the file system has no native locks, no lock can be
    // had: the lock is not held(), and the change goes on without.
    DiskFault take(std::chrono::milliseconds patience);

    FileSystem& files() const { return *files_; }
    // The file's own path, at the end of any links once taken.
    const std::filesystem::path& target() const { return target_; }
    bool held() const { return lockFile_.isOpen() || fileLocked_.isOpen(); }
    // Code 103 unless the lock file is still this one's: asked right before
    // the file is replaced.
    DiskFault confirm() const;

private:
    DiskFault takeLockFile(std::chrono::steady_clock::time_point giveUp);
    DiskFault lockTheFileItself(std::chrono::steady_clock::time_point giveUp);

    FileSystem* files_;
    std::filesystem::path target_;
    std::filesystem::path path_;  // the lock file's
    // Open while held, so that no new file can get its inode number while
    // it is, and mistake another copy's lock for this one's.
    FileDescriptor lockFile_;
    FileDescriptor fileLocked_;  // the file itself, natively locked
};
