// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/mines.h"

#include "engine/cell.h"
#include "engine/neighbours.h"

#include "engine/always_assert.h"
#include <memory>
#include <random>

RandomSource makeSeededRandom(std::uint32_t seed) {
    // shared_ptr keeps the generator's state shared between copies of the function.
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine](std::int32_t n) {
        return std::uniform_int_distribution<std::int32_t>(0, n - 1)(*engine);
    };
}

void PlaceMines(GameState& state, CellPos pressed, const RandomSource& random) {
    ALWAYS_ASSERT(InRange(state.FieldMax, SmallestFieldMax, LargestFieldMax));
    ALWAYS_ASSERT(InRange(state.MineCount, 1, cellCount(state) - 1));

    const std::int32_t edge = edgeOf(state);
    state.FirstClick = false;
    fieldAt(state, pressed) = MineValue;  // stands in for a mine so none lands on it
    state.MinesLeft = 0;                  // counts the mines placed until the end
    while (state.MinesLeft != state.MineCount) {
        // A braced list is evaluated in order: column, row, then layer is drawn.
        const CellPos drawn{random(edge), random(edge), random(edge)};
        std::int32_t& cell = fieldAt(state, drawn);
        if (cell == cellValue(0, CellState::Hidden)) {
            cell = MineValue;
            ++state.MinesLeft;
        }
    }
    fieldAt(state, pressed) = cellValue(0, CellState::Hidden);

    forEachCell(state, [&](CellPos p) {
        if (fieldAt(state, p) == MineValue) return;
        std::int32_t mines = 0;
        forEachNeighbour(state, p, [&](CellPos n) { mines += fieldAt(state, n) == MineValue; });
        fieldAt(state, p) = cellValue(mines, CellState::Hidden);
    });
}
