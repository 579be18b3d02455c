// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/game_flow.h"

#include "engine/actions.h"

namespace {
constexpr Outcome Shown{true, StatusText::Unchanged};
}

Outcome startNewGame(GameState& state) {
    state.SettingsMode = false;
    ResetGame(state);
    state.ClockSeconds = 0;
    state.ClockRunning = false;
    state.PauseAvailable = false;
    return {true, StatusText::NewGame};
}

Outcome pressCell(GameState& state, CellPos cell, PressKind kind, const RandomSource& random) {
    if (!acceptsPresses(state)) return {};
    const bool begins = state.FirstClick;
    if (begins) {
        // Any button begins the game, and with it the clock and Pause.
        PlaceMines(state, cell, random);
        state.ClockRunning = true;
        state.PauseAvailable = true;
    }
    if (kind == PressKind::Mark) {
        // Marking says nothing in the status line and decides no win.
        const bool marked = MarkCell(state, cell);
        return {begins || marked, StatusText::Unchanged};
    }
    // Every left press says how many cells are left, even one on an open
    // cell; a win is decided again on every press of a won board.
    switch (OpenCell(state, cell)) {
    case MoveResult::InPlay:
        return {true, StatusText::CellsLeft};
    case MoveResult::Exploded:
        state.ClockRunning = false;
        return {true, StatusText::Lost};
    case MoveResult::Won:
        state.ClockRunning = false;
        // A win after the undo is no win: nothing for the high scores, and
        // Pause is left as it was, so it can set the clock going again.
        if (state.Cheated) return {true, StatusText::Cheater};
        state.PauseAvailable = false;
        return {true, StatusText::Won};
    }
    return {};
}

Outcome takeBackExplosion(GameState& state) {
    if (!UndoExplosion(state)) return {};
    // The clock goes on from where it stood, in the settings mode too.
    state.ClockRunning = true;
    return {true, StatusText::Undone};
}

Outcome stepLayer(GameState& state, std::int32_t step) {
    const std::int32_t layer = state.Layer + step;
    if (state.SettingsMode || !InRange(layer, 0, state.FieldMax)) return {};
    state.Layer = layer;
    return Shown;
}

Outcome togglePause(GameState& state) {
    if (state.Paused || !state.Alive) {
        // After a loss there is nothing to resume: the board is shown again
        // and the clock stays stopped. On a board won after the undo the
        // clock counts on.
        state.Paused = false;
        state.ClockRunning = state.Alive;
    } else {
        state.Paused = true;
        state.ClockRunning = false;
    }
    return Shown;
}

Outcome toggleSettingsMode(GameState& state) {
    if (state.SettingsMode) return startNewGame(state);
    enterSettingsMode(state);
    state.PauseAvailable = false;
    // The clock is left as it is: a running one counts on, unseen.
    return Shown;
}

Outcome chooseSettings(GameState& state, std::int32_t sizeStep, std::int32_t mineStep) {
    if (!state.SettingsMode || !InRange(sizeStep, 0, SizeSteps - 1) || !InRange(mineStep, 0, MineSteps - 1))
        return {};
    state.FieldMax = fieldMaxOfSizeStep(sizeStep);
    state.MineCount = mineCountFor(edgeOf(state), mineStep);
    return Shown;
}

void tickClock(GameState& state) {
    if (state.ClockSeconds < MaxClockSeconds) ++state.ClockSeconds;
}
