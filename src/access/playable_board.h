// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The board as a screen reader's side sees it: the game shown, the keyboard
// cursor, and a way to play a cell. The window's board widget is one.

#include "engine/game_flow.h"
#include "engine/game_state.h"

class PlayableBoard {
public:
    virtual const GameState& game() const = 0;
    // The cell under the keyboard cursor, on the shown layer.
    virtual CellPos cursor() const = 0;
    // Whether the cursor is on show, the focus having been moved to the board.
    virtual bool showsCursor() const = 0;
    // Plays a cell as its keys do.
    virtual void playCell(CellPos cell, PressKind kind) = 0;

    // The index of a cell of the shown layer among the board's children as a
    // screen reader sees them: row by row from the top left.
    int childIndexOf(CellPos cell) const { return cell.row * edgeOf(game()) + cell.column; }

protected:
    ~PlayableBoard() = default;
};
