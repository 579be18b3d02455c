// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the game asks of a Wayland compositor where Qt 6.4 has no public
// call for it. Elsewhere (X11, Windows, the tests' offscreen screen) there
// is nothing to ask.

class QPoint;
class QWindow;

// Whether the compositor offers to draw the windows' frames itself
// (server-side decorations); true where there is nothing to ask.
bool compositorOffersFrames();

// Asks the compositor for its window menu at `position` in `window` (its
// own coordinates), as a right click on a title bar does; the compositor
// decides whether it shows one (GNOME Shell and KWin do).
void showCompositorWindowMenu(QWindow& window, QPoint position);
