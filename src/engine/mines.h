// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/game_state.h"

#include <cstdint>
#include <functional>

// Returns a uniformly distributed integer in 0..n-1. Injected so that tests
// can script where the mines fall.
using RandomSource = std::function<std::int32_t(std::int32_t n)>;

// The program's source: a Mersenne Twister seeded once.
RandomSource makeSeededRandom(std::uint32_t seed);

// Places MineCount mines anywhere in the cube except on the pressed cell,
// then gives every mine-free cell its neighbour count.
// Preconditions: FirstClick, every cube cell hidden and empty, FieldMax 3..6,
// MineCount 1..cells-1 (otherwise the draws could never end).
void PlaceMines(GameState& state, CellPos pressed, const RandomSource& random);
