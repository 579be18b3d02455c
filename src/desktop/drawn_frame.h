// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The frame the game draws itself where the compositor leaves frames to the
// program (mutter, weston). Qt would draw one there with minimise, maximise
// and close on every window, whatever its flags say; this one has only the
// window's own buttons: a title bar that moves the window through the
// compositor, and a thin border.

#include "desktop/frame_buttons.h"

class QWidget;

// Whether windows are shown on Wayland by a compositor that draws no
// frames (it offers no server-side decorations).
bool compositorLeavesFramesToUs();

// Gives the window, before it is first shown, a frame of its own with
// `buttons`: it grows by the frame, and its contents keep their places
// within it.
void drawFrameOurselves(QWidget& window, FrameButtons buttons);
