// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The board picture: the scene with the labels of the shown layer.
//
// The names the game's design fixes, beside what each is:
//   DrawBoard   the board with its labels        DrawPaused  the covered board
//   DrawFrame   the scene without labels         CellAt      the hit test
//   Rectangle, MoveTo, LineTo, FloodFill, TextOut: the canvas's drawing calls,
//   after the drawing surface the board was first drawn on.
// Everything else follows the project's own style.

#include "engine/game_state.h"
#include "view/canvas.h"

// Redraws the board: the scene in white, then the labels of the shown layer
// in the canvas's font.
// While Alive they show counts and marks; otherwise the mines too, and which
// marks were right.
void DrawBoard(Canvas& canvas, const GameState& state);

// The keyboard cursor on a cell of the shown layer, drawn over the board: a
// blue frame two pixels wide just inside the cell's grid lines, clear of any
// label, so a mark, a count or a mine still reads inside it. Leaves the pen
// black.
void drawCursor(Canvas& canvas, const GameState& state, int column, int row);
