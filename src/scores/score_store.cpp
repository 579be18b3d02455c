// SPDX-License-Identifier: GPL-3.0-or-later
#include "score_store.h"

#include "score_error.h"
#include "score_file.h"

#include <algorithm>
#include <array>

void LoadScores(ScoreTable& Scores) {
    const auto content = readForUpdate(ScoreFileName, ScoreFileSize);
    if (!content) {
        ResetScores(Scores);
        return;
    }
    for (std::size_t n = 0; n < RecordCount; ++n) {
        const std::size_t start = n * RecordSize;
        const std::size_t available = content->size() > start ? std::min(RecordSize, content->size() - start) : 0;
        std::copy_n(content->begin() + static_cast<std::ptrdiff_t>(start), available, Scores.record(n).bytes.begin());
        if (available < RecordSize) throw ScoreIoError::shortRead();
    }
}

void SaveScores(const ScoreTable& Scores) {
    std::array<std::uint8_t, ScoreFileSize> image{};
    for (std::size_t n = 0; n < RecordCount; ++n)
        std::copy(Scores.record(n).bytes.begin(), Scores.record(n).bytes.end(), image.begin() + n * RecordSize);
    replaceContent(ScoreFileName, image, RecordSize);
}

void ResetScores(ScoreTable& Scores) {
    for (std::size_t n = 0; n < RecordCount; ++n) Scores.record(n).setDefault();
    SaveScores(Scores);
}
