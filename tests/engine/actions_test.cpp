// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/actions.h"
#include "engine/cell.h"
#include "engine/neighbours.h"
#include "engine_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {
// Edge 4; mines at (0,0,0) and (2,0,0). (1,0,0) counts 2 of them, (0,1,0) one.
GameState twoMineGame() { return gameWithMines(3, {3, 3, 3}, {{0, 0, 0}, {2, 0, 0}}); }

using Action = std::function<void(GameState&, CellPos)>;
// Action returns void, so the results of MarkCell and OpenCell are dropped here; as a setup step
// only their change to the state counts.
const Action mark = [](GameState& s, CellPos p) { MarkCell(s, {p.column, p.row, p.layer}); };
const Action open = [](GameState& s, CellPos p) { OpenCell(s, {p.column, p.row, p.layer}); };
}  // namespace

// Each row starts from a fresh board, runs its setup, then makes one MarkCell call and checks the
// return value, the stored cell value and both counters. A second mark is refused, not toggled;
// taking a mark off is left to OpenCell.
TEST(MarkCell, MarksHiddenCellsOnly) {
    struct Case {
        const char* cell;
        CellPos at;
        Action before;
        bool marks;
        std::int32_t value;
    };
    const Case cases[] = {
        {"hidden, no mine", {1, 0, 0}, nullptr, true, cellValue(2, CellState::Marked)},
        {"hidden mine", {0, 0, 0}, nullptr, true, MarkedMineValue},
        {"marked", {1, 0, 0}, mark, false, cellValue(2, CellState::Marked)},
        {"marked mine", {0, 0, 0}, mark, false, MarkedMineValue},
        {"open", {1, 0, 0}, open, false, cellValue(2, CellState::Open)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        GameState state = twoMineGame();
        // An empty std::function tests false, and calling one would throw std::bad_function_call,
        // so rows with nullptr skip the setup.
        if (c.before) c.before(state, c.at);
        // Copied after the setup so that the comparison covers the tested call alone. In the
        // "marked" row the setup lowers MinesLeft from 2 to 1, and the refused second mark must
        // leave it at 1.
        const GameState before = state;
        EXPECT_EQ(MarkCell(state, {c.at.column, c.at.row, c.at.layer}), c.marks);
        EXPECT_EQ(fieldAt(state, c.at), c.value);
        EXPECT_EQ(state.MinesLeft, before.MinesLeft - (c.marks ? 1 : 0));
        EXPECT_EQ(state.CellsLeft, before.CellsLeft);
        EXPECT_EQ(invariantViolations(state), "");
    }
}

TEST(MarkCell, HasNoLimitSoTheMineCounterGoesNegative) {
    GameState state = twoMineGame();
    // Four hidden cells without mines are marked on a board with two mines, so the counter ends at
    // 2 - 4 = -2.
    for (std::int32_t column = 0; column <= 3; ++column) MarkCell(state, {column, 2, 2});
    EXPECT_EQ(state.MinesLeft, -2);
    EXPECT_EQ(invariantViolations(state), "");
}

TEST(OpenCell, ActsOnEachKindOfCell) {
    struct Case {
        const char* cell;
        CellPos at;
        Action before;
        std::int32_t value;
        std::int32_t minesLeftChange;
        std::int32_t cellsLeftChange;
        MoveResult result;
    };
    // The neighbour count survives each change of state: a cell with count 2 holds 6 when marked,
    // 7 when hidden and 8 when open. A press on a mark only moves 6 to 7 and adds one to
    // MinesLeft, so a marked mine takes a second press to explode.
    const Case cases[] = {
        {"hidden, no mine", {1, 0, 0}, nullptr, cellValue(2, CellState::Open), 0, -1, MoveResult::InPlay},
        {"marked: only unmarked", {1, 0, 0}, mark, cellValue(2, CellState::Hidden), +1, 0, MoveResult::InPlay},
        {"marked mine: only unmarked", {0, 0, 0}, mark, MineValue, +1, 0, MoveResult::InPlay},
        {"open", {0, 1, 0}, open, cellValue(1, CellState::Open), 0, 0, MoveResult::InPlay},
        {"hidden mine", {2, 0, 0}, nullptr, ExplodedValue, 0, 0, MoveResult::Exploded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        GameState state = twoMineGame();
        if (c.before) c.before(state, c.at);
        const GameState before = state;
        EXPECT_EQ(OpenCell(state, {c.at.column, c.at.row, c.at.layer}), c.result);
        EXPECT_EQ(fieldAt(state, c.at), c.value);
        EXPECT_EQ(state.MinesLeft - before.MinesLeft, c.minesLeftChange);
        EXPECT_EQ(state.CellsLeft - before.CellsLeft, c.cellsLeftChange);
        EXPECT_EQ(state.Alive, c.result != MoveResult::Exploded);
        // ExplodedCell is compared only after an explosion; UndoExplosion uses it to find the cell
        // it must restore.
        if (c.result == MoveResult::Exploded) {
            EXPECT_EQ(state.ExplodedCell, c.at);
        }
        EXPECT_EQ(invariantViolations(state), "");
    }
}

TEST(OpenCell, OpensTheRegionThroughAllTwentySixDirections) {
    // Mines on the whole shell of an edge-5 cube: the centre counts none, each
    // of its 26 neighbours touches the shell. One press opens exactly those 27.
    std::vector<CellPos> shell;
    // The walk needs only a cube size, so a default-constructed state serves; the test counts on
    // that default being the edge-5 cube.
    GameState probe;
    forEachCell(probe, [&](CellPos p) {
        if (!(InRange(p.column, 1, 3) && InRange(p.row, 1, 3) && InRange(p.layer, 1, 3))) shell.push_back(p);
    });
    GameState state = gameWithMines(4, {2, 2, 2}, shell);
    // The shell holds 125 - 27 = 98 mines, so opening the 27 inner cells brings CellsLeft to 0 and
    // wins in one press.
    EXPECT_EQ(OpenCell(state, {2, 2, 2}), MoveResult::Won) << "the 27 inner cells are all the free cells";
    forEachCell(state, [&](CellPos p) {
        SCOPED_TRACE(testing::Message() << p.column << "," << p.row << "," << p.layer);
        const std::int32_t v = fieldAt(state, p);
        const bool inner = InRange(p.column, 1, 3) && InRange(p.row, 1, 3) && InRange(p.layer, 1, 3);
        if (p == CellPos{2, 2, 2}) {
            EXPECT_EQ(v, cellValue(0, CellState::Open));
        } else if (inner) {
            // The inner cells around the centre touch 9, 15 or 19 shell mines, depending on
            // whether they share a face, an edge or a corner with it. Such numbered cells are
            // opened but spread no further, so the shell stays hidden.
            EXPECT_TRUE(stateOf(v) == CellState::Open && countOf(v) > 0);
        } else {
            EXPECT_EQ(v, MineValue);
        }
    });
    EXPECT_EQ(state.CellsLeft, 0);
    EXPECT_EQ(invariantViolations(state), "");
}

TEST(OpenCell, RegionOpeningOpensMarksAndGivesTheirMinesBack) {
    // One mine in a corner: a press in the opposite corner opens every free cell.
    GameState state = gameWithMines(3, {3, 3, 3}, {{0, 0, 0}});
    MarkCell(state, {2, 2, 2});  // inside the region
    MarkCell(state, {1, 0, 0});  // on its border, next to the mine
    MarkCell(state, {0, 0, 0});  // the mine itself stays marked
    ASSERT_EQ(state.MinesLeft, -2);
    EXPECT_EQ(OpenCell(state, {3, 3, 3}), MoveResult::Won);
    // One mine less three marks gave -2. The opening removes the two marks on free cells and adds
    // them back, while the mark on the mine stays: 1 - 1 = 0.
    EXPECT_EQ(state.MinesLeft, 0);
    EXPECT_EQ(state.CellsLeft, 0);
    EXPECT_EQ(cellsWhere(state, [](std::int32_t v) { return stateOf(v) == CellState::Open; }), 63);
    EXPECT_EQ(fieldAt(state, {0, 0, 0}), MarkedMineValue);
    EXPECT_EQ(invariantViolations(state), "");

    const GameState won = state;  // an open empty cell opens its region again and finds nothing
    EXPECT_EQ(OpenCell(state, {3, 3, 3}), MoveResult::Won);
    EXPECT_EQ(state.Field, won.Field);
}

TEST(GamePhases, WonStaysWonUntilAHiddenMineIsOpened) {
    // Mines in two corners of layer 0; every free cell lies in one region.
    GameState state = gameWithMines(3, {3, 3, 3}, {{0, 0, 0}, {3, 3, 0}});
    MarkCell(state, {3, 3, 0});
    ASSERT_EQ(OpenCell(state, {3, 3, 3}), MoveResult::Won);
    EXPECT_EQ(OpenCell(state, {3, 3, 3}), MoveResult::Won) << "open cell";
    // The press only takes the mark off, yet the result is Won, because it follows from CellsLeft
    // being 0 and not from a cell having been opened.
    EXPECT_EQ(OpenCell(state, {3, 3, 0}), MoveResult::Won) << "marked mine, now unmarked";
    EXPECT_EQ(fieldAt(state, {3, 3, 0}), MineValue);
    EXPECT_TRUE(MarkCell(state, {0, 0, 0})) << "a hidden mine can still be marked";
    // The explosion takes precedence over the win, although CellsLeft is still 0.
    EXPECT_EQ(OpenCell(state, {3, 3, 0}), MoveResult::Exploded);
    EXPECT_FALSE(state.Alive);
    // The parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas in CellPos{3, 3, 0} would otherwise split the macro argument.
    EXPECT_EQ(state.ExplodedCell, (CellPos{3, 3, 0}));
    EXPECT_EQ(invariantViolations(state), "");
}

TEST(GamePhases, UndoTakesOneExplosionBack) {
    GameState state = twoMineGame();
    EXPECT_FALSE(UndoExplosion(state)) << "nothing to take back while alive";
    EXPECT_FALSE(state.Cheated);

    OpenCell(state, {1, 0, 0});
    // Copied after a successful opening and before the loss, so the undo must restore a game in
    // progress with 61 free cells left, not a new one.
    const GameState beforeLoss = state;
    ASSERT_EQ(OpenCell(state, {2, 0, 0}), MoveResult::Exploded);
    EXPECT_TRUE(UndoExplosion(state));
    EXPECT_TRUE(state.Alive && state.Cheated);
    EXPECT_EQ(state.Field, beforeLoss.Field) << "the mine is hidden again, not marked";
    EXPECT_EQ(state.CellsLeft, beforeLoss.CellsLeft);
    EXPECT_EQ(state.MinesLeft, beforeLoss.MinesLeft);
    // The first undo set Alive again, so there is no second explosion to take back.
    EXPECT_FALSE(UndoExplosion(state)) << "a second undo";
    EXPECT_EQ(invariantViolations(state), "");
}

TEST(GamePhases, UndoAfterTheLastFreeCellIsAWin) {
    GameState state = gameWithMines(3, {3, 3, 3}, {{0, 0, 0}, {3, 3, 0}});
    ASSERT_EQ(OpenCell(state, {3, 3, 3}), MoveResult::Won);
    ASSERT_EQ(OpenCell(state, {0, 0, 0}), MoveResult::Exploded) << "won -> lost";
    EXPECT_TRUE(UndoExplosion(state));
    // The pressed cell is already open and CellsLeft has stayed 0 through loss and undo, so this
    // press merely decides the win again. Cheated survives it, which lets a win after an undo be
    // told from other wins.
    EXPECT_EQ(OpenCell(state, {3, 3, 3}), MoveResult::Won);
    EXPECT_TRUE(state.Cheated);
}

TEST(GamePhases, TheSettingsModeClearsLayer0OfTheLargestCubeAndTakesNoPresses) {
    GameState state = gameWithMines(3, {0, 0, 1}, {{3, 3, 0}, {2, 0, 0}});
    // This opens a whole region, so layer 0 holds opened cells as well as the two mines, and the
    // clearing below has something to overwrite.
    OpenCell(state, {0, 0, 1});
    state.Layer = 2;
    state.Field[6][6][0] = 12345;  // outside the edge-4 cube: cleared all the same
    const GameState before = state;
    enterSettingsMode(state);
    EXPECT_TRUE(state.SettingsMode);
    EXPECT_FALSE(state.Alive);
    EXPECT_EQ(state.Layer, 0);
    for (int column = 0; column < MaxEdge; ++column)
        for (int row = 0; row < MaxEdge; ++row) {
            EXPECT_EQ(state.Field[column][row][0], cellValue(0, CellState::Hidden)) << column << "," << row;
            EXPECT_EQ(state.Field[column][row][1], before.Field[column][row][1]) << "other layers stay";
        }
    // The counters are left as they were, although both mines lay in layer 0 and are now gone from
    // the field. Until the next reset they do not describe the board.
    EXPECT_EQ(state.MinesLeft, before.MinesLeft);
    EXPECT_EQ(state.CellsLeft, before.CellsLeft);
}

TEST(GamePhases, UndoLooksOnlyAtAliveSoItActsInTheSettingsMode) {
    GameState state = twoMineGame();
    ResetGame(state);
    enterSettingsMode(state);
    // No explosion took place; a false Alive is enough. ExplodedCell is (0,0,0) after the reset,
    // so the undo writes a hidden mine there over the empty cell.
    EXPECT_TRUE(UndoExplosion(state));
    EXPECT_TRUE(state.Alive && state.Cheated);
    EXPECT_EQ(state.Field[0][0][0], MineValue) << "the cell ExplodedCell names after a reset";
}
