// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game_state.h"

#include <cstdint>

enum class MoveResult { InPlay, Exploded, Won };

// Marks a hidden cell (mine or not). True when a mark was put on it.
bool MarkCell(GameState& state, std::int32_t column, std::int32_t row, std::int32_t layer);

// Opens a hidden cell, unmarks a marked one; opens the region around a cell
// without neighbouring mines.
MoveResult OpenCell(GameState& state, std::int32_t column, std::int32_t row, std::int32_t layer);

// Opens every neighbour of (x, y, z), depth first through cells without
// neighbouring mines. Precondition: the cell is open with count 0.
void OpenAround(GameState& state, std::int32_t x, std::int32_t y, std::int32_t z);

// Takes the last explosion back. True when there was one to take back.
bool UndoExplosion(GameState& state);

// The settings mode: the board shows an empty layer 0 of the largest cube
// and takes no presses. Leaving it takes a new game.
void EnterSettingsMode(GameState& state);
