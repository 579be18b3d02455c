// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The high-score file on disk: how it can be opened, reading it, and
// replacing its content. Every failure leaves as a ScoreIoError with the
// operating system's error number, or with our own codes for short reads and
// writes and odd file types.

#include "scores/file_descriptor.h"
#include "scores/file_system.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class ScoreFileLock;

// How the file can be opened at the moment.
struct ScoreFileAccess {
    enum class State { Missing, ReadWrite, ReadOnly };
    State state;
    int writeError = 0;  // why a read-only file cannot be opened for writing
};

// Opens the file to see how it can be used, and closes it again. Anything
// but a missing file, a writable one and a readable one is raised.
ScoreFileAccess probeFile(FileSystem& files, const std::filesystem::path& path);

// Reads the first maxBytes of the file into `bytes` (fewer if it is
// shorter); a file that cannot be written is read all the same. Returns
// false, reading nothing, when the file does not exist. Raises every other
// failure, with `bytes` holding what was read before it.
bool readFile(FileSystem& files, const std::filesystem::path& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes);

// Makes `content` the whole of the locked file, without ever cutting the old
// file short: see file_replace_posix.cpp for the ways it tries. Where the
// lock is held, temporary files that a killed copy left beside the file are
// removed first. An existing file that cannot be opened for reading and
// writing, or that is no regular file, is never touched.
void replaceContent(const ScoreFileLock& lock, std::span<const std::uint8_t> content, std::size_t recordSize);

// The path of the file that `path` names in the end, symbolic links
// followed; the last path itself where it names nothing yet. Another user's
// link in a folder open to all is not followed: code 107.
std::filesystem::path finalTarget(FileSystem& files, std::filesystem::path path);

// A free name beside `file`: its own name, the mark and six random letters.
// New files of a save are marked ".tmp-" beside the target, and only those
// does a save that finds them left behind by a killed copy remove.
std::filesystem::path temporaryName(const std::filesystem::path& file, std::string_view mark);

// A new file, open for reading and writing, under a temporary name beside
// `file` that nothing had (a name another copy drew too is drawn again);
// `name` is the name it got. nullopt, with `error`, where none can be made.
std::optional<FileDescriptor> createUnderTemporaryName(FileSystem& files, const std::filesystem::path& file,
                                                       std::string_view mark, unsigned mode,
                                                       std::filesystem::path& name, int& error);

// The folder a file lies in: "." for a bare name.
inline std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}
