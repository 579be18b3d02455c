// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/game_state.h"

enum class MoveResult { InPlay, Exploded, Won };

// Marks a hidden cell (mine or not). True when a mark was put on it.
bool MarkCell(GameState& state, CellPos cell);

// Opens a hidden cell, unmarks a marked one; opens the region around a cell
// without neighbouring mines.
MoveResult OpenCell(GameState& state, CellPos cell);

// Opens every neighbour of the cell, depth first through cells without
// neighbouring mines. Precondition: the cell is open with count 0.
void OpenAround(GameState& state, CellPos cell);

// Takes the last explosion back. True when there was one to take back.
bool UndoExplosion(GameState& state);

// The settings mode: the board shows an empty layer 0 of the largest cube
// and takes no presses. Leaving it takes a new game.
void enterSettingsMode(GameState& state);
