// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/scene.h"

#include "view/colours.h"
#include "view/geometry.h"

namespace {
constexpr int HorizonY = 215;
}

void DrawFrame(Canvas& canvas, const GameState& state, QRgb surfaceColour) {
    const int N = state.FieldMax, L = state.Layer;
    const int W = canvas.width(), H = canvas.height();
    const int span = CellPitch * (N + 1);  // side of a level's square
    const int frontLeft = FrontLeft + LayerShift * L, frontBottom = FrontBottom - LayerShift * L;
    const int backLeft = FrontLeft + LayerShift * (N + 1), backBottom = FrontBottom - LayerShift * (N + 1);
    // The shadow is the box's bottom edges moved by (d, e).
    const int d = static_cast<int>(5.3 * N), e = static_cast<int>(7.1 * N);

    canvas.Rectangle(0, 0, W, H);
    // The shown layer's grid lines, each with its receding line to the back face.
    for (int b = 0; b <= N + 1; ++b) {
        canvas.MoveTo(frontLeft, frontBottom - CellPitch * b);
        canvas.LineTo(frontLeft + span, frontBottom - CellPitch * b);
        canvas.LineTo(backLeft + span, backBottom - CellPitch * b);
        canvas.MoveTo(backLeft + CellPitch * b, backBottom - span);
        canvas.LineTo(frontLeft + CellPitch * b, frontBottom - span);
        canvas.LineTo(frontLeft + CellPitch * b, frontBottom);
    }
    // Top and right edges of every level behind the grid.
    for (int c = L + 1; c <= N + 1; ++c) {
        const int left = FrontLeft + LayerShift * c, bottom = FrontBottom - LayerShift * c;
        canvas.MoveTo(left, bottom - span);
        canvas.LineTo(left + span, bottom - span);
        canvas.LineTo(left + span, bottom + 1);  // down to and including the corner pixel
    }

    canvas.setBrushColour(ShadowGreen);
    canvas.setPenColour(ShadowGreen);
    canvas.MoveTo(frontLeft, frontBottom + 1);
    canvas.LineTo(frontLeft + d, frontBottom + e);
    canvas.LineTo(frontLeft + span + d, frontBottom + e);
    canvas.LineTo(backLeft + span + d, backBottom + e);
    canvas.LineTo(backLeft + span, backBottom);
    canvas.FloodFill(frontLeft + span + 2, frontBottom + 2, surfaceColour);

    canvas.setBrushColour(Aqua);
    canvas.setPenColour(Aqua);
    canvas.MoveTo(1, HorizonY);
    canvas.LineTo(frontLeft, HorizonY);
    canvas.MoveTo(backLeft + span + 1, HorizonY);
    canvas.LineTo(W - 1, HorizonY);
    canvas.FloodFill(2, 2, surfaceColour);

    canvas.setBrushColour(GroundGreen);
    canvas.FloodFill(W - 2, H - 2, surfaceColour);

    canvas.setBrushColour(White);
    canvas.setPenColour(Black);
}

void DrawPaused(Canvas& canvas, const GameState& state) {
    canvas.setBrushColour(Purple);
    DrawFrame(canvas, state, Purple);
}
