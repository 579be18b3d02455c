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

// Takes the records the bytes hold, the last one perhaps in part, over the
// table's; returns whether all 64 were whole.
bool takeRecords(const std::vector<std::uint8_t>& content, ScoreTable& table) {
    for (std::size_t n = 0; n < RecordCount; ++n) {
        const std::size_t start = n * RecordSize;
        if (content.size() <= start) return false;
        const std::size_t available = std::min(RecordSize, content.size() - start);
        std::copy_n(content.begin() + static_cast<std::ptrdiff_t>(start), available, table.record(n).bytes.begin());
        if (available < RecordSize) return false;
    }
    return true;
}

// Entries no game can have written among the first `count` records: a time
// below 0 or above 9999 seconds, or every record nothing but zero bytes,
// which a crash leaves on some file systems. They become default entries,
// nothing of them kept, not even past the name; returns whether there were
// any.
bool emptyImpossibleEntries(ScoreTable& table, std::size_t count = RecordCount) {
    bool allZero = count == RecordCount;
    for (std::size_t n = 0; n < count && allZero; ++n)
        allZero = std::all_of(table.record(n).bytes.begin(), table.record(n).bytes.end(),
                              [](std::uint8_t byte) { return byte == 0; });
    bool found = false;
    for (std::size_t n = 0; n < count; ++n) {
        ScoreRecord& record = table.record(n);
        if (!allZero && record.time() >= 0 && record.time() <= 9999) continue;
        record.bytes.fill(0);
        record.setDefault();
        found = true;
    }
    return found;
}
}  // namespace

template <typename Work>
auto ScoreStore::during(ScoreIoError::Step step, Work work) const {
    try {
        return work();
    } catch (ScoreIoError& error) {
        if (error.step() == ScoreIoError::Step::Unknown) error.during(step, path_);
        throw;
    }
}

ScoreFileAccess ScoreStore::probe() const {
    return during(ScoreIoError::Step::Reading, [&] { return probeFile(*files_, path_); });
}

bool ScoreStore::readTable(ScoreTable& table, const std::filesystem::path& path) const {
    return during(ScoreIoError::Step::Reading, [&] {
        std::vector<std::uint8_t> content;
        bool found = false;
        try {
            found = readFile(*files_, path, ScoreFileSize, content);
        } catch (const ScoreIoError&) {
            takeRecords(content, table);
            emptyImpossibleEntries(table, content.size() / RecordSize);
            throw;
        }
        if (!found) return false;
        // A file cut short, as an interrupted save of another program may
        // leave it: what it lacks counts as default entries, so that a win
        // can still be judged and stored against the records it has.
        table.setAllDefault();
        const bool whole = takeRecords(content, table);
        const bool damaged = emptyImpossibleEntries(table);
        if (!whole) throw ScoreIoError::shortRead();
        if (damaged) throw ScoreIoError::damaged();
        return true;
    });
}

ScoreFileLock ScoreStore::lockForChange() const {
    ScoreFileLock lock = during(ScoreIoError::Step::Writing,
                                [&] { return ScoreFileLock::take(*files_, path_, LockPatience); });
    // Where no lock can be had at all the change goes on, as it did before
    // locks were; the window says so.
    if (!lock.held()) changedUnlocked_ = true;
    return lock;
}

void ScoreStore::LoadScores(ScoreTable& table) const {
    if (readTable(table, path_)) return;
    try {
        // Made anew under the lock, and only if no other copy made it meanwhile.
        const ScoreFileLock lock = lockForChange();
        if (!readTable(table, lock.target())) resetUnder(lock, table);
    } catch (const ScoreIoError& error) {
        if (error.kind() != ScoreIoError::Kind::LockHeld) throw;
        table.setAllDefault();  // the copy that holds the lock is making the file
    }
}

void ScoreStore::SaveScores(const ScoreTable& table) const { saveUnder(lockForChange(), table); }

void ScoreStore::ResetScores(ScoreTable& table) const { resetUnder(lockForChange(), table); }

std::size_t ScoreStore::storeEntries(ScoreTable& table, std::span<const WonTime> won, std::string_view name) const {
    const ScoreFileLock lock = lockForChange();
    loadForChange(lock, table);
    std::size_t stored = 0;
    for (const WonTime& one : won) {
        ScoreRecord& entry = table(one.sizeIndex, one.mineStep);
        if (one.time >= entry.time()) continue;
        entry.setTime(one.time);
        entry.setName(name);
        ++stored;
    }
    if (stored > 0) saveUnder(lock, table);
    return stored;
}

void ScoreStore::clearScores(ScoreTable& table) const {
    const ScoreFileLock lock = lockForChange();
    loadForChange(lock, table);
    resetUnder(lock, table);
}

// A file cut short or damaged is no reason to refuse a change, whose save
// makes the file whole and sound again.
void ScoreStore::loadForChange(const ScoreFileLock& lock, ScoreTable& table) const {
    try {
        if (!readTable(table, lock.target())) table.setAllDefault();
    } catch (const ScoreIoError& error) {
        if (error.kind() != ScoreIoError::Kind::ShortRead && error.kind() != ScoreIoError::Kind::Damaged) throw;
    }
}

void ScoreStore::saveUnder(const ScoreFileLock& lock, const ScoreTable& table) const {
    std::array<std::uint8_t, ScoreFileSize> image{};
    for (std::size_t n = 0; n < RecordCount; ++n)
        std::copy(table.record(n).bytes.begin(), table.record(n).bytes.end(), image.begin() + n * RecordSize);
    during(ScoreIoError::Step::Writing, [&] { replaceContent(lock, image, RecordSize); });
}

void ScoreStore::resetUnder(const ScoreFileLock& lock, ScoreTable& table) const {
    table.setAllDefault();
    saveUnder(lock, table);
}
