// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/score_store.h"

#include "scores/score_error.h"
#include "scores/score_file_lock.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

namespace {
// How long an operation waits for another copy's lock: long enough for any
// save, short enough that the window never freezes.
constexpr std::chrono::milliseconds LockPatience{250};

void setAllDefault(ScoreTable& Scores) {
    for (std::size_t n = 0; n < RecordCount; ++n) Scores.record(n).setDefault();
}

// Takes the records the bytes hold, the last one perhaps in part, over the
// table's; returns whether all 64 were whole.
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
}  // namespace

bool ScoreStore::readTable(ScoreTable& Scores) const {
    std::vector<std::uint8_t> content;
    bool found = false;
    try {
        found = readFile(path_, ScoreFileSize, content);
    } catch (const ScoreIoError&) {
        takeRecords(content, Scores);
        throw;
    }
    if (!found) return false;
    if (!takeRecords(content, Scores)) {
        // A file cut short, as an interrupted save of another program may
        // leave it: what it lacks counts as default entries, so that a win
        // can still be judged and stored against the records it has.
        setAllDefault(Scores);
        takeRecords(content, Scores);
        throw ScoreIoError::shortRead();
    }
    return true;
}

ScoreFileLock ScoreStore::lock() const {
    std::optional<ScoreFileLock> lock = ScoreFileLock::take(path_, LockPatience);
    if (!lock) throw ScoreIoError::lockHeld();
    return std::move(*lock);
}

void ScoreStore::LoadScores(ScoreTable& Scores) const {
    const std::optional<ScoreFileLock> lock = ScoreFileLock::take(path_, LockPatience);
    // Without the lock, the file is read as it stands: a save replaces it
    // whole or writes it in one call. A missing file is then being made by
    // the copy that holds the lock.
    if (!readTable(Scores)) {
        if (lock) resetUnder(*lock, Scores);
        else setAllDefault(Scores);
    }
}

void ScoreStore::SaveScores(const ScoreTable& Scores) const { saveUnder(lock(), Scores); }

void ScoreStore::ResetScores(ScoreTable& Scores) const { resetUnder(lock(), Scores); }

bool ScoreStore::StoreEntry(ScoreTable& Scores, const WonTime& won, std::string_view name) const {
    const ScoreFileLock held = lock();
    loadForChange(held, Scores);
    ScoreRecord& entry = Scores(won.sizeIndex, won.mineStep);
    if (won.time >= entry.time()) return false;
    entry.setTime(won.time);
    entry.setName(name);
    saveUnder(held, Scores);
    return true;
}

void ScoreStore::ClearScores(ScoreTable& Scores) const {
    const ScoreFileLock held = lock();
    loadForChange(held, Scores);
    resetUnder(held, Scores);
}

// A file cut short is no reason to refuse a change, whose save makes the
// file whole again.
void ScoreStore::loadForChange(const ScoreFileLock&, ScoreTable& Scores) const {
    try {
        if (!readTable(Scores)) setAllDefault(Scores);
    } catch (const ScoreIoError& error) {
        if (error.kind() != ScoreIoError::Kind::ShortRead) throw;
    }
}

void ScoreStore::saveUnder(const ScoreFileLock& lock, const ScoreTable& Scores) const {
    std::array<std::uint8_t, ScoreFileSize> image{};
    for (std::size_t n = 0; n < RecordCount; ++n)
        std::copy(Scores.record(n).bytes.begin(), Scores.record(n).bytes.end(), image.begin() + n * RecordSize);
    replaceContent(lock, image, RecordSize);
}

void ScoreStore::resetUnder(const ScoreFileLock& lock, ScoreTable& Scores) const {
    setAllDefault(Scores);
    saveUnder(lock, Scores);
}
