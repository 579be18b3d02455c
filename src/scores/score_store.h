// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "score_table.h"

#include <string_view>

// The high-score file: "qufehisc.dat" in the current folder, 64 records of
// 20 bytes in the order of the table, nothing else.
inline constexpr const char* ScoreFileName = "qufehisc.dat";

// Replaces the table by the file's content. A missing file is written anew
// with the default entries; a file that can be read but not written is read.
// Any other failure is raised after the records read before it have been
// taken; a file shorter than 1280 bytes raises code 100 at its first
// incomplete record, whose bytes that were there are taken too.
void LoadScores(ScoreTable& Scores);

// Writes the whole table as the file.
void SaveScores(const ScoreTable& Scores);

// Every entry becomes 9999 seconds by "Unknown", then the table is saved.
void ResetScores(ScoreTable& Scores);

// The changes the player makes. Each reads the file as it is now, changes
// only what it names and saves, with the file locked against other copies of
// the game for the whole of it, so that no copy writes back a table it read
// before another copy's change. A file cut short is completed from the table.

// Stores a won time with the winner's name (Windows-1252, at most 13 bytes),
// unless the file meanwhile holds a time as good for that game. Returns
// whether it was stored.
bool StoreEntry(ScoreTable& Scores, int sizeIndex, int mineStep, std::int32_t time, std::string_view name);

// Resets every entry of the file, as ResetScores does.
void ClearScores(ScoreTable& Scores);
