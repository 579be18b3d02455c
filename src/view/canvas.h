// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

#include <cmath>
#include <vector>

// A drawing surface over a QImage with the exact pixel meaning the board
// needs, which QPainter does not give: rectangles and lines without their
// end pixels, no antialiasing, a 4-connected flood fill, opaque text.
// Pen, brush, font and current position are kept from one call to the next.
//
// Coordinates are logical pixels; the image holds `scale` device pixels to
// each (the screen's device pixel ratio). The one mapping between the two:
// - logical pixel x covers the device pixels from device(x) = round(x * scale)
//   up to device(x + 1), so one or two at 1.25 and at 1.5;
// - a line is lineWidth() = max(1, round(scale)) device pixels thick
//   everywhere: each of its logical pixels is the square of that side from
//   its first device pixel, its anchor;
// - where two anchors of a line lie more than a line width apart, a device
//   line between them closes the gap; a line is joined so to the pixel
//   before it and to its end pixel too, where other lines may stand;
// - where a square reaches beyond its logical pixel, that overhang belongs
//   to the line drawn first: a line's overhang paints over no other line,
//   and no later line paints over it;
// - the picture ends with the line its last logical pixel can carry;
// - fills start from the last device pixel of the seed's logical pixel,
//   which no line beside it reaches; text is set at scale times its size.
// At 1.25 (line width 1) the anchors of x = 0, 1, 2, 3, 4 are 0, 1, 3, 4, 5:
// a line over x = 0 to 3 paints 0, 1, 3, 4 and the joint 2. At 1.5 (line width 2)
// they are 0, 2, 3, 5, 6: logical pixel 1 covers 2 alone, so a line on it
// paints 2 and 3, and a line on 2 that comes later leaves 3 as it is. At
// whole scales squares meet exactly; at scale 1 pixels are one.
class Canvas {
public:
    Canvas(int width, int height, qreal scale = 1);

    // The picture in device pixels; it carries the scale as its ratio.
    const QImage& image() const { return image_; }
    int width() const { return width_; }
    int height() const { return height_; }
    qreal scale() const { return scale_; }
    int lineWidth() const { return lineWidth_; }
    // The first device pixel of logical pixel x (or y), its anchor.
    int device(int logical) const {
        return scale_ == 1 ? logical : static_cast<int>(std::floor(logical * scale_ + 0.5));
    }

    void setPenColour(QRgb colour) { pen_ = colour; }
    void setBrushColour(QRgb colour) { brush_ = colour; }
    void setFontColour(QRgb colour) { fontColour_ = colour; }
    void setFont(const QFont& font);
    const QFont& font() const { return font_; }
    QRgb penColour() const { return pen_; }
    QRgb brushColour() const { return brush_; }
    QRgb fontColour() const { return fontColour_; }

    // Outline in the pen on columns x1 and x2-1 and rows y1 and y2-1,
    // the inside in the brush.
    void Rectangle(int x1, int y1, int x2, int y2);
    void MoveTo(int x, int y);
    // One pixel wide, in the pen, up to but not including (x, y).
    void LineTo(int x, int y);
    // If (x, y) has the colour c, every pixel of colour c reachable from it
    // through horizontal and vertical steps takes the brush.
    void FloodFill(int x, int y, QRgb c);
    // Glyphs in the font colour, without antialiasing, on a box of the
    // text's size in the brush colour, its top-left corner at (x, y). The
    // glyphs stay inside the box.
    void TextOut(int x, int y, const QString& text);

private:
    // What a device pixel of the picture being drawn holds.
    enum class Paint : unsigned char { Other, Line, Overhang };

    QRgb* pixels();
    // A line-wide square from `anchor`; the device pixels before `ownEnd`
    // (in both directions) are its own logical pixel's, the rest overhang.
    void paintLineSquare(QRgb* bits, QPoint anchor, QPoint ownEnd);
    // The square of the line pixel at logical `p`, from its anchor.
    void paintLinePixel(QRgb* bits, QPoint p, QPoint anchor);
    // A device pixel of a line: part of its own logical pixel or overhang.
    void paintLineDevicePixel(QRgb* bits, int x, int y, Paint kind);
    // The device pixels strictly between two anchors of a line, which lie
    // more than a line width apart.
    void join(QRgb* bits, QPoint from, QPoint to);
    // Device pixels [x1, x2) x [y1, y2) of `bits`, as far as they lie in the picture.
    void fillDevice(QRgb* bits, int x1, int y1, int x2, int y2, QRgb colour, Paint kind);
    // Text is rendered once per text, font colour and brush, then copied:
    // QPainter is far too slow to set up for every label of every repaint.
    const QImage& renderedText(const QString& text);

    struct RenderedText {
        QString text;
        QRgb fontColour;
        QRgb brush;
        QImage box;
    };
    static constexpr std::size_t MaxCachedTexts = 128;
    std::vector<RenderedText> textCache_;

    QImage image_;
    std::vector<Paint> painted_;  // per device pixel since the last whole-picture fill; empty at whole scales
    int width_;   // logical
    int height_;  // logical
    qreal scale_;
    int lineWidth_;
    int deviceWidth_;
    int deviceHeight_;
    int stride_;  // device pixels from one row to the next
    QRgb pen_;
    QRgb brush_;
    QRgb fontColour_;
    QFont font_;
    QFont deviceFont_;  // font_ at scale times its size
    int currentX_ = 0;
    int currentY_ = 0;
};
