// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/cell.h"
#include "engine/game_state.h"
#include "engine/neighbours.h"

#include <gtest/gtest.h>

#include <tuple>

// A cell packs its count and state into one number, 3 * count + state, with Marked as 0, Hidden as
// 1 and Open as 2. For example, 31 = 3 * 10 + 1 is a hidden cell with 10 mines around it. Each row
// is checked by taking the value apart and by building it again.
TEST(CellEncoding, StateAndCountOfEveryKindOfCell) {
    struct Case {
        std::int32_t value;
        CellState state;
        std::int32_t count;
        bool mine;
    };
    // A cell has at most 26 neighbours, so values without a mine end at 80. Mines use the count
    // 666, far above that, and so keep the same three states at 1998 to 2000.
    const Case cases[] = {
        {1, CellState::Hidden, 0, false},          {0, CellState::Marked, 0, false},
        {2, CellState::Open, 0, false},            {31, CellState::Hidden, 10, false},
        {79, CellState::Hidden, 26, false},        {80, CellState::Open, 26, false},
        {1998, CellState::Marked, 666, true},      // a marked mine
        {1999, CellState::Hidden, 666, true},      // a hidden mine
        {2000, CellState::Open, 666, true},        // an exploded one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(stateOf(c.value), c.state);
        EXPECT_EQ(countOf(c.value), c.count);
        EXPECT_EQ(isMine(c.value), c.mine);
        EXPECT_EQ(cellValue(c.count, c.state), c.value);
    }
}

TEST(InRange, IsInclusiveAtBothEnds) {
    const std::tuple<int, int, int, bool> cases[] = {
        {5, 5, 5, true}, {4, 5, 6, false}, {7, 5, 6, false}, {6, 5, 6, true}, {0, 0, 666, true},
        {666, 0, 666, true}, {667, 0, 666, false}, {-1, 0, 666, false},
    };
    for (auto [value, low, high, expected] : cases)
        EXPECT_EQ(InRange(value, low, high), expected) << value << " in " << low << ".." << high;
}

// FieldMax is the highest index, not the edge length: with 3, the indices 0 to 3 are inside. The
// rows leave the cube through each axis in turn, at the low and at the high end, so a bound
// missing on a single axis shows up.
TEST(IsNeighbour, KeepsInsideTheCubeAndExcludesTheCellItself) {
    GameState state;
    state.FieldMax = 3;
    struct Case {
        CellPos cell;
        int dx, dy, dz;
        bool expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, -1, 0, 0, false}, {{0, 0, 0}, 0, -1, 0, false}, {{0, 0, 0}, 0, 0, -1, false},
        {{3, 3, 3}, 0, 0, 0, false},  {{3, 2, 2}, 1, 1, 1, false},  {{2, 3, 2}, 1, 1, 1, false},
        {{2, 2, 3}, 1, 1, 1, false},  {{2, 2, 2}, 1, 1, 1, true},   {{0, 0, 0}, 1, 1, 1, true},
        {{3, 3, 3}, -1, -1, -1, true}, {{1, 1, 1}, -1, 0, 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNeighbour(state, c.cell, c.dx, c.dy, c.dz), c.expected)
            << c.cell.column << "," << c.cell.row << "," << c.cell.layer << " + " << c.dx << "," << c.dy
            << "," << c.dz;
}

TEST(ResetGame, PreparesANewGameOfTheCurrentSize) {
    // CellsLeft counts the free cells, so the mines are subtracted before any is placed: 5 * 5 * 5
    // - 15 = 110, 64 - 20 = 44 and 343 - 27 = 316.
    const std::tuple<int, int, int> cases[] = {{4, 15, 110}, {3, 20, 44}, {6, 27, 316}};
    for (auto [fieldMax, mines, cellsLeft] : cases) {
        GameState state;
        state.FieldMax = fieldMax;
        state.MineCount = mines;
        state.SettingsMode = true;
        // The flags and positions get values that differ from those of a new game, so a field the
        // reset forgets is noticed. FieldMax and MineCount are its input and must come through
        // unchanged.
        state.FirstClick = state.Paused = state.Cheated = true;
        state.Alive = false;
        state.Layer = fieldMax;
        state.MinesLeft = -3;
        state.ExplodedCell = {1, 2, 3};
        ResetGame(state);
        EXPECT_EQ(state.CellsLeft, cellsLeft);
        EXPECT_EQ(state.MinesLeft, mines);
        EXPECT_TRUE(state.FirstClick && state.Alive);
        EXPECT_FALSE(state.Paused || state.Cheated);
        EXPECT_EQ(state.Layer, 0);
        EXPECT_EQ(state.ExplodedCell, (CellPos{0, 0, 0}));
        EXPECT_EQ(state.FieldMax, fieldMax);
        EXPECT_EQ(state.MineCount, mines);
        EXPECT_TRUE(state.SettingsMode) << "the settings mode is not the reset's business";
    }
}

TEST(ResetGame, SetsEveryCellOfTheCubeAndLeavesTheRestAlone) {
    GameState state;
    // The whole array is filled with a value the reset does not write, so that cells outside the
    // smaller cube reveal any stray write.
    for (auto& plane : state.Field)
        for (auto& line : plane) line.fill(ExplodedValue);
    state.FieldMax = 3;
    ResetGame(state);
    for (int c = 0; c < MaxEdge; ++c)
        for (int r = 0; r < MaxEdge; ++r)
            for (int l = 0; l < MaxEdge; ++l) {
                // Inside the cube each cell becomes 1, hidden with count 0; mines come later, with
                // PlaceMines.
                const bool inCube = c <= 3 && r <= 3 && l <= 3;
                EXPECT_EQ(state.Field[c][r][l], inCube ? 1 : ExplodedValue) << c << "," << r << "," << l;
            }
}

TEST(GamePhases, TheBoardTakesPressesOnlyWhileAGameIsOn) {
    const struct {
        const char* phase;
        // A plain function pointer is enough, since lambdas without captures convert to it.
        void (*enter)(GameState&);
        bool accepts;
    } phases[] = {
        {"ready", [](GameState&) {}, true},
        {"paused", [](GameState& s) { s.Paused = true; }, false},
        {"lost", [](GameState& s) { s.Alive = false; }, false},
        {"settings", [](GameState& s) { s.SettingsMode = true; }, false},
        {"won", [](GameState& s) { s.CellsLeft = 0; }, true},
    };
    for (const auto& phase : phases) {
        GameState state;
        ResetGame(state);
        // This has to follow ResetGame, which clears Paused and sets Alive and would wipe out the
        // phase.
        phase.enter(state);
        EXPECT_EQ(acceptsPresses(state), phase.accepts) << phase.phase;
    }
}
