// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one place that touches the file system for the high-score file. Every
// failure leaves as a ScoreIoError with the operating system's error number,
// or with the codes for short reads and writes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Whether the file exists and can be opened for reading and writing.
bool opensForReadWrite(const std::string& path);

// The first maxBytes of the file (fewer if it is shorter), or nullopt when it
// cannot be opened for reading and writing: it is missing, read-only, a folder.
std::optional<std::vector<std::uint8_t>> readForUpdate(const std::string& path, std::size_t maxBytes);

// Makes `content` the whole file without ever cutting the old file short:
// writes a temporary file beside it, record by record, syncs it to disk and
// renames it over the old one. On any failure the temporary file goes and
// the old file stays as it was. An existing file that cannot be opened for
// reading and writing is not replaced: that failure is raised instead.
void replaceContent(const std::string& path, std::span<const std::uint8_t> content, std::size_t recordSize);
