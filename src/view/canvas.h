// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QImage>
#include <QString>

#include <vector>

// A drawing surface over a QImage with the exact pixel meaning the board
// needs, which QPainter does not give: rectangles and lines without their
// end pixels, no antialiasing, a 4-connected flood fill, opaque text.
// Pen, brush, font and current position are kept from one call to the next.
class Canvas {
public:
    Canvas(int width, int height);

    const QImage& image() const { return image_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void setPenColour(QRgb colour) { pen_ = colour; }
    void setBrushColour(QRgb colour) { brush_ = colour; }
    void setFontColour(QRgb colour) { fontColour_ = colour; }
    void setFont(const QFont& font);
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
    int width_;
    int height_;
    int stride_;  // pixels from one row to the next
    QRgb pen_;
    QRgb brush_;
    QRgb fontColour_;
    QFont font_;
    int currentX_ = 0;
    int currentY_ = 0;
};
