// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The board in words, for a screen reader: what the picture shows of the
// whole board and of one cell.

#include "engine/game_state.h"

#include <QString>

// The layer on show, the cube, and the mines and fields left; or that the
// board is covered.
QString describeBoard(const GameState& game);

// Where a cell of the cube lies, counted from 1 as the player sees it
// (columns from the left, rows from the top), and what the picture shows of
// it: "Spalte 3, Zeile 2, Ebene 1: offen, 4 Minen rundum".
QString cellName(const GameState& game, CellPos cell);
// What the picture shows of a cell: "offen, 4 Minen rundum".
QString cellContents(const GameState& game, CellPos cell);

// The key that marks the cell under the keyboard cursor: a plain letter
// that no menu takes as its access key. The board's help says it with its
// other keys.
inline constexpr Qt::Key MarkKey = Qt::Key_M;
// The mark key's letter, as the player types it.
QString markKeyName();
// The keys that play the board's cells.
QString cellKeysHelp();
