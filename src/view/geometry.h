// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/game_state.h"

#include <optional>

// The shown layer is the front face of a box; every layer above it lies one
// LayerShift further right and up. A point of the box lies at
//   x = FrontLeft + CellPitch * i + LayerShift * k
//   y = FrontBottom - CellPitch * j - LayerShift * k
// for grid line i from the left, grid line j from the bottom and level k.
inline constexpr int CellPitch = 30;
inline constexpr int LayerShift = 5;
inline constexpr int FrontLeft = 20;
inline constexpr int FrontBottom = 270;
inline constexpr int PictureSize = 353;

// Where a cell's label starts, relative to the cell's top-left corner.
inline constexpr int SingleCharOffsetX = 11;
inline constexpr int TwoDigitOffsetX = 7;
inline constexpr int LabelOffsetY = 9;

struct PixelPos {
    int x = 0;
    int y = 0;
    friend bool operator==(const PixelPos&, const PixelPos&) = default;
};

// Top-left pixel of the square of (column, row) on the shown layer; it is on
// the cell's left and top grid lines.
PixelPos cellTopLeft(const GameState& state, int column, int row);
PixelPos singleCharAnchor(const GameState& state, int column, int row);
PixelPos twoDigitAnchor(const GameState& state, int column, int row);

// The cell of the shown layer under the point (X, Y), the inverse of
// cellTopLeft: none on the outer grid lines or outside them; a point on an
// inner grid line belongs to the cell right of and below it. Whether the
// board takes a press at all is the game's to say (acceptsPresses).
std::optional<CellPos> CellAt(const GameState& state, int X, int Y);
