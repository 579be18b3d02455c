// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Each edge length offers sixteen mine counts, from MineBase(edge) (the whole
// part of edge^3 * 0.08) up. Taken from a table, so no rounding can differ.
constexpr std::int32_t MineBase(std::int32_t edge) {
    constexpr std::int32_t base[] = {5, 10, 17, 27};  // edge 4, 5, 6, 7
    return base[edge - 4];
}

inline constexpr std::int32_t MineSteps = 16;

// The mine count of a mine step (0..15) of an edge, and back: the step names
// a game's high-score entry.
constexpr std::int32_t mineCountFor(std::int32_t edge, std::int32_t mineStep) { return MineBase(edge) + mineStep; }
constexpr std::int32_t mineStepOf(std::int32_t edge, std::int32_t mineCount) { return mineCount - MineBase(edge); }
