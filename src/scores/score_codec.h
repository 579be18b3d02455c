// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The high-score file's bytes and the table they hold, either way, with no
// file in sight: 64 records of 20 bytes (ScoreRecord says how each is laid
// out) in the order of the table, nothing else.

#include "scores/score_table.h"

#include <array>
#include <cstdint>
#include <span>

// What a table learnt from bytes.
struct DecodedScores {
    bool whole;    // the bytes held all 64 records
    bool damaged;  // some entry was one no game can have written
};

// Takes the records the bytes hold over the table's, the last one perhaps
// in part, and leaves the others as they are. An entry no game can have
// written becomes a default entry, nothing of it kept, not even past the
// name: a time below 0 or above 9999 seconds, or every entry, where the
// bytes are 1280 zero bytes, as a crash leaves a file on some file systems.
DecodedScores decodeScores(std::span<const std::uint8_t> bytes, ScoreTable& table);

// The table as the file's 1280 bytes.
std::array<std::uint8_t, ScoreFileSize> encodeScores(const ScoreTable& table);
