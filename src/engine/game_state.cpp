// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/game_state.h"

#include "engine/cell.h"

// Puts cells, counters and flags back for a new game; FieldMax and MineCount must already be set:
// edge 5 with 15 mines gives CellsLeft 110.
void ResetGame(GameState& state) {
    state.FirstClick = true;
    state.Paused = false;
    state.Layer = 0;
    state.Alive = true;
    state.Cheated = false;
    state.CellsLeft = cellCount(state) - state.MineCount;
    state.MinesLeft = state.MineCount;
    state.ExplodedCell = CellPos{};
    forEachCell(state, [&](CellPos p) { fieldAt(state, p) = cellValue(0, CellState::Hidden); });
}
