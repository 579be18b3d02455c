// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/actions.h"
#include "engine/cell.h"
#include "engine/mines.h"
#include "engine_support.h"
#include "test_seed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <cstdio>

namespace {
constexpr std::int32_t SmallestMineCount[] = {5, 10, 17, 27};  // edge 4..7
}  // namespace

// Plays whole games with random presses, marks and undos over every size and
// mine count the game offers, and checks the invariants after every step.
// Rerun a failure with QUADERFELD_SEED=<seed>.
TEST(RandomGames, KeepEveryInvariantThroughWholeGames) {
    const std::uint32_t seed = testSeed();
    SCOPED_TRACE(testing::Message() << "seed " << seed << " (rerun with QUADERFELD_SEED=" << seed << ")");
    const RandomSource random = makeSeededRandom(seed);
    constexpr int Games = 10'240;  // 160 of each of the 64 settings
    constexpr int MaxSteps = 600;
    int wins = 0, losses = 0, undos = 0, steps = 0;

    for (int game = 0; game < Games; ++game) {
        GameState state;
        state.FieldMax = 3 + (game / 16) % 4;
        state.MineCount = SmallestMineCount[state.FieldMax - 3] + game % 16;
        ResetGame(state);
        int step = -1;  // -1: right after the reset
        auto check = [&] {
            const std::string broken = invariantViolations(state);
            if (!broken.empty()) ADD_FAILURE() << "game " << game << ", step " << step << ": " << broken;
            return broken.empty();
        };
        if (!check()) return;

        for (step = 0; step < MaxSteps; ++step, ++steps) {
            const std::int32_t edge = edgeOf(state);
            const int action = random(20);
            CellPos p{random(edge), random(edge), random(edge)};
            // Mostly play like someone who knows where the mines are, so
            // that games get won too: aim at a mine-free cell not yet open.
            for (int tries = 0; tries < 50 && action % 4 != 0 && !state.FirstClick &&
                                (isMine(fieldAt(state, p)) || stateOf(fieldAt(state, p)) == CellState::Open);
                 ++tries)
                p = {random(edge), random(edge), random(edge)};
            state.Layer = p.layer;

            if (!state.Alive) {
                if (action < 10) break;  // give up the lost game
                EXPECT_TRUE(UndoExplosion(state));
                ++undos;
                if (!check()) return;
                continue;
            }
            if (state.FirstClick) {
                PlaceMines(state, {p.column, p.row, p.layer}, random);
                EXPECT_FALSE(isMine(fieldAt(state, p)));
                if (!check()) return;
            }
            MoveResult result = MoveResult::InPlay;
            if (action < 6) {
                const bool hidden = stateOf(fieldAt(state, p)) == CellState::Hidden;
                EXPECT_EQ(MarkCell(state, {p.column, p.row, p.layer}), hidden);
            } else if (action < 19) {
                result = OpenCell(state, {p.column, p.row, p.layer});
            } else {
                EXPECT_FALSE(UndoExplosion(state)) << "undo while alive";
            }
            if (!check()) return;
            if (result == MoveResult::Exploded) ++losses;
            if (result == MoveResult::Won) {
                EXPECT_EQ(state.CellsLeft, 0);
                ++wins;
                if (random(2) == 0) break;  // else play on after the win
            }
        }
    }
    // The run must have exercised every ending, or it proves little.
    EXPECT_GT(wins, Games / 20);
    EXPECT_GT(losses, Games / 2);
    EXPECT_GT(undos, Games / 4);
    std::printf("[ info ] %d games, %d steps, %d wins, %d losses, %d undos, seed %u\n", Games, steps, wins,
                losses, undos, seed);
}
