// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The table's operations on one high-score file: load, save and reset, and
// the two changes a player makes, storing a won time and clearing.

#include "scores/file_system.h"
#include "scores/pending_entry.h"
#include "scores/score_error.h"
#include "scores/score_file.h"
#include "scores/score_table.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

class ScoreFileLock;

// The high-score file: "qufehisc.dat" in the current folder, 64 records of
// 20 bytes in the order of the table, nothing else.
inline constexpr const char* ScoreFileName = "qufehisc.dat";

// What a change the player made did.
struct ScoreChange {
    std::size_t stored = 0;  // won times stored
    // Saved without a lock, where none can be had: another copy of the game
    // may write over it.
    bool unlocked = false;
};

// What a load found wrong with a file it could read, for the window to say:
// cut short (code 100's box), or holding entries no game wrote (104's; see
// ScoreIoError::damaged).
enum class ScoreFileFlaw { None, CutShort, Damaged };

// Failures are raised as ScoreIoError. No operation waits more than a
// moment for a lock another copy of the game holds.
class ScoreStore {
public:
    explicit ScoreStore(std::string path = ScoreFileName, FileSystem& files = systemFileSystem())
        : path_(std::move(path)), files_(&files) {}
    const std::string& path() const { return path_; }

    // How the file can be opened now; nothing is read or written.
    ScoreFileAccess probe() const;

    // Replaces the table by the file's content, read as it stands: a save
    // replaces the file whole or writes it in one call, so no lock is
    // needed. A missing file is written anew with the default entries; a
    // file another copy keeps locked meanwhile is being made by that copy,
    // and the table takes the default entries. Any other failure is raised
    // after the records read before it have been taken. A file shorter than
    // 1280 bytes is CutShort, with the records past its end as default
    // entries and the one it cuts holding the bytes it has. Entries no game
    // wrote become default entries: Damaged.
    ScoreFileFlaw LoadScores(ScoreTable& table) const;

    // Writes the whole table as the file.
    void SaveScores(const ScoreTable& table) const;

    // Every entry becomes 9999 seconds by "Unknown", then the table is saved.
    void ResetScores(ScoreTable& table) const;

    // The changes the player makes. Each reads the file as it is now,
    // changes only what it names and saves, with the file locked against
    // other copies of the game for the whole of it, so that no copy writes
    // back a table it read before another copy's change. A file cut short or
    // damaged is made whole and sound, keeping every record that a game can
    // have written. The table then holds what the file holds.

    // Stores won times with the winner's name (Windows-1252, at most 13
    // bytes), each unless the file meanwhile holds a time as good for its
    // game: of two equal times, the one stored first stays. All of them
    // under one lock, in one read and one save.
    ScoreChange storeEntries(ScoreTable& table, std::span<const WonTime> won, std::string_view name) const;
    // One won time, as above; returns whether it was stored.
    bool storeEntry(ScoreTable& table, const WonTime& won, std::string_view name) const {
        return storeEntries(table, {&won, 1}, name).stored == 1;
    }

    // Resets every entry of the file, as ResetScores does.
    ScoreChange clearScores(ScoreTable& table) const;

private:
    ScoreFileLock lockForChange() const;
    void loadForChange(const ScoreFileLock& lock, ScoreTable& table) const;
    DiskFault saveUnder(const ScoreFileLock& lock, const ScoreTable& table) const;
    DiskFault resetUnder(const ScoreFileLock& lock, ScoreTable& table) const;
    // Reads the file at `path` (this store's, or under a lock the one the
    // lock found at the end of any links) into the table, and says what was
    // wrong with it; false for a missing file.
    bool readTable(ScoreTable& table, const std::filesystem::path& path, ScoreFileFlaw& flaw) const;
    // Raises what stopped a step, saying what the game was doing with which
    // file, unless the step said so first.
    void raise(DiskFault fault, ScoreIoError::Step step) const;

    std::string path_;
    FileSystem* files_;  // a pointer, so that a store can be assigned
};
