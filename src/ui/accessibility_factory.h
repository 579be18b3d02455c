// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which of the game's controls get which of the screen reader's interfaces
// (access/), where Qt's own do not say their roles or values: the high-score and help windows are
// windows, the status line is the status bar, the settings mode's bars
// give the cube's edge and the number of mines rather than their positions,
// the board's cells are its children, what happens in play is a
// notification, and the one-line boxes read their text whole. Installed
// before the first window is made; installing it again changes nothing.
void installAccessibleInterfaces();
