// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The high-score file on disk: how it can be opened, reading it, and
// replacing its content. Each step hands back what stopped it: the operating
// system's error number, or one of the game's own codes for short writes,
// odd file types and the lock.

#include "scores/file_descriptor.h"
#include "scores/file_system.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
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
// but a missing file, a writable one and a readable one stops it.
DiskFault probeFile(FileSystem& files, const std::filesystem::path& path, ScoreFileAccess& access);

// Reads the first maxBytes of the file into `bytes` (fewer if it is
// shorter); a file that cannot be written is read all the same. A missing
// file is ENOENT; after any failure `bytes` holds what was read before it.
DiskFault readFile(FileSystem& files, const std::filesystem::path& path, std::size_t maxBytes,
                   std::vector<std::uint8_t>& bytes);

// Makes `content` the whole of the locked file, without ever cutting the old
// file short: see file_replace_posix.cpp for the ways it tries. Where the
// lock is held, temporary files that a killed copy left beside the file are
// removed first. An existing file that cannot be opened for reading and
// writing, or that is no regular file, is never touched.
DiskFault replaceContent(const ScoreFileLock& lock, std::span<const std::uint8_t> content, std::size_t recordSize);

// Makes `path` the path of the file it names in the end, symbolic links
// followed; the last path itself where it names nothing yet. Another user's
// link in a folder open to all is not followed: code 107.
DiskFault followLinks(FileSystem& files, std::filesystem::path& path);

// A free name beside `file`: its own name, the mark and six random letters.
// New files of a save are marked ".tmp-" beside the target, and only those
// does a save that finds them left behind by a killed copy remove.
std::filesystem::path temporaryName(const std::filesystem::path& file, std::string_view mark);

// Makes something under a temporary name beside `file` that nothing had:
// `make` is handed drawn names until it does not fail with EEXIST (a name
// another copy drew too). `name` is the name it took.
DiskFault makeUnderTemporaryName(const std::filesystem::path& file, std::string_view mark, std::filesystem::path& name,
                                 const std::function<DiskFault(const std::filesystem::path&)>& make);

// The errors of a folder that takes no new file in the high-score file's
// place, or no rename of one: no right, no room or no inode for a second
// copy, a read-only file system, a rename across devices.
bool takesNoNewFile(int error);

// The folder a file lies in: "." for a bare name.
inline std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}
