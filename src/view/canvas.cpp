// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas.h"

#include "colours.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
struct PixelArea {
    QRgb* bits;
    int width, height, stride;
};

// Span filling: each span [x1, x2] of a row was filled in the row dy above
// it and is to be continued into this one. Every pixel is read about once,
// and the stack holds spans, not pixels.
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
            std::fill(line + start, line + x1, brush);
            if (start < x1) spans.push_back({start, x1 - 1, row - dy, -dy});
        }
        while (x1 <= x2) {
            int end = x1;  // the run of colour c from x1 takes the brush
            for (; end < area.width && line[end] == c; ++end) line[end] = brush;
            if (end > start) spans.push_back({start, end - 1, row + dy, dy});
            if (end - 1 > x2) spans.push_back({x2 + 1, end - 1, row - dy, -dy});  // overhang turns back
            x1 = end + 1;  // on to the next pixel of colour c within the span
            while (x1 <= x2 && line[x1] != c) ++x1;
            start = x1;
        }
    }
}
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
        if (edgeRow || !wholePicture) std::fill(line + left, line + right, edgeRow ? pen : brush);
        if (x1 >= 0) line[x1] = pen;
        if (x2 - 1 < w) line[x2 - 1] = pen;
    }
}

void Canvas::MoveTo(int x, int y) {
    currentX_ = x;
    currentY_ = y;
}

// Bresenham's line; pixels outside the picture are skipped.
void Canvas::LineTo(int x, int y) {
    const QRgb pen = pen_;
    QRgb* const bits = pixels();
    const int dx = std::abs(x - currentX_), dy = -std::abs(y - currentY_);
    const int stepX = currentX_ < x ? 1 : -1, stepY = currentY_ < y ? 1 : -1;
    int error = dx + dy;
    int px = currentX_, py = currentY_;
    while (px != x || py != y) {
        if (px >= 0 && py >= 0 && px < width_ && py < height_) bits[py * stride_ + px] = pen;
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
    MoveTo(x, y);
}

void Canvas::FloodFill(int x, int y, QRgb c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || brush_ == c) return;
    const PixelArea area{pixels(), width_, height_, stride_};
    if (area.bits[y * area.stride + x] != c) return;
    spanFill(area, x, y, c, brush_);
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
