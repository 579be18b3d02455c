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

void ScoreStore::raise(DiskFault fault, ScoreIoError::Step step) const {
    if (!fault) return;
    if (fault->step() == ScoreIoError::Step::Unknown) fault->during(step, path_);
    throw std::move(*fault);
}

ScoreFileAccess ScoreStore::probe() const {
    ScoreFileAccess access{};
    raise(probeFile(*files_, path_, access), ScoreIoError::Step::Reading);
    return access;
}

bool ScoreStore::readTable(ScoreTable& table, const std::filesystem::path& path, ScoreFileFlaw& flaw) const {
    std::vector<std::uint8_t> content;
    const DiskFault fault = readFile(*files_, path, ScoreFileSize, content);
    if (systemError(fault) == ENOENT) return false;
    if (fault) {
        decodeScores(content, table);  // what was read before the failure
        raise(fault, ScoreIoError::Step::Reading);
    }
    // A file cut short, as an interrupted save of another program may
    // leave it: what it lacks counts as default entries, so that a win can
    // still be judged and stored against the records it has.
    table.setAllDefault();
    const DecodedScores decoded = decodeScores(content, table);
    flaw = !decoded.whole ? ScoreFileFlaw::CutShort : decoded.damaged ? ScoreFileFlaw::Damaged : ScoreFileFlaw::None;
    return true;
}

// Where no lock can be had at all the change goes on, as it did before locks
// were; the change says so.
ScoreFileLock ScoreStore::lockForChange() const {
    ScoreFileLock lock(*files_, path_);
    raise(lock.take(LockPatience), ScoreIoError::Step::Writing);
    return lock;
}

ScoreFileFlaw ScoreStore::LoadScores(ScoreTable& table) const {
    ScoreFileFlaw flaw = ScoreFileFlaw::None;
    if (readTable(table, path_, flaw)) return flaw;
    // Made anew under the lock, and only if no other copy made it meanwhile.
    ScoreFileLock lock(*files_, path_);
    DiskFault fault = lock.take(LockPatience);
    if (!fault && !readTable(table, lock.target(), flaw)) fault = resetUnder(lock, table);
    if (fault && fault->kind() == ScoreIoError::Kind::LockHeld)
        table.setAllDefault();  // the copy that holds the lock is making the file
    else
        raise(fault, ScoreIoError::Step::Writing);
    return flaw;
}

void ScoreStore::SaveScores(const ScoreTable& table) const {
    raise(saveUnder(lockForChange(), table), ScoreIoError::Step::Writing);
}

void ScoreStore::ResetScores(ScoreTable& table) const {
    raise(resetUnder(lockForChange(), table), ScoreIoError::Step::Writing);
}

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
    if (stored > 0) raise(saveUnder(lock, table), ScoreIoError::Step::Writing);
    return {stored, !lock.held()};
}

ScoreChange ScoreStore::clearScores(ScoreTable& table) const {
    const ScoreFileLock lock = lockForChange();
    loadForChange(lock, table);
    raise(resetUnder(lock, table), ScoreIoError::Step::Writing);
    return {0, !lock.held()};
}

// A file cut short or damaged is no reason to refuse a change, whose save
// makes the file whole and sound again.
void ScoreStore::loadForChange(const ScoreFileLock& lock, ScoreTable& table) const {
    ScoreFileFlaw mended{};
    if (!readTable(table, lock.target(), mended)) table.setAllDefault();
}

DiskFault ScoreStore::saveUnder(const ScoreFileLock& lock, const ScoreTable& table) const {
    return replaceContent(lock, encodeScores(table), RecordSize);
}

DiskFault ScoreStore::resetUnder(const ScoreFileLock& lock, ScoreTable& table) const {
    table.setAllDefault();
    return saveUnder(lock, table);
}
