// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine_support.h"

#include "engine/cell.h"
#include "engine/neighbours.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

// Builds game states for tests and checks them. A wanted mine layout becomes a flat list of
// coordinates that replaces the random numbers, so the engine's own placement puts the mines
// there. The invariant check recounts the whole cube in two passes and compares the result with
// the counters in the state; its text stays empty when all of them agree.
RandomSource scriptedDraws(std::vector<CellPos> cells) {
    // List and position are both shared, so copies of the returned function continue one sequence
    // instead of each starting again at the first coordinate.
    auto draws = std::make_shared<std::vector<std::int32_t>>();
    for (const CellPos& c : cells) draws->insert(draws->end(), {c.column, c.row, c.layer});
    auto next = std::make_shared<std::size_t>(0);
    return [draws, next](std::int32_t n) {
        if (*next >= draws->size()) {
            ADD_FAILURE() << "the placement drew more numbers than scripted";
            return std::int32_t{0};
        }
        const std::int32_t value = (*draws)[(*next)++];
        EXPECT_TRUE(InRange(value, 0, n - 1)) << "scripted draw " << value << " outside 0.." << n - 1;
        return value;
    };
}

GameState shownLayer(std::int32_t fieldMax, std::int32_t layer) {
    GameState state;
    state.FieldMax = fieldMax;
    state.Layer = layer;
    return state;
}

GameState emptyLayer(std::int32_t fieldMax, std::int32_t layer) {
    GameState state = shownLayer(fieldMax, layer);
    ResetGame(state);
    // Set again so that the requested layer holds whatever the reset leaves there.
    state.Layer = layer;
    return state;
}

GameState gameWithMines(std::int32_t fieldMax, CellPos pressed, const std::vector<CellPos>& mines) {
    GameState state;
    state.FieldMax = fieldMax;
    state.MineCount = static_cast<std::int32_t>(mines.size());
    ResetGame(state);
    PlaceMines(state, {pressed.column, pressed.row, pressed.layer}, scriptedDraws(mines));
    return state;
}

std::string invariantViolations(const GameState& state) {
    std::ostringstream out;
    auto where = [](CellPos p) {
        std::ostringstream text;
        text << "(" << p.column << "," << p.row << "," << p.layer << ")";
        return text.str();
    };

    if (!InRange(state.Layer, 0, state.FieldMax)) out << "Layer " << state.Layer << " outside the cube; ";

    std::int32_t mines = 0, closedFree = 0, marked = 0, exploded = 0;
    // Neighbour counts from the mines' side, independently of how the rules count.
    Cube trueCounts{};
    // This pass has to finish before the next one compares: a cell's count is complete only once
    // every mine has been visited.
    forEachCell(state, [&](CellPos p) {
        if (!isMine(fieldAt(state, p))) return;
        ++mines;
        forEachNeighbour(state, p, [&](CellPos n) { ++trueCounts[n.column][n.row][n.layer]; });
    });
    forEachCell(state, [&](CellPos p) {
        const std::int32_t v = fieldAt(state, p);
        if (state.FirstClick && v != cellValue(0, CellState::Hidden))
            out << "cell " << where(p) << " holds " << v << " before the first press; ";
        if (v < 0 || v > ExplodedValue) out << "cell " << where(p) << " holds " << v << "; ";
        if (stateOf(v) == CellState::Marked) ++marked;
        if (v == ExplodedValue) {
            ++exploded;
            if (state.Alive) out << "exploded cell " << where(p) << " while alive; ";
            if (!(state.ExplodedCell == p)) out << "ExplodedCell does not name " << where(p) << "; ";
        }
        // Marks and explosions are tallied above for mines too; from here on only free cells
        // matter. A marked free cell still counts as closed.
        if (isMine(v)) return;
        if (stateOf(v) != CellState::Open) ++closedFree;
        if (!state.FirstClick && countOf(v) != trueCounts[p.column][p.row][p.layer])
            out << "cell " << where(p) << " counts " << countOf(v) << " mines, not "
                << trueCounts[p.column][p.row][p.layer] << "; ";
    });

    if (!state.FirstClick && mines != state.MineCount)
        out << mines << " mines in the cube, MineCount " << state.MineCount << "; ";
    // Before the first press no mine is placed yet, so the number comes from subtraction: 64 cells
    // with 10 mines give 54. Afterwards it is the free cells found closed.
    const std::int32_t expectedCellsLeft =
        state.FirstClick ? cellCount(state) - state.MineCount : closedFree;
    if (state.CellsLeft != expectedCellsLeft)
        out << "CellsLeft " << state.CellsLeft << ", expected " << expectedCellsLeft << "; ";
    // Marks on free cells count as well, so the expected value can fall below zero: 10 mines with
    // 11 marks require -1.
    if (state.MinesLeft != state.MineCount - marked)
        out << "MinesLeft " << state.MinesLeft << " with " << marked << " marks; ";
    if (exploded > 1) out << exploded << " exploded cells; ";
    return out.str();
}
