// SPDX-License-Identifier: GPL-3.0-or-later
#include "artwork/artwork.h"

#include "widgets/fonts.h"

#include <QBitmap>
#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr QRgb Silver = 0xffc0c0c0;
}

namespace {
// Digits and the cross as 3 x 5 pixel glyphs: at 32 pixels a cell has room
// for nothing larger, and drawn as squares they stay sharp at every size.
constexpr const char* Glyph0[5] = {"###", "#.#", "#.#", "#.#", "###"};
constexpr const char* Glyph1[5] = {".#.", "##.", ".#.", ".#.", "###"};
constexpr const char* Glyph2[5] = {"###", "..#", "###", "#..", "###"};
constexpr const char* Glyph3[5] = {"###", "..#", ".##", "..#", "###"};
constexpr const char* GlyphX[5] = {"#.#", "#.#", ".#.", "#.#", "#.#"};

// Each glyph pixel covers the whole device pixels between the rounded
// positions of its edges, so that no row or column of a glyph vanishes at
// sizes that are not multiples of the design size.
void drawGlyph(QPainter& painter, const char* const (&glyph)[5], QPointF topLeft, const QColor& colour) {
    const QTransform toDevice = painter.worldTransform();
    painter.save();
    painter.resetTransform();
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (glyph[y][x] != '#') continue;
            const QPoint from = toDevice.map(topLeft + QPointF(x, y)).toPoint();
            const QPoint to = toDevice.map(topLeft + QPointF(x + 1, y + 1)).toPoint();
            painter.fillRect(QRect(from, to - QPoint(1, 1)), colour);
        }
    }
    painter.restore();
}
}  // namespace

namespace {
// The icon as drawn at the given scale of the 32-pixel design, without
// antialiasing: every edge falls on whole pixels and stays sharp.
QImage drawIcon(int size) {
    QImage icon(size, size, QImage::Format_RGB32);
    QPainter painter(&icon);
    painter.scale(size / 32.0, size / 32.0);

    painter.fillRect(QRectF(0, 0, 32, 18), QColor(0, 255, 255));  // sky
    painter.fillRect(QRectF(0, 18, 32, 14), QColor(0, 160, 0));   // ground

    constexpr qreal Cell = 7, Depth = 6;
    const QRectF front(2.5, 9.5, 3 * Cell, 3 * Cell);  // on pixel centres: sharp one-pixel lines
    // One device pixel wide at every size: scaled with the drawing, a line
    // would be half a pixel at 16 (drawn in half tones) and a pixel and a
    // half at 48 (one or two pixels, as it falls).
    QPen outline(Qt::black, 1);
    outline.setCosmetic(true);
    outline.setJoinStyle(Qt::MiterJoin);
    painter.setPen(outline);
    painter.setBrush(QColor(128, 128, 128));  // the right-hand side
    painter.drawPolygon(QPolygonF({front.topRight(), front.topRight() + QPointF(Depth, -Depth),
                                   front.bottomRight() + QPointF(Depth, -Depth), front.bottomRight()}));
    painter.setBrush(QColor(224, 224, 224));  // the top
    painter.drawPolygon(QPolygonF({front.topLeft(), front.topLeft() + QPointF(Depth, -Depth),
                                   front.topRight() + QPointF(Depth, -Depth), front.topRight()}));
    painter.setBrush(Qt::white);
    painter.drawRect(front);
    for (int line = 1; line < 3; ++line) {
        painter.drawLine(QLineF(front.left() + line * Cell, front.top(), front.left() + line * Cell, front.bottom()));
        painter.drawLine(QLineF(front.left(), front.top() + line * Cell, front.right(), front.top() + line * Cell));
    }

    using Glyph = const char* const (*)[5];
    const Glyph glyphs[3][3] = {{&Glyph0, &Glyph1, &GlyphX}, {&Glyph2, &Glyph3, &Glyph2}, {&GlyphX, &Glyph1, &Glyph1}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Glyph glyph = glyphs[row][column];
            const QPointF topLeft(front.left() + 2.5 + column * Cell, front.top() + 1.5 + row * Cell);
            if (size >= 24) {
                drawGlyph(painter, *glyph, topLeft, glyph == &GlyphX ? QColor(255, 0, 0) : QColor(0, 0, 0));
            } else if (glyph == &GlyphX) {  // too small for glyphs: the crosses as red squares
                painter.fillRect(QRectF(topLeft, QSizeF(3, 4)), QColor(255, 0, 0));
            }
        }
    }
    return icon;
}
}  // namespace

QImage programIcon(int size) {
    // Multiples of the design size are the design's pixels, enlarged.
    if (size % 32 == 0) return drawIcon(32).scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return drawIcon(size);
}

QIcon programIcons() {
    QIcon icons;
    for (int size : {16, 24, 32, 48, 64, 96, 128}) icons.addPixmap(QPixmap::fromImage(programIcon(size)));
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
