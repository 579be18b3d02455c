// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/actions.h"

#include "engine/cell.h"
#include "engine/neighbours.h"

#include "engine/always_assert.h"

namespace {
// Presses change a cell by the arithmetic of its value and keep MinesLeft and CellsLeft in step
// with it, so a win shows as CellsLeft at 0 without recounting the cube.
constexpr std::int32_t OpenEmpty = cellValue(0, CellState::Open);
}

bool MarkCell(GameState& state, CellPos marked) {
    std::int32_t& cell = fieldAt(state, marked);
    if (stateOf(cell) != CellState::Hidden) return false;
    // Hidden to marked is one less, 1999 to 1998 for a mine; MinesLeft falls for a mark on a
    // mine-free cell too.
    --cell;
    --state.MinesLeft;
    return true;
}

MoveResult OpenCell(GameState& state, CellPos pressed) {
    std::int32_t& cell = fieldAt(state, pressed);
    const CellState before = stateOf(cell);
    // CellsLeft counts no mines, so opening one must not lower it.
    if (before == CellState::Hidden && countOf(cell) < MineCountMark) --state.CellsLeft;
    if (before == CellState::Marked) ++state.MinesLeft;
    if (before != CellState::Open) ++cell;  // marked -> hidden, hidden -> open

    if (cell == OpenEmpty) OpenAround(state, pressed);
    if (cell == ExplodedValue) {
        state.Alive = false;
        state.ExplodedCell = pressed;
        return MoveResult::Exploded;
    }
    if (state.CellsLeft == 0 && state.Alive) return MoveResult::Won;
    return MoveResult::InPlay;
}

void OpenAround(GameState& state, CellPos centre) {
    ALWAYS_ASSERT(fieldAt(state, centre) == OpenEmpty);
    forEachNeighbour(state, centre, [&](CellPos n) {
        std::int32_t& cell = fieldAt(state, n);
        const CellState before = stateOf(cell);
        if (before == CellState::Open) return;
        if (before == CellState::Marked) ++state.MinesLeft;  // the mark goes, its mine comes back
        // The centre's count is 0, so no neighbour is a mine; a marked one was still counted in
        // CellsLeft.
        --state.CellsLeft;
        // Stored before the recursion, so that deeper calls reaching this cell again find it open
        // and stop.
        cell = cellValue(countOf(cell), CellState::Open);
        if (cell == OpenEmpty) OpenAround(state, n);
    });
}

bool UndoExplosion(GameState& state) {
    if (state.Alive) return false;
    state.Cheated = true;
    state.Alive = true;
    // Hidden again, so pressing it explodes anew; MinesLeft needs no change, as the explosion left
    // it alone.
    fieldAt(state, state.ExplodedCell) = MineValue;
    return true;
}

void enterSettingsMode(GameState& state) {
    state.SettingsMode = true;
    // Layer 0 of the largest cube, empty: the size may still grow to 7.
    for (auto& column : state.Field)
        for (auto& row : column) row[0] = cellValue(0, CellState::Hidden);
    state.Layer = 0;
    state.Alive = false;  // no presses until a new game
}
