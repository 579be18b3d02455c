// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a screen reader learns of the controls whose roles or values Qt's own
// accessible interfaces do not say: the high-score and help windows are
// windows, the status line is the status bar, and the settings mode's bars
// give the cube's edge and the number of mines rather than their positions.
// Installed once, before the first window is made.
void installAccessibleInterfaces();
