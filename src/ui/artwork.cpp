#include "artwork.h"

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

void drawGlyph(QPainter& painter, const char* const (&glyph)[5], QPointF topLeft, const QColor& colour) {
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x)
            if (glyph[y][x] == '#') painter.fillRect(QRectF(topLeft.x() + x, topLeft.y() + y, 1, 1), colour);
}
}  // namespace

QImage programIcon(int size) {
    QImage icon(size, size, QImage::Format_RGB32);
    QPainter painter(&icon);
    // Drawn in a 32 x 32 design grid; antialiasing only where pixels are
    // small enough for it not to blur the lines.
    painter.setRenderHint(QPainter::Antialiasing, size > 32);
    painter.scale(size / 32.0, size / 32.0);

    painter.fillRect(QRectF(0, 0, 32, 18), QColor(0, 255, 255));  // sky
    painter.fillRect(QRectF(0, 18, 32, 14), QColor(0, 160, 0));   // ground

    constexpr qreal Cell = 7, Depth = 6;
    const QRectF front(2.5, 9.5, 3 * Cell, 3 * Cell);  // on pixel centres: sharp one-pixel lines
    QPen outline(Qt::black, 1);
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
            const QColor colour = glyph == &GlyphX ? QColor(255, 0, 0) : QColor(0, 0, 0);
            drawGlyph(painter, *glyph, QPointF(front.left() + 2.5 + column * Cell, front.top() + 1.5 + row * Cell), colour);
        }
    }
    return icon;
}

QPixmap neuPicture() {
    QImage picture(33, 22, QImage::Format_RGB32);
    picture.fill(Silver);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(12);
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
