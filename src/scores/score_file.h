// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one place that touches the file system for the high-score file. Every
// failure leaves as a ScoreIoError with the operating system's error number,
// or with the codes for short reads and writes and odd file types.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// How the file can be opened at the moment.
struct ScoreFileAccess {
    enum class State { Missing, ReadWrite, ReadOnly };
    State state;
    int writeError = 0;  // why a read-only file cannot be opened for writing
};

// Opens the file to see how it can be used, and closes it again. Anything
// but a missing file, a writable one and a readable one is raised.
ScoreFileAccess probeFile(const std::string& path);

// Reads the first maxBytes of the file into `bytes` (fewer if it is
// shorter); a file that cannot be written is read all the same. Returns
// false, reading nothing, when the file does not exist. Raises every other
// failure, with `bytes` holding what was read before it.
bool readFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes);

// Makes `content` the whole file, written record by record, without ever
// cutting the old file short: the new content goes to an unnamed file beside
// it (a named temporary one where the file system has no unnamed files),
// which is synced and then renamed over the old one, so a failure or a crash
// leaves the old file as it was and nothing behind. A link is followed to
// the file it names, and that file is replaced. Where a rename cannot work,
// since the file has further hard links or its folder takes no new file, the
// file is written in place. An existing file that cannot be opened for
// reading and writing, or that is no regular file, is never touched.
void replaceContent(const std::string& path, std::span<const std::uint8_t> content, std::size_t recordSize);

// Keeps other copies of the game from changing the file while it lives, so
// that a read, a change and a save go together. Taken again inside itself,
// it only counts. A lock that stays taken by another copy for seconds is
// raised; where the folder cannot be locked at all, nothing is locked.
class ScoreFileLock {
public:
    explicit ScoreFileLock(const std::string& path);
    ~ScoreFileLock();
    ScoreFileLock(const ScoreFileLock&) = delete;
    ScoreFileLock& operator=(const ScoreFileLock&) = delete;

private:
    int folder_ = -1;
};
