// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/pending_entry.h"

#include <algorithm>

namespace {
// Leaves the times out, unlike ==, which compares them as well.
bool sameGame(const WonTime& a, const WonTime& b) { return a.sizeIndex == b.sizeIndex && a.mineStep == b.mineStep; }
}  // namespace

const WonTime* PendingEntry::waitingFor(const WonTime& won) const {
    const auto found = std::find_if(times_.begin(), times_.end(), [&](const WonTime& t) { return sameGame(t, won); });
    // Points into `times_`, so it is good only until wait() or stored() changes the list.
    return found == times_.end() ? nullptr : &*found;
}

bool PendingEntry::beats(const ScoreTable& stored, const WonTime& won) const {
    const WonTime* waiting = waitingFor(won);
    // With 60 stored and 40 waiting, neither 50 nor another 40 beats.
    return won.time < (waiting ? waiting->time : stored(won.sizeIndex, won.mineStep).time());
}

bool PendingEntry::othersWait(const WonTime& won) const {
    return std::any_of(times_.begin(), times_.end(), [&](const WonTime& t) { return !sameGame(t, won); });
}

void PendingEntry::wait(const WonTime& won) {
    std::erase_if(times_, [&](const WonTime& t) { return sameGame(t, won); });
    times_.push_back(won);
}

// Compares the time too, so a different time now waiting for the same game stays.
void PendingEntry::stored(const WonTime& won) { std::erase(times_, won); }
