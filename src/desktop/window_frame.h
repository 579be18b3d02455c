// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/frame_buttons.h"

class QWidget;

// Tells the window manager, before the window is first shown, which buttons
// and functions its frame may have. Qt does not say it fully on X11: for a
// window with a title and no buttons it names only the allowed functions,
// so window managers add every button they have, and it allows resizing,
// which lets them offer to maximise a window of fixed size. On Wayland,
// where the compositor leaves the frames to the program, the game draws the
// frame itself with these buttons (see drawn_frame.h); and wherever a frame,
// window menu or key puts the window into a maximised or full-screen state,
// it comes back at its size, in its place where the compositor lets it go
// there.
void setFrameButtons(QWidget& window, FrameButtons buttons);

// Tells X11 window managers, each time `window` is shown, that it belongs
// to `owner` (its parent), as Qt tells Wayland compositors for every window
// with a parent but X11 ones only for dialogs: a window manager then keeps
// it above its owner and minimises it with it.
void setTransientFor(QWidget& window, QWidget& owner);

// Shows a window above the others, brought back if it was minimised, and
// gives it the focus: a high score waiting for its name must not wait unseen.
void bringToFront(QWidget& window);
