// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The won times that wait for the winner's name, and the rules of waiting.

#include "scores/score_table.h"

#include <cstdint>
#include <vector>

// A won time for one game of the table.
struct WonTime {
    int sizeIndex;
    int mineStep;
    std::int32_t time;

    friend bool operator==(const WonTime&, const WonTime&) = default;
};

// The won times that wait for the winner's name: normally one, from an
// offer until the file holds it. A time waits until its store succeeds; a
// store that fails keeps it, and so does a second win that comes while the
// first cannot be stored, so no won time is ever dropped. The table is
// reloaded from the file before every offer, which forgets unsaved times:
// the waiting ones live here instead.
class PendingEntry {
public:
    // Whether a won time is worth a name: better than the time already
    // waiting for its game, or else than the stored one (the table as just
    // loaded). The same win handled again is not.
    bool beats(const ScoreTable& stored, const WonTime& won) const;
    // Whether times for other games are waiting, which a better one for
    // another game must not push out: they are stored first.
    bool othersWait(const WonTime& won) const;
    // The won time waits from now on, replacing one of its game.
    void wait(const WonTime& won);
    // The file holds this time now, or a better one for its game.
    void stored(const WonTime& won);

    bool waiting() const { return !times_.empty(); }
    const std::vector<WonTime>& times() const { return times_; }

private:
    const WonTime* waitingFor(const WonTime& won) const;
    std::vector<WonTime> times_;
};
