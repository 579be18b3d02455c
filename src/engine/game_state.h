// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The state of one game: the cube of cells with its counters and flags, and
// the clock, as one plain value that the rules change.
//
// The names the game's design fixes, beside what each is:
//   Field        the cube's cells (cell.h says what a value holds)
//   FieldMax     the edge length less one      MineCount   mines in the cube
//   MinesLeft    mines less marks               CellsLeft   free cells to open
//   Layer        the layer on show              Alive       no mine stepped on
//   SettingsMode the settings mode is on        Cheated     the undo was used
//   FirstClick   no mine placed yet             Paused      the board is covered
//   ExplodedCell the mine stepped on last
//   ResetGame, PlaceMines, MarkCell, OpenCell, OpenAround, UndoExplosion,
//   MineBase, InRange, IsNeighbour: the rules' operations.
// Everything else follows the project's own style.

#include <array>
#include <cstdint>

inline constexpr std::int32_t MaxEdge = 7;
// FieldMax, the edge length less one, of the smallest and the largest cube.
inline constexpr std::int32_t SmallestFieldMax = 3;
inline constexpr std::int32_t LargestFieldMax = MaxEdge - 1;

// Indexed [column][row][layer]. Always room for the largest cube, so a change
// of size allocates nothing; a smaller cube uses the low indices.
using Cube = std::array<std::array<std::array<std::int32_t, MaxEdge>, MaxEdge>, MaxEdge>;

struct CellPos {
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::int32_t layer = 0;
    friend bool operator==(const CellPos&, const CellPos&) = default;
};

// The game at start-up: edge 5 with 15 mines.
inline constexpr std::int32_t DefaultFieldMax = 4;
inline constexpr std::int32_t DefaultMineCount = 15;
// The clock box has four digits; the clock stops counting there.
inline constexpr std::int32_t MaxClockSeconds = 9999;

// The one game state of the program. The rules (actions.h) change the cells
// and counters; the flow of play (game_flow.h) changes the rest.
struct GameState {
    Cube Field{};
    std::int32_t FieldMax = DefaultFieldMax;  // edge length - 1, SmallestFieldMax..LargestFieldMax
    std::int32_t MineCount = DefaultMineCount;
    std::int32_t MinesLeft = 0;  // mines less marks; negative with too many marks
    std::int32_t CellsLeft = 0;  // mine-free cells not yet open
    std::int32_t Layer = 0;      // layer on show, 0..FieldMax
    bool Alive = true;
    bool SettingsMode = false;
    bool Cheated = false;  // the undo was used: no high-score entry
    bool FirstClick = true;
    bool Paused = false;
    CellPos ExplodedCell{};
    // The clock and the Pause command, which follow the game's history
    // rather than its cells (see game_flow.h).
    std::int32_t ClockSeconds = 0;  // 0..MaxClockSeconds
    bool ClockRunning = false;
    bool PauseAvailable = false;
};

inline std::int32_t& fieldAt(GameState& state, CellPos p) {
    return state.Field[p.column][p.row][p.layer];
}
inline std::int32_t fieldAt(const GameState& state, CellPos p) {
    return state.Field[p.column][p.row][p.layer];
}

constexpr std::int32_t edgeOf(const GameState& state) { return state.FieldMax + 1; }
constexpr std::int32_t cellCount(const GameState& state) {
    return edgeOf(state) * edgeOf(state) * edgeOf(state);
}

// Whether the board takes presses: not while paused, after an explosion or
// in the settings mode.
constexpr bool acceptsPresses(const GameState& state) { return !state.Paused && state.Alive && !state.SettingsMode; }

constexpr bool InRange(std::int32_t value, std::int32_t low, std::int32_t high) {
    return low <= value && value <= high;
}

// Calls visit(CellPos) for every cell of the current cube, column outermost,
// layer innermost.
template <typename Visit>
void forEachCell(const GameState& state, Visit&& visit) {
    for (std::int32_t column = 0; column <= state.FieldMax; ++column)
        for (std::int32_t row = 0; row <= state.FieldMax; ++row)
            for (std::int32_t layer = 0; layer <= state.FieldMax; ++layer)
                visit(CellPos{column, row, layer});
}

// Prepares a new game of the current size and mine count. FieldMax,
// MineCount and SettingsMode stay; cells outside the cube stay as they are.
void ResetGame(GameState& state);
