// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/geometry.h"

// Turns cells of the shown layer into pixels and back: the label anchors and CellAt all start from
// the corner computed here, so changing it moves them together. With FieldMax 3 and Layer 1, cell
// (0, 0) starts at (25, 145).
PixelPos cellTopLeft(const GameState& state, int column, int row) {
    const int N = state.FieldMax, L = state.Layer;
    return {FrontLeft + LayerShift * L + CellPitch * column,
            FrontBottom - CellPitch * (N + 1) - LayerShift * L + CellPitch * row};
}

PixelPos singleCharAnchor(const GameState& state, int column, int row) {
    const PixelPos corner = cellTopLeft(state, column, row);
    return {corner.x + SingleCharOffsetX, corner.y + LabelOffsetY};
}

PixelPos twoDigitAnchor(const GameState& state, int column, int row) {
    const PixelPos corner = cellTopLeft(state, column, row);
    return {corner.x + TwoDigitOffsetX, corner.y + LabelOffsetY};
}

std::optional<CellPos> CellAt(const GameState& state, int X, int Y) {
    const PixelPos topLeft = cellTopLeft(state, 0, 0);
    const int gridSpan = CellPitch * edgeOf(state);
    // Strict bounds keep both offsets positive: an offset of -5 would otherwise be rounded to cell
    // 0.
    const bool inside = X > topLeft.x && X < topLeft.x + gridSpan && Y > topLeft.y && Y < topLeft.y + gridSpan;
    if (!inside) return std::nullopt;
    return CellPos{(X - topLeft.x) / CellPitch, (Y - topLeft.y) / CellPitch, state.Layer};
}
