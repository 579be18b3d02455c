// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a failure of the high-score file is said: one error type with a code,
// the step the game was at and the file, and German texts for the codes.
// Inside the scores layer every step hands it back as a DiskFault; only the
// store raises it.

#include <cerrno>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

// A failure of the high-score file, or what the window says of a file cut
// short or damaged and of a change saved without a lock. Those three, short
// writes, a file of the wrong type, a lock another copy of the game holds,
// something in the lock's place that stops every lock, another user's link
// in a folder open to all, and a folder that keeps every file made in it
// have codes of their own (100 to 108), kept apart from the operating
// system's error numbers, some of which are 100 and 101 as well.
class ScoreIoError : public std::runtime_error {
public:
    enum class Kind {
        System,
        ShortRead,
        ShortWrite,
        NotRegularFile,
        LockHeld,
        Damaged,
        Unlocked,
        LockBlocked,
        ForeignLink,
        FolderKeepsFiles
    };

    static ScoreIoError fromSystem(int errorNumber);
    static ScoreIoError shortRead();
    static ScoreIoError shortWrite();
    // A FIFO, device or socket in the file's place: never read or replaced.
    static ScoreIoError notRegularFile();
    // Another copy of the game holds the file's lock for longer than a
    // window may wait.
    static ScoreIoError lockHeld();
    // Entries with times no game can have (below 0 or above 9999 seconds),
    // or a file of nothing but zero bytes: they count as empty entries.
    static ScoreIoError damaged();
    // Not a failure, but said once as the failures are: a change was saved
    // without a lock, where the folder allows none.
    static ScoreIoError unlocked();
    // In the lock file's place (its path is the error's file) stands what no
    // copy may take as a lock or remove: something other than a lock file,
    // or a stale lock file of another user in a folder that keeps it.
    enum class Obstacle { NoLockFile, NotRemovable };
    static ScoreIoError lockBlocked(const std::filesystem::path& lockFile, Obstacle obstacle);
    // The file's path is a link that another user made in a folder where
    // everyone may make files (/tmp, say): followed, it could make the game
    // write over a file of the player's that the link's maker chose. The
    // error's file is the link.
    static ScoreIoError foreignLink(const std::filesystem::path& link);
    // The folder lets the game make a lock file but not remove or rename
    // one: each would stay and stop the next change. The error's file is
    // the lock file.
    static ScoreIoError folderKeepsFiles(const std::filesystem::path& lockFile);

    // What the game was doing with the file when it failed, so that the box
    // can say it: the store says it where it knows, as the error passes.
    enum class Step { Unknown, Reading, Writing };
    ScoreIoError& during(Step step, const std::filesystem::path& file);

    Kind kind() const { return kind_; }
    int code() const { return code_; }
    Step step() const { return step_; }
    // The file, as absolute a path as could be had; empty where unknown.
    const std::string& file() const { return file_; }

private:
    ScoreIoError(Kind kind, int code, const std::string& message);
    Kind kind_;
    int code_;
    Step step_ = Step::Unknown;
    std::string file_;
};

// What stopped a step on disk, handed back inside the scores layer: nothing
// where the step went through.
using DiskFault = std::optional<ScoreIoError>;

inline DiskFault systemFault(int errorNumber = errno) { return ScoreIoError::fromSystem(errorNumber); }

// The operating system's error number that stopped a step; 0 where nothing
// did, or one of the game's own codes.
inline int systemError(const DiskFault& fault) {
    return fault && fault->kind() == ScoreIoError::Kind::System ? fault->code() : 0;
}

// The message for an operating system error number, in German: a text of
// its own for every error the high-score file can meet, and a sentence with
// the number for any other.
std::string systemErrorMessage(int errorNumber);
