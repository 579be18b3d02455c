#pragma once

#include "canvas.h"
#include "game_state.h"

#include <QFont>
#include <QString>

// The labels' font: bold, 13 pixels high (MS Sans Serif 10 pt at 96 dpi),
// with DejaVu Sans or another sans-serif where MS Sans Serif is missing.
QFont boardFont();

// Redraws the board: the scene in white, then the labels of the shown layer.
// While Alive they show counts and marks; otherwise the mines too, and which
// marks were right. Returns the text for the mine box: MinesLeft.
QString DrawBoard(Canvas& canvas, const GameState& state);
