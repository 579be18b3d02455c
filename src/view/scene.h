// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/game_state.h"
#include "view/canvas.h"

// Paints the whole scene but the labels: background, the box of the cube from
// the shown layer backwards, its shadow, sky and ground. The cells keep the
// surfaceColour. Finds the brush in surfaceColour; leaves pen black and brush
// white.
void DrawFrame(Canvas& canvas, const GameState& state, QRgb surfaceColour);

// The scene with every cell covered in purple, shown while paused.
void DrawPaused(Canvas& canvas, const GameState& state);
