// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/game_state.h"
#include "view/canvas.h"

#include <QFont>
#include <QString>

// The labels' font: MS Sans Serif 10 pt at 96 dpi, that is 13 pixels high,
// bold (see installFontSubstitutes for where the face is missing).
QFont boardFont();

// Redraws the board: the scene in white, then the labels of the shown layer.
// While Alive they show counts and marks; otherwise the mines too, and which
// marks were right. Returns the text for the mine box: MinesLeft.
QString DrawBoard(Canvas& canvas, const GameState& state);
