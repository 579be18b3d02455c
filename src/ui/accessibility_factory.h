// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a screen reader learns of the controls whose roles or values Qt's own
// accessible interfaces do not say: the high-score and help windows are
// windows, the status line is the status bar, the settings mode's bars
// give the cube's edge and the number of mines rather than their positions,
// the board's cells are its children, what happens in play is a
// notification, and the one-line boxes read their text whole. Installed
// before the first window is made; installing it again changes nothing.
void installAccessibleInterfaces();
