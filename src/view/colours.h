// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>

// The board's colours.
inline constexpr QRgb Black = 0xff000000;
inline constexpr QRgb White = 0xffffffff;
inline constexpr QRgb Purple = 0xff800080;        // the pause cover
inline constexpr QRgb ShadowGreen = 0xff008000;
inline constexpr QRgb Aqua = 0xff00ffff;          // sky and horizon
inline constexpr QRgb GroundGreen = 0xff39df59;   // 57, 223, 89
inline constexpr QRgb LabelRed = 0xffff0000;      // marks and mines
inline constexpr QRgb CursorBlue = 0xff0000ff;    // the keyboard cursor: no label or scene is blue
// Counts are drawn in window text. The cells are always white, so a light
// desktop theme must not make the counts vanish: window text is black here.
inline constexpr QRgb WindowText = Black;
