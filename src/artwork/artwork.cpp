// SPDX-License-Identifier: GPL-3.0-or-later
#include "artwork/artwork.h"

#include "widgets/fonts.h"

#include <QBitmap>
#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
// Digits and the cross as 3 x 5 pixel glyphs: at 32 pixels a cell has room
// for nothing larger, and drawn as squares they stay sharp at every size.
using Glyph = const char* const[5];
constexpr Glyph Glyph0 = {"###", "#.#", "#.#", "#.#", "###"};
constexpr Glyph Glyph1 = {".#.", "##.", ".#.", ".#.", "###"};
constexpr Glyph Glyph2 = {"###", "..#", "###", "#..", "###"};
constexpr Glyph Glyph3 = {"###", "..#", ".##", "..#", "###"};
constexpr Glyph GlyphX = {"#.#", "#.#", ".#.", "#.#", "#.#"};
// The front face's cells, row by row.
constexpr const Glyph* Cells[3][3] = {{&Glyph0, &Glyph1, &GlyphX}, {&Glyph2, &Glyph3, &Glyph2}, {&GlyphX, &Glyph1, &Glyph1}};

constexpr QRgb Silver = 0xffc0c0c0;  // the NEU picture's background
constexpr QRgb Sky = 0xff00ffff, Ground = 0xff00a000, Outline = 0xff000000, Front = 0xffffffff,
               Top = 0xffe0e0e0, Side = 0xff808080, Digit = 0xff000000, Cross = 0xffff0000;

// Where the drawing falls at one size, in whole device pixels, so that
// every line is as wide as every other and every cell as wide as the next.
// The 32-pixel design: lines one pixel wide, the front face's left and top
// lines at 2 and 9, its bottom line at 30, cells 7 apart, the cube 6 deep,
// the ground from 18 down.
struct Layout {
    int line;    // width of every line
    int left;    // of the front face's left line
    int top;     // of its top line
    int cell;    // from one line of the grid to the next
    int depth;   // how far the back lies up and to the right
    int ground;  // the first row of the ground
    int right() const { return left + 3 * cell; }
    int bottom() const { return top + 3 * cell; }
};

Layout layoutFor(int size) {
    const double unit = size / 32.0;
    const auto at = [unit](double design) { return static_cast<int>(std::lround(design * unit)); };
    Layout layout{};
    // Thinner than the design's pixel enlarged: a large icon keeps fine lines.
    layout.line = std::max(1, static_cast<int>(std::lround(size / 64.0)));
    layout.cell = static_cast<int>(7 * unit);  // rounded down, so the face fits
    layout.left = at(2);
    layout.top = at(30) - 3 * layout.cell;
    layout.depth = at(6);
    layout.ground = at(18);
    return layout;
}

QImage drawIcon(int size) {
    const Layout at = layoutFor(size);
    QImage icon(size, size, QImage::Format_RGB32);
    QPainter painter(&icon);
    const auto fill = [&painter](int x, int y, int width, int height, QRgb colour) {
        painter.fillRect(QRect(x, y, width, height), QColor::fromRgb(colour));
    };
    const int w = at.line;
    fill(0, 0, size, at.ground, Sky);
    fill(0, at.ground, size, size - at.ground, Ground);

    // The right-hand side and the top, column by column and row by row
    // along their 45-degree edges; then the front face.
    for (int i = 0; i <= at.depth; ++i) {
        fill(at.right() + i, at.top - i, 1, at.bottom() - at.top + w, Side);
        fill(at.left + i, at.top - i, at.right() - at.left + w, 1, Top);
    }
    fill(at.left, at.top, at.right() - at.left + w, at.bottom() - at.top + w, Front);

    // The outline: the grid of the front face, the back edges, and the three
    // edges that run back, each a step of one pixel per row.
    for (int k = 0; k <= 3; ++k) {
        fill(at.left + k * at.cell, at.top, w, at.bottom() - at.top + w, Outline);
        fill(at.left, at.top + k * at.cell, at.right() - at.left + w, w, Outline);
    }
    fill(at.left + at.depth, at.top - at.depth, at.right() - at.left + w, w, Outline);
    fill(at.right() + at.depth, at.top - at.depth, w, at.bottom() - at.top + w, Outline);
    for (int i = 0; i <= at.depth; ++i) {
        fill(at.left + i, at.top - i, w, w, Outline);
        fill(at.right() + i, at.top - i, w, w, Outline);
        fill(at.right() + i, at.bottom() - i, w, w, Outline);
    }

    // The cells: glyphs of whole pixels where a cell has room for them,
    // else only the crosses, as red squares. Each in the same place of its
    // cell, a little right and down where it cannot be centred.
    const int room = at.cell - w;
    const int pixel = room / 6;  // a glyph pixel: the design's 5 rows in its 6
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Glyph& glyph = *Cells[row][column];
            const int cellX = at.left + column * at.cell + w, cellY = at.top + row * at.cell + w;
            const QRgb colour = &glyph == &GlyphX ? Cross : Digit;
            if (pixel == 0) {
                const int square = std::max(1, room - 1);
                if (&glyph == &GlyphX)
                    fill(cellX + (room - square + 1) / 2, cellY + (room - square + 1) / 2, square, square, colour);
                continue;
            }
            const int x0 = cellX + (room - 3 * pixel + 1) / 2, y0 = cellY + (room - 5 * pixel + 1) / 2;
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 3; ++x)
                    if (glyph[y][x] == '#') fill(x0 + x * pixel, y0 + y * pixel, pixel, pixel, colour);
        }
    }
    return icon;
}
}  // namespace

QImage programIcon(int size) { return drawIcon(size); }

QIcon programIcons() {
    QIcon icons;
    for (int size : IconSizes) icons.addPixmap(QPixmap::fromImage(programIcon(size)));
    return icons;
}

QPixmap neuPicture(qreal ratio) {
    QImage picture(QSize(33, 22) * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Silver);
    QPainter painter(&picture);  // in logical pixels: the ratio scales every stroke
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QFont font = designFont("Arial", 13, true);  // a face the window loads anyway
    const char* const letters[] = {"N", "E", "U"};
    for (int i = 0; i < 3; ++i) {
        QPainterPath letter;
        letter.addText(2 + 10 * i, 19 - 2 * i, font, letters[i]);
        // The yellow edge first, twice as wide as it shows: the red covers its inner half.
        painter.strokePath(letter, QPen(QColor(255, 255, 0), 2));
        painter.fillPath(letter, QColor(255, 0, 0));
    }
    painter.end();
    // The silver of the bottom-left pixel shows the button face instead.
    QPixmap pixmap = QPixmap::fromImage(picture);
    pixmap.setMask(pixmap.createMaskFromColor(QColor::fromRgb(picture.pixel(0, picture.height() - 1))));
    return pixmap;
}
