#pragma once

#include "game_state.h"
#include "mines.h"

#include <string>
#include <vector>

// A random source that yields the coordinates of the given cells in turn,
// column, row, layer, exactly as the mine placement draws them.
RandomSource scriptedDraws(std::vector<CellPos> cells);

// Resets a game of the given size and places the given mines around the
// pressed cell (which must not be one of them).
GameState gameWithMines(std::int32_t fieldMax, CellPos pressed, const std::vector<CellPos>& mines);

// The invariants every game keeps between two operations (outside the
// settings mode). Empty when they all hold, else what is wrong.
std::string invariantViolations(const GameState& state);
