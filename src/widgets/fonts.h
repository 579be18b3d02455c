// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The faces the game's windows and board were designed with, and the
// installed faces that stand in for them.

#include <QFont>

// The windows and the board name the faces the game was designed with,
// "MS Sans Serif" and "Arial". Where those are missing (on Linux, as a rule)
// this maps them to installed sans-serif faces of similar width. Call it once,
// after creating the application object and before the first window.
void installFontSubstitutes();

// A font of a design face at a size in pixels, naming the installed family
// that stands for the face (the face itself, else its first installed
// substitute), so that Qt loads that one face at once instead of searching
// the system's fallbacks for a name it does not have. Without merging:
// everything drawn in these fonts is in Windows-1252, which the stand-ins
// hold whole.
QFont designFont(const QString& face, int pixelSize, bool bold = false);

// The board labels' font: MS Sans Serif 10 pt at 96 dpi, that is 13 pixels
// high, bold.
inline QFont boardFont() { return designFont("MS Sans Serif", 13, true); }
