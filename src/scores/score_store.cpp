// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/score_store.h"

#include "scores/score_codec.h"
#include "scores/score_error.h"
#include "scores/score_file_lock.h"

#include <chrono>
#include <vector>

namespace {
// How long an operation waits for another copy's lock: long enough for any
// save, short enough that the window never freezes.
constexpr std::chrono::milliseconds LockPatience{250};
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
            decodeScores(content, table);  // what was read before the failure
            throw;
        }
        if (!found) return false;
        // A file cut short, as an interrupted save of another program may
        // leave it: what it lacks counts as default entries, so that a win
        // can still be judged and stored against the records it has.
        table.setAllDefault();
        const DecodedScores decoded = decodeScores(content, table);
        if (!decoded.whole) throw ScoreIoError::shortRead();
        if (decoded.damaged) throw ScoreIoError::damaged();
        return true;
    });
}

// Where no lock can be had at all the change goes on, as it did before locks
// were; the change says so.
ScoreFileLock ScoreStore::lockForChange() const {
    return during(ScoreIoError::Step::Writing, [&] { return ScoreFileLock::take(*files_, path_, LockPatience); });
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

ScoreChange ScoreStore::storeEntries(ScoreTable& table, std::span<const WonTime> won, std::string_view name) const {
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
    return {stored, !lock.held()};
}

ScoreChange ScoreStore::clearScores(ScoreTable& table) const {
    const ScoreFileLock lock = lockForChange();
    loadForChange(lock, table);
    resetUnder(lock, table);
    return {0, !lock.held()};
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
    const auto bytes = encodeScores(table);
    during(ScoreIoError::Step::Writing, [&] { replaceContent(lock, bytes, RecordSize); });
}

void ScoreStore::resetUnder(const ScoreFileLock& lock, ScoreTable& table) const {
    table.setAllDefault();
    saveUnder(lock, table);
}
