// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The buttons a window's frame may offer.
enum class FrameButtons {
    MinimiseAndClose,  // and the system menu; never a maximise button
    None,              // a title bar and a border only
};
