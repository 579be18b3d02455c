// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QImage>
#include <QString>

#include <cmath>
#include <vector>

// A drawing surface over a QImage with the exact pixel meaning the board
// needs, which QPainter does not give: rectangles and lines without their
// end pixels, no antialiasing, a 4-connected flood fill, opaque text.
// Pen, brush, font and current position are kept from one call to the next.
//
// Coordinates are logical pixels. The image may hold `scale` device pixels
// to each of them (the screen's device pixel ratio): logical pixel x then
// starts at device pixel round(x * scale), every line is lineWidth() =
// max(1, round(scale)) device pixels thick, fills run on device pixels,
// and text is set in the font at scale times its size. At scale 1 the two
// kinds of pixel are one.
class Canvas {
public:
    Canvas(int width, int height, qreal scale = 1);

    // The picture in device pixels; it carries the scale as its ratio.
    const QImage& image() const { return image_; }
    int width() const { return width_; }
    int height() const { return height_; }
    qreal scale() const { return scale_; }
    int lineWidth() const { return lineWidth_; }
    // The first device pixel of logical pixel x (or y).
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
    QRgb* pixels();
    // Device pixels [x1, x2) x [y1, y2) of `bits`, as far as they lie in the picture.
    void fillDevice(QRgb* bits, int x1, int y1, int x2, int y2, QRgb colour) const;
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
    int width_;   // logical
    int height_;  // logical
    qreal scale_;
    int lineWidth_;
    int stride_;  // device pixels from one row to the next
    QRgb pen_;
    QRgb brush_;
    QRgb fontColour_;
    QFont font_;
    QFont deviceFont_;  // font_ at scale times its size
    int currentX_ = 0;
    int currentY_ = 0;
};
