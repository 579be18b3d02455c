// SPDX-License-Identifier: GPL-3.0-or-later
#include "score_store.h"

#include "score_error.h"
#include "score_file.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {
// Takes the records the bytes hold, the last one perhaps in part; returns
// whether all 64 were whole.
bool takeRecords(const std::vector<std::uint8_t>& content, ScoreTable& Scores) {
    for (std::size_t n = 0; n < RecordCount; ++n) {
        const std::size_t start = n * RecordSize;
        if (content.size() <= start) return false;
        const std::size_t available = std::min(RecordSize, content.size() - start);
        std::copy_n(content.begin() + static_cast<std::ptrdiff_t>(start), available, Scores.record(n).bytes.begin());
        if (available < RecordSize) return false;
    }
    return true;
}

// A load before a change: a file cut short is no reason to refuse the
// change, whose save makes the file whole again.
void loadForChange(ScoreTable& Scores) {
    try {
        LoadScores(Scores);
    } catch (const ScoreIoError& error) {
        if (error.kind() != ScoreIoError::Kind::ShortRead) throw;
    }
}
}  // namespace

void LoadScores(ScoreTable& Scores) {
    const ScoreFileLock lock(ScoreFileName);
    std::vector<std::uint8_t> content;
    bool found = false;
    try {
        found = readFile(ScoreFileName, ScoreFileSize, content);
    } catch (const ScoreIoError&) {
        takeRecords(content, Scores);
        throw;
    }
    if (!found) return ResetScores(Scores);
    if (!takeRecords(content, Scores)) throw ScoreIoError::shortRead();
}

void SaveScores(const ScoreTable& Scores) {
    std::array<std::uint8_t, ScoreFileSize> image{};
    for (std::size_t n = 0; n < RecordCount; ++n)
        std::copy(Scores.record(n).bytes.begin(), Scores.record(n).bytes.end(), image.begin() + n * RecordSize);
    const ScoreFileLock lock(ScoreFileName);
    replaceContent(ScoreFileName, image, RecordSize);
}

void ResetScores(ScoreTable& Scores) {
    for (std::size_t n = 0; n < RecordCount; ++n) Scores.record(n).setDefault();
    SaveScores(Scores);
}

bool StoreEntry(ScoreTable& Scores, int sizeIndex, int mineStep, std::int32_t time, std::string_view name) {
    const ScoreFileLock lock(ScoreFileName);
    loadForChange(Scores);
    ScoreRecord& entry = Scores(sizeIndex, mineStep);
    if (time >= entry.time()) return false;
    entry.setTime(time);
    entry.setName(name);
    SaveScores(Scores);
    return true;
}

void ClearScores(ScoreTable& Scores) {
    const ScoreFileLock lock(ScoreFileName);
    loadForChange(Scores);
    ResetScores(Scores);
}
