// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/pending_entry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// A table as a file holds it: 9999 seconds everywhere but two games.
ScoreTable storedTable() {
    ScoreTable table;
    // A new table holds times of zero, which no win could beat, so every record is set to 9999
    // before two games get times of their own.
    for (std::size_t n = 0; n < RecordCount; ++n) table.record(n).setDefault();
    table(4, 2).setTime(60);
    table(6, 0).setTime(100);
    return table;
}
}  // namespace

TEST(PendingEntry, AWonTimeWaitsOnlyWhenItBeatsTheStoredOrWaitingOne) {
    const struct {
        const char* situation;
        std::vector<WonTime> waiting;
        WonTime offer;
        // True only for a time strictly below both the stored one and the one waiting for that
        // game: with 60 stored and 50 waiting, 55 is refused and 49 passes.
        bool beats;
        // Depends on the game, not the time: while only (4, 2) waits, an offer for (6, 0) finds
        // another waiting even at 100, which beats nothing.
        bool othersWait;
    } cases[] = {
        {"nothing waits, better than the stored time", {}, {4, 2, 59}, true, false},
        {"nothing waits, as good as the stored time", {}, {4, 2, 60}, false, false},
        {"nothing waits, 9999 against a default entry", {}, {3, 0, 9999}, false, false},
        {"the same win handled again", {{4, 2, 50}}, {4, 2, 50}, false, false},
        {"a better time for the waiting game", {{4, 2, 50}}, {4, 2, 49}, true, false},
        {"a worse time for the waiting game, better than the stored one", {{4, 2, 50}}, {4, 2, 55}, false, false},
        {"another game, not better", {{4, 2, 50}}, {6, 0, 100}, false, true},
        {"another game, better", {{4, 2, 50}}, {6, 0, 99}, true, true},
    };
    const ScoreTable stored = storedTable();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        PendingEntry pending;
        for (const WonTime& won : c.waiting) pending.wait(won);
        EXPECT_EQ(pending.beats(stored, c.offer), c.beats);
        EXPECT_EQ(pending.othersWait(c.offer), c.othersWait);
    }
}

TEST(PendingEntry, TimesWaitOnePerGameUntilTheFileHoldsThem) {
    PendingEntry pending;
    EXPECT_FALSE(pending.waiting());
    pending.wait({4, 2, 50});
    pending.wait({6, 0, 70});  // its store failed, or came too late
    pending.wait({4, 2, 45});  // a better time replaces its game's
    // Order counts in this comparison: the replaced time gives up its first place and the better
    // one stands at the end.
    EXPECT_EQ(pending.times(), (std::vector<WonTime>{{6, 0, 70}, {4, 2, 45}}));

    // Time and game must both match: a store of 50 that ends after 45 began to wait must not drop
    // the 45, which the file still lacks.
    pending.stored({4, 2, 50});  // not the time that waits: nothing changes
    EXPECT_EQ(pending.times().size(), 2u);
    pending.stored({6, 0, 70});
    EXPECT_EQ(pending.times(), (std::vector<WonTime>{{4, 2, 45}}));
    pending.stored({4, 2, 45});
    EXPECT_FALSE(pending.waiting());
}
