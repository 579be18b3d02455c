// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "score_table.h"

// The high-score file: "qufehisc.dat" in the current folder, 64 records of
// 20 bytes in the order of the table, nothing else.
inline constexpr const char* ScoreFileName = "qufehisc.dat";

// Replaces the table by the file's content. A file that cannot be opened for
// reading and writing counts as missing: the table is reset and a new file
// written. A file shorter than 1280 bytes raises code 100 at its first
// incomplete record, after the records before it (and the bytes there are of
// that one) have been taken.
void LoadScores(ScoreTable& Scores);

// Writes the whole table as the file.
void SaveScores(const ScoreTable& Scores);

// Every entry becomes 9999 seconds by "Unknown", then the table is saved.
void ResetScores(ScoreTable& Scores);
