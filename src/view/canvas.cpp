// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas.h"

#include "colours.h"
#include "pixel_rows.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {
// Eight pixels at a time in a block of fixed size, which the compiler turns
// into vector stores; std::fill of 32-bit values stays one store per pixel.
void fillPixels(QRgb* first, int count, QRgb colour) {
    for (; count >= 8; count -= 8, first += 8)
        for (int k = 0; k < 8; ++k) first[k] = colour;
    for (; count > 0; --count) *first++ = colour;
}

// The steps i in [0, count) at which start + i * step lies in [0, size),
// for a step of -1, 0 or 1.
std::pair<int, int> stepsInside(int start, int step, int size, int count) {
    if (step == 0) return start >= 0 && start < size ? std::pair{0, count} : std::pair{0, 0};
    if (step > 0) return {std::max(0, -start), std::min(count, size - start)};
    return {std::max(0, start - size + 1), std::min(count, start + 1)};
}

struct PixelArea {
    QRgb* bits;
    int width, height, stride;
};

// Span filling: each span [x1, x2] of a row was filled in the row dy above
// it and is to be continued into this one. Every pixel is read about once,
// and the stack holds spans, not pixels. Rows holds the inner loops.
template <class Rows>
void spanFill(const PixelArea area, int x, int y, QRgb c, QRgb brush) {
    struct Span {
        int x1, x2, y, dy;
    };
    std::vector<Span> spans{{x, x, y, 1}, {x, x, y - 1, -1}};
    while (!spans.empty()) {
        auto [x1, x2, row, dy] = spans.back();
        spans.pop_back();
        if (row < 0 || row >= area.height) continue;
        QRgb* const line = area.bits + row * area.stride;
        int start = x1;
        if (line[x1] == c) {  // the run may reach left of the span
            while (start > 0 && line[start - 1] == c) --start;
            fillPixels(line + start, x1 - start, brush);
            if (start < x1) spans.push_back({start, x1 - 1, row - dy, -dy});
        }
        while (x1 <= x2) {
            const int end = Rows::fillRun(line, x1, area.width, c, brush);
            if (end > start) spans.push_back({start, end - 1, row + dy, dy});
            if (end - 1 > x2) spans.push_back({x2 + 1, end - 1, row - dy, -dy});  // overhang turns back
            x1 = Rows::findColour(line, end + 1, x2 + 1, c);
            start = x1;
        }
    }
}

#ifdef QUADERFELD_AVX2
// The whole fill in AVX2, the row loops inlined into it.
QUADERFELD_AVX2_FUNCTION __attribute__((flatten)) void spanFillAvx2(const PixelArea area, int x, int y, QRgb c,
                                                                   QRgb brush) {
    spanFill<pixel_rows::Avx2Rows>(area, x, y, c, brush);
}
#endif
}  // namespace

Canvas::Canvas(int width, int height)
    : image_(width, height, QImage::Format_RGB32),
      width_(width),
      height_(height),
      stride_(image_.bytesPerLine() / static_cast<int>(sizeof(QRgb))),
      pen_(Black),
      brush_(White),
      fontColour_(Black) {
    image_.fill(White);
    setFont(font_);
}

void Canvas::setFont(const QFont& font) {
    font_ = font;
    font_.setStyleStrategy(QFont::NoAntialias);
    textCache_.clear();
}

// Every operation takes the pixel pointer afresh: bits() detaches the image
// from any copy handed out by image(), which must not change under its owner.
QRgb* Canvas::pixels() { return reinterpret_cast<QRgb*>(image_.bits()); }

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
    // Locals, not members, inside the loops: a pixel write could alias them.
    const int w = width_, h = height_, stride = stride_;
    const int left = std::max(x1, 0), right = std::min(x2, w), top = std::max(y1, 0), bottom = std::min(y2, h);
    const QRgb pen = pen_, brush = brush_;
    if (left >= right || top >= bottom) return;
    // Every repaint starts with the whole picture: QImage::fill does that
    // fastest, with the widest stores the processor has.
    const bool wholePicture = left == 0 && top == 0 && right == w && bottom == h;
    if (wholePicture) image_.fill(brush);
    QRgb* const bits = pixels();
    for (int y = top; y < bottom; ++y) {
        QRgb* const line = bits + y * stride;
        const bool edgeRow = y == y1 || y == y2 - 1;
        if (edgeRow || !wholePicture) fillPixels(line + left, right - left, edgeRow ? pen : brush);
        if (x1 >= 0) line[x1] = pen;
        if (x2 - 1 < w) line[x2 - 1] = pen;
    }
}

void Canvas::MoveTo(int x, int y) {
    currentX_ = x;
    currentY_ = y;
}

void Canvas::LineTo(int x, int y) {
    const int dx = x - currentX_, dy = y - currentY_;
    if (dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy))
        drawStraightLine(x, y);
    else
        drawSlopedLine(x, y);
    MoveTo(x, y);
}

// Horizontal, vertical and 45-degree lines, nearly every line of the board,
// go from pixel to pixel by a fixed step: no error term to carry.
void Canvas::drawStraightLine(int x, int y) {
    const int stepX = (x > currentX_) - (x < currentX_), stepY = (y > currentY_) - (y < currentY_);
    const int count = std::max(std::abs(x - currentX_), std::abs(y - currentY_));
    const auto [firstX, endX] = stepsInside(currentX_, stepX, width_, count);
    const auto [firstY, endY] = stepsInside(currentY_, stepY, height_, count);
    const int first = std::max(firstX, firstY), end = std::min(endX, endY);
    const QRgb pen = pen_;
    const int step = stepY * stride_ + stepX;
    QRgb* const bits = pixels();
    int offset = (currentY_ + first * stepY) * stride_ + currentX_ + first * stepX;
    for (int i = first; i < end; ++i, offset += step) bits[offset] = pen;
}

// Bresenham, for the few lines at other angles.
void Canvas::drawSlopedLine(int x, int y) {
    const int w = width_, h = height_, stride = stride_;
    const QRgb pen = pen_;
    QRgb* const bits = pixels();
    const int dx = std::abs(x - currentX_), dy = -std::abs(y - currentY_);
    const int stepX = currentX_ < x ? 1 : -1, stepY = currentY_ < y ? 1 : -1;
    int error = dx + dy;
    int px = currentX_, py = currentY_;
    while (px != x || py != y) {
        if (px >= 0 && py >= 0 && px < w && py < h) bits[py * stride + px] = pen;
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            px += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            py += stepY;
        }
    }
}

void Canvas::FloodFill(int x, int y, QRgb c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || brush_ == c) return;
    const PixelArea area{pixels(), width_, height_, stride_};
    if (area.bits[y * area.stride + x] != c) return;
#ifdef QUADERFELD_AVX2
    if (pixel_rows::processorHasAvx2()) return spanFillAvx2(area, x, y, c, brush_);
#endif
#ifdef QUADERFELD_SSE2
    spanFill<pixel_rows::Sse2Rows>(area, x, y, c, brush_);
#else
    spanFill<pixel_rows::Plain>(area, x, y, c, brush_);
#endif
}

void Canvas::TextOut(int x, int y, const QString& text) {
    const QImage& box = renderedText(text);
    QRgb* const bits = pixels();
    const int left = std::max(x, 0), right = std::min(x + box.width(), width_);
    for (int row = std::max(y, 0); row < std::min(y + box.height(), height_); ++row) {
        const QRgb* const source = reinterpret_cast<const QRgb*>(box.constScanLine(row - y));
        std::copy(source + (left - x), source + (right - x), bits + row * stride_ + left);
    }
}

const QImage& Canvas::renderedText(const QString& text) {
    for (const RenderedText& cached : textCache_)
        if (cached.text == text && cached.fontColour == fontColour_ && cached.brush == brush_) return cached.box;
    // A board shows a few dozen different labels; keep the cache from growing
    // without bound all the same.
    if (textCache_.size() >= MaxCachedTexts) textCache_.clear();

    const QFontMetrics metrics(font_);
    QImage box(std::max(metrics.horizontalAdvance(text), 1), metrics.height(), QImage::Format_RGB32);
    box.fill(brush_);
    QPainter painter(&box);
    painter.setFont(font_);
    painter.setPen(QColor(fontColour_));
    painter.drawText(0, metrics.ascent(), text);
    painter.end();
    textCache_.push_back({text, fontColour_, brush_, box});
    return textCache_.back().box;
}
