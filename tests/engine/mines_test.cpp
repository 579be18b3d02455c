// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/cell.h"
#include "engine/mines.h"
#include "engine/neighbours.h"
#include "engine_support.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {
// Only FieldMax is set, because which cells are neighbours depends on the cube size and not on
// what the cells hold.
std::vector<CellPos> neighboursOf(std::int32_t fieldMax, CellPos p) {
    GameState state;
    state.FieldMax = fieldMax;
    std::vector<CellPos> cells;
    forEachNeighbour(state, p, [&](CellPos n) { cells.push_back(n); });
    return cells;
}

// This compares with the hidden mine value, so marked or exploded mines are not counted; it suits
// boards fresh from PlaceMines.
std::int32_t minesIn(const GameState& state) {
    return cellsWhere(state, [](std::int32_t v) { return v == MineValue; });
}
}  // namespace

TEST(PlaceMines, CountsEveryNeighbourInThreeDimensions) {
    struct Case {
        const char* where;
        CellPos cell;
        std::int32_t neighbours;
    };
    // A cell has 2 positions along an axis where it touches the border and 3 elsewhere, less the
    // cell itself: 2 * 2 * 2 - 1 = 7, 3 * 2 * 2 - 1 = 11, 3 * 3 * 2 - 1 = 17 and 3 * 3 * 3 - 1 =
    // 26.
    const Case cases[] = {
        {"corner", {0, 0, 0}, 7}, {"edge", {1, 0, 0}, 11}, {"face", {1, 1, 0}, 17}, {"inner", {1, 1, 1}, 26}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const auto mines = neighboursOf(3, c.cell);
        ASSERT_EQ(static_cast<std::int32_t>(mines.size()), c.neighbours);
        // With every neighbour mined, the count must equal their number. The neighbourhoods reach
        // index 2 at most, so (3,3,3) stays free.
        const GameState state = gameWithMines(3, {3, 3, 3}, mines);
        EXPECT_EQ(fieldAt(state, c.cell), cellValue(c.neighbours, CellState::Hidden));
        EXPECT_EQ(invariantViolations(state), "");
    }
}

TEST(PlaceMines, DrawsColumnThenRowThenLayerAndDropsTakenCells) {
    GameState state;
    state.FieldMax = 3;
    state.MineCount = 2;
    ResetGame(state);
    // The three coordinates differ within each cell, so drawing the axes in another order would
    // put the mines elsewhere.
    const CellPos pressed{1, 2, 3}, first{0, 1, 2}, second{3, 0, 1};
    // The pressed cell and a cell that is already a mine are drawn and dropped.
    PlaceMines(state, {pressed.column, pressed.row, pressed.layer}, scriptedDraws({pressed, first, first, second}));
    EXPECT_EQ(fieldAt(state, first), MineValue);
    EXPECT_EQ(fieldAt(state, second), MineValue);
    EXPECT_EQ(stateOf(fieldAt(state, pressed)), CellState::Hidden);
    EXPECT_EQ(minesIn(state), 2);
    EXPECT_FALSE(state.FirstClick);
    EXPECT_EQ(state.MinesLeft, 2);
    EXPECT_EQ(invariantViolations(state), "");
}

TEST(PlaceMines, NeverOnThePressedCellForAnySizeAndMineCount) {
    const RandomSource random = makeSeededRandom(20261215);
    for (std::int32_t fieldMax = 3; fieldMax <= 6; ++fieldMax) {
        const std::int32_t cells = (fieldMax + 1) * (fieldMax + 1) * (fieldMax + 1);
        // The game's own range, and the extremes the rules allow (the densest: one free cell).
        for (std::int32_t mines : {1, 5, 20, 42, cells / 2, cells - 1}) {
            SCOPED_TRACE(testing::Message() << "edge " << fieldMax + 1 << ", " << mines << " mines");
            GameState state;
            state.FieldMax = fieldMax;
            state.MineCount = mines;
            ResetGame(state);
            // Braced initialisers are evaluated from left to right, so the fixed seed gives the
            // same cell on each run.
            const CellPos pressed{random(fieldMax + 1), random(fieldMax + 1), random(fieldMax + 1)};
            PlaceMines(state, {pressed.column, pressed.row, pressed.layer}, random);
            EXPECT_FALSE(isMine(fieldAt(state, pressed)));
            EXPECT_EQ(minesIn(state), mines);
            EXPECT_EQ(invariantViolations(state), "");
        }
    }
}

TEST(PlaceMinesDeathTest, RefusesAMineCountThatCouldNeverBePlaced) {
    // The pressed cell must stay free, so 64 cells hold at most 63 mines and 343 at most 342; a
    // count of 0 is refused as well.
    for (auto [fieldMax, mines] : {std::pair{3, 64}, std::pair{3, 0}, std::pair{6, 343}}) {
        GameState state;
        state.FieldMax = fieldMax;
        state.MineCount = mines;
        // The reset lies outside EXPECT_DEATH, so it has to accept these counts and leave the
        // refusal to PlaceMines.
        ResetGame(state);
        EXPECT_DEATH(PlaceMines(state, {0, 0, 0}, makeSeededRandom(1)), "MineCount") << mines << " mines";
    }
}

TEST(SeededRandom, StaysInRangeAndRepeatsForTheSameSeed) {
    const RandomSource a = makeSeededRandom(7), b = makeSeededRandom(7);
    std::set<std::int32_t> seen;
    for (int i = 0; i < 1000; ++i) {
        // The bound is exclusive: a(7) yields 0 to 6. Each source is drawn from once per round,
        // which keeps the two sequences in step.
        const std::int32_t value = a(7);
        ASSERT_TRUE(InRange(value, 0, 6));
        EXPECT_EQ(value, b(7));
        seen.insert(value);
    }
    // Staying in range is not enough, as a constant would pass too; all seven values must turn up.
    EXPECT_EQ(seen.size(), 7u);
}
