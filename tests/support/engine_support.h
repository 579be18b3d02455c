// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/game_state.h"
#include "engine/mines.h"

#include <string>
#include <vector>

// A random source that yields the coordinates of the given cells in turn,
// column, row, layer, exactly as the mine placement draws them.
RandomSource scriptedDraws(std::vector<CellPos> cells);

// Resets a game of the given size and places the given mines around the
// pressed cell (which must not be one of them).
GameState gameWithMines(std::int32_t fieldMax, CellPos pressed, const std::vector<CellPos>& mines);

// A game state showing the given layer of a cube with edge fieldMax + 1.
GameState shownLayer(std::int32_t fieldMax, std::int32_t layer);
// The same for a new game: every cell hidden.
GameState emptyLayer(std::int32_t fieldMax, std::int32_t layer);

// How many cells of the cube satisfy the condition on their value.
template <typename Condition>
std::int32_t cellsWhere(const GameState& state, Condition condition) {
    std::int32_t count = 0;
    forEachCell(state, [&](CellPos p) { count += condition(fieldAt(state, p)) ? 1 : 0; });
    return count;
}

// The invariants every game keeps between two operations (outside the
// settings mode). Empty when they all hold, else what is wrong.
std::string invariantViolations(const GameState& state);
