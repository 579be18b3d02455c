// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The windows and the board name the faces the game was designed with,
// "MS Sans Serif" and "Arial". Where those are missing (on Linux, as a rule)
// this maps them to installed sans-serif faces of similar width. Call it once,
// after creating the application object and before the first window.
void installFontSubstitutes();
