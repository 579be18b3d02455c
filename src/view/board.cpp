// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/board.h"

#include "engine/cell.h"
#include "view/colours.h"
#include "view/geometry.h"
#include "view/scene.h"

namespace {
// The mark or mine shown in red, if any; end mode tells right marks from wrong.
const char* redLabel(std::int32_t v, bool alive) {
    if (alive) return stateOf(v) == CellState::Marked ? "?" : nullptr;
    if (v < MarkedMineValue && stateOf(v) == CellState::Marked) return "?";
    if (v == ExplodedValue) return "X";
    if (v == MineValue) return "x";
    if (v == MarkedMineValue) return "M";
    return nullptr;
}
}  // namespace

void DrawBoard(Canvas& canvas, const GameState& state) {
    DrawFrame(canvas, state, White);
    for (int column = 0; column <= state.FieldMax; ++column) {
        for (int row = 0; row <= state.FieldMax; ++row) {
            const std::int32_t v = state.Field[column][row][state.Layer];
            // An open cell shows its count, two digits 4 pixels further left;
            // an exploded mine is open too, but its count 666 is no count.
            if (stateOf(v) == CellState::Open && countOf(v) < MineCountMark) {
                const PixelPos at = countOf(v) < 10 ? singleCharAnchor(state, column, row)
                                                    : twoDigitAnchor(state, column, row);
                canvas.TextOut(at.x, at.y, QString::number(countOf(v)));
            }
            canvas.setFontColour(LabelRed);
            if (const char* label = redLabel(v, state.Alive)) {
                const PixelPos at = singleCharAnchor(state, column, row);
                canvas.TextOut(at.x, at.y, QString::fromLatin1(label));
            }
            canvas.setFontColour(WindowText);
        }
    }
}

void drawCursor(Canvas& canvas, const GameState& state, int column, int row) {
    // Labels start 7 pixels in and end 7 before the far grid line at most;
    // the frame keeps to the 2 pixels after the first inside pixel.
    constexpr int Inset = 2, Width = 2;
    const PixelPos corner = cellTopLeft(state, column, row);
    canvas.setPenColour(CursorBlue);
    for (int ring = 0; ring < Width; ++ring) {
        const int first = Inset + ring, last = CellPitch - Inset - ring;
        const int left = corner.x + first, top = corner.y + first, right = corner.x + last, bottom = corner.y + last;
        canvas.MoveTo(left, top);
        canvas.LineTo(right, top);
        canvas.LineTo(right, bottom);
        canvas.LineTo(left, bottom);
        canvas.LineTo(left, top);
    }
    canvas.setPenColour(Black);
}
