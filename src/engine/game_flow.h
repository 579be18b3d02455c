// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The flow of play: each command of the main window as one action on the
// game, returning what the window must show anew, and the answers to what
// the window shows of a game. The window calls an action, then shows the
// game as it now is; it decides nothing itself.
//
// Which of the clock, Pause and the game menu are available in each phase:
//   phase            clock    Pause  game menu
//   ready            stopped  off    on
//   running          runs     on     on
//   paused           stopped  on     off
//   lost             stopped  on     on
//   won              stopped  off    on
//   won after undo   stopped  on     on
//   settings mode    as it was before, off, on
// The quirks of the game's design, each stated once below where it happens:
// a running clock counts on unseen in the settings mode; a win after the
// undo leaves Pause as it was; Pause after a loss only shows the board again.

#include "engine/game_state.h"
#include "engine/mine_counts.h"
#include "engine/mines.h"

#include <cstdint>

// What the status line says after an action.
enum class StatusText {
    Unchanged,  // whatever it said before
    NewGame,
    CellsLeft,  // with the number of CellsLeft
    Lost,
    Won,
    Cheater,  // won after the undo
    Undone,
};

struct Outcome {
    bool changed = false;  // false: the action did nothing, nothing to show anew
    StatusText status = StatusText::Unchanged;
    // A press that won, fairly or after the undo: the high-score window's turn.
    constexpr bool won() const { return status == StatusText::Won || status == StatusText::Cheater; }
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// The left button opens a cell; the right and the middle button mark one.
enum class PressKind { Open, Mark };

// New, from any phase; in the settings mode it leaves the mode.
Outcome startNewGame(GameState& state);

// A press on a cell of the shown layer. The board takes presses only as
// acceptsPresses says; the first one, with any button, places the mines.
Outcome pressCell(GameState& state, CellPos cell, PressKind kind, const RandomSource& random);

// Takes the last explosion back, if there is one.
Outcome takeBackExplosion(GameState& state);

// Shows the layer `step` (+1 or -1) away, inside the cube and not in the
// settings mode.
Outcome stepLayer(GameState& state, std::int32_t step);

// Pause and resume in turn.
Outcome togglePause(GameState& state);

// Enters the settings mode, or leaves it with a new game.
Outcome toggleSettingsMode(GameState& state);

// The settings mode's choice of size and mine count, as steps: the size
// step is the edge less 4, the mine step the mines above the edge's fewest
// (MineBase). Outside the settings mode a game keeps its cube.
inline constexpr std::int32_t SizeSteps = LargestFieldMax - SmallestFieldMax + 1;
Outcome chooseSettings(GameState& state, std::int32_t sizeStep, std::int32_t mineStep);
constexpr std::int32_t chosenSizeStep(const GameState& state) { return state.FieldMax - SmallestFieldMax; }
constexpr std::int32_t fieldMaxOfSizeStep(std::int32_t sizeStep) { return SmallestFieldMax + sizeStep; }
constexpr std::int32_t chosenMineStep(const GameState& state) { return mineStepOf(edgeOf(state), state.MineCount); }

// One second of the clock, which stops counting at MaxClockSeconds.
void tickClock(GameState& state);

// The game menu is greyed while the board is covered.
constexpr bool gameMenuAvailable(const GameState& state) { return !state.Paused; }

// The mine box: the mines left, or in the settings mode the chosen count.
constexpr std::int32_t mineBoxNumber(const GameState& state) {
    return state.SettingsMode ? state.MineCount : state.MinesLeft;
}
