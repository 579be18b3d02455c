// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// A cell of the cube is one integer: value = 3 * count + state.
//   state 0 = marked, 1 = hidden, 2 = open
//   count = mines among the up to 26 neighbours (0..26); a mine carries the
//   count 666, so a hidden mine (1999) passes every test for a hidden cell and
//   an exploded one (2000) counts as open.
// The board and the rules lean on this arithmetic, so it stays, but nobody
// outside this header does "% 3" or "/ 3" by hand.

enum class CellState : std::int32_t { Marked = 0, Hidden = 1, Open = 2 };

inline constexpr std::int32_t MineCountMark = 666;
inline constexpr std::int32_t MarkedMineValue = 3 * MineCountMark + 0;  // 1998
inline constexpr std::int32_t MineValue = 3 * MineCountMark + 1;        // 1999
inline constexpr std::int32_t ExplodedValue = 3 * MineCountMark + 2;    // 2000

// Cell values are never negative; unsigned division is the cheaper one.
constexpr CellState stateOf(std::int32_t value) {
    return static_cast<CellState>(static_cast<std::uint32_t>(value) % 3u);
}
constexpr std::int32_t countOf(std::int32_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) / 3u);
}
constexpr bool isMine(std::int32_t value) { return countOf(value) == MineCountMark; }
constexpr std::int32_t cellValue(std::int32_t count, CellState state) {
    return 3 * count + static_cast<std::int32_t>(state);
}
