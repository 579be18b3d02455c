// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/game_state.h"

#include <cstdint>

// True when the cell moved by (dx, dy, dz) along column, row and layer is
// another cell of the cube. Callers pass offsets of -1, 0 or 1.
constexpr bool IsNeighbour(const GameState& state, CellPos cell, std::int32_t dx, std::int32_t dy, std::int32_t dz) {
    return InRange(cell.column + dx, 0, state.FieldMax) && InRange(cell.row + dy, 0, state.FieldMax) &&
           InRange(cell.layer + dz, 0, state.FieldMax) && !(dx == 0 && dy == 0 && dz == 0);
}

// Calls visit(CellPos) for each neighbour of p inside the cube, dx outermost
// and dz innermost. The order matters: region opening is depth first in it.
template <typename Visit>
void forEachNeighbour(const GameState& state, CellPos p, Visit&& visit) {
    for (std::int32_t dx = -1; dx <= 1; ++dx)
        for (std::int32_t dy = -1; dy <= 1; ++dy)
            for (std::int32_t dz = -1; dz <= 1; ++dz)
                if (IsNeighbour(state, p, dx, dy, dz))
                    visit(CellPos{p.column + dx, p.row + dy, p.layer + dz});
}
