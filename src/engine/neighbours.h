// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game_state.h"

#include <cstdint>

// True when the cell (x, y, z) moved by (dx, dy, dz) is another cell of the
// cube. Callers pass offsets of -1, 0 or 1.
constexpr bool IsNeighbour(const GameState& state, std::int32_t x, std::int32_t y, std::int32_t z,
                           std::int32_t dx, std::int32_t dy, std::int32_t dz) {
    return InRange(x + dx, 0, state.FieldMax) && InRange(y + dy, 0, state.FieldMax) &&
           InRange(z + dz, 0, state.FieldMax) && !(dx == 0 && dy == 0 && dz == 0);
}

// Calls visit(CellPos) for each neighbour of p inside the cube, dx outermost
// and dz innermost. The order matters: region opening is depth first in it.
template <typename Visit>
void forEachNeighbour(const GameState& state, CellPos p, Visit&& visit) {
    for (std::int32_t dx = -1; dx <= 1; ++dx)
        for (std::int32_t dy = -1; dy <= 1; ++dy)
            for (std::int32_t dz = -1; dz <= 1; ++dz)
                if (IsNeighbour(state, p.column, p.row, p.layer, dx, dy, dz))
                    visit(CellPos{p.column + dx, p.row + dy, p.layer + dz});
}
