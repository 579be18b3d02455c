// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/canvas.h"

#include "view/colours.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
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

Canvas::Canvas(int width, int height, qreal scale)
    : width_(width),
      height_(height),
      scale_(scale),
      lineWidth_(std::max(1, static_cast<int>(std::lround(scale)))),
      pen_(Black),
      brush_(White),
      fontColour_(Black) {
    // The picture ends with the line its last logical pixel can carry: at
    // some scales that falls a device pixel short of round(width * scale).
    image_ = QImage(device(width - 1) + lineWidth_, device(height - 1) + lineWidth_, QImage::Format_RGB32);
    image_.setDevicePixelRatio(scale);
    stride_ = image_.bytesPerLine() / static_cast<int>(sizeof(QRgb));
    image_.fill(White);
    setFont(font_);
}

void Canvas::setFont(const QFont& font) {
    font_ = font;
    font_.setStyleStrategy(QFont::NoAntialias);
    deviceFont_ = font_;
    if (font_.pixelSize() > 0) deviceFont_.setPixelSize(static_cast<int>(std::lround(font_.pixelSize() * scale_)));
    else deviceFont_.setPointSizeF(font_.pointSizeF() * scale_);
    textCache_.clear();
}

// Every operation takes the pixel pointer afresh: bits() detaches the image
// from any copy handed out by image(), which must not change under its owner.
QRgb* Canvas::pixels() { return reinterpret_cast<QRgb*>(image_.bits()); }

void Canvas::fillDevice(QRgb* bits, int x1, int y1, int x2, int y2, QRgb colour) const {
    x1 = std::max(x1, 0), y1 = std::max(y1, 0);
    x2 = std::min(x2, image_.width()), y2 = std::min(y2, image_.height());
    if (x1 >= x2) return;
    for (int y = y1; y < y2; ++y) std::fill(bits + y * stride_ + x1, bits + y * stride_ + x2, colour);
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (x1 >= x2 || y1 >= y2) return;
    // In device pixels, from the first of the left and top lines to the last
    // of the right and bottom ones.
    const int t = lineWidth_, left = device(x1), top = device(y1);
    const int right = device(x2 - 1) + t, bottom = device(y2 - 1) + t;
    // Every repaint starts with the whole picture: QImage::fill does that
    // fastest.
    const bool wholePicture = left <= 0 && top <= 0 && right >= image_.width() && bottom >= image_.height();
    if (wholePicture) image_.fill(brush_);
    QRgb* const bits = pixels();
    if (!wholePicture) fillDevice(bits, left, top, right, bottom, brush_);
    fillDevice(bits, left, top, right, top + t, pen_);
    fillDevice(bits, left, bottom - t, right, bottom, pen_);
    fillDevice(bits, left, top, left + t, bottom, pen_);
    fillDevice(bits, right - t, top, right, bottom, pen_);
}

void Canvas::MoveTo(int x, int y) {
    currentX_ = x;
    currentY_ = y;
}

namespace {
// Calls plot(x, y) for each pixel of Bresenham's line from (x0, y0) up to
// but not including (x1, y1).
template <typename Plot>
void forEachLinePixel(int x0, int y0, int x1, int y1, Plot&& plot) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    while (x0 != x1 || y0 != y1) {
        plot(x0, y0);
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x0 += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            y0 += stepY;
        }
    }
}
}  // namespace

// The line's logical pixels, each a square of lineWidth() device pixels.
// Where the scale is not whole, two neighbouring squares can lie a device
// pixel apart, and so can a line's first or last square and the logical
// pixel just before or after the line, where another line may stand; a
// device line closes each such gap, so that every region stays walled in as
// at 1x. At whole scales there are no gaps and nothing is added.
void Canvas::LineTo(int x, int y) {
    if (x == currentX_ && y == currentY_) return;
    const QPoint start(currentX_, currentY_), end(x, y);
    QRgb* const bits = pixels();
    const int t = lineWidth_, w = image_.width(), h = image_.height();
    const QRgb pen = pen_;
    const auto stamp = [&](int deviceX, int deviceY) {
        if (t == 1) {  // nearly every line: one pixel, no square to clip
            if (deviceX >= 0 && deviceY >= 0 && deviceX < w && deviceY < h) bits[deviceY * stride_ + deviceX] = pen;
        } else {
            fillDevice(bits, deviceX, deviceY, deviceX + t, deviceY + t, pen);
        }
    };
    const auto toDevice = [this](QPoint p) { return QPoint(device(p.x()), device(p.y())); };
    // From `from`, which is ours, up to but not including `to`.
    const auto bridge = [&](QPoint from, QPoint to) {
        if (std::abs(to.x() - from.x()) <= t && std::abs(to.y() - from.y()) <= t) return;
        forEachLinePixel(from.x(), from.y(), to.x(), to.y(), stamp);
    };
    // The pixel before the first, one step of the line back.
    const int dx = std::abs(x - start.x()), dy = -std::abs(y - start.y()), error = dx + dy;
    const QPoint back(2 * error >= dy ? (start.x() < x ? 1 : -1) : 0, 2 * error <= dx ? (start.y() < y ? 1 : -1) : 0);
    bridge(toDevice(start), toDevice(start - back));

    QPoint previous;
    bool first = true;
    forEachLinePixel(start.x(), start.y(), x, y, [&](int px, int py) {
        const QPoint here = toDevice({px, py});
        if (!first) bridge(previous, here);
        stamp(here.x(), here.y());
        previous = here, first = false;
    });
    bridge(previous, toDevice(end));
    MoveTo(x, y);
}

void Canvas::FloodFill(int x, int y, QRgb c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || brush_ == c) return;
    // The seed is the device pixel at the middle of the logical one: a line
    // beside the logical pixel may reach into its first device pixels.
    const int seedX = static_cast<int>((x + 0.5) * scale_), seedY = static_cast<int>((y + 0.5) * scale_);
    const PixelArea area{pixels(), image_.width(), image_.height(), stride_};
    if (area.bits[seedY * area.stride + seedX] != c) return;
    spanFill(area, seedX, seedY, c, brush_);
}

void Canvas::TextOut(int logicalX, int logicalY, const QString& text) {
    const QImage& box = renderedText(text);
    QRgb* const bits = pixels();
    const int x = device(logicalX), y = device(logicalY);
    const int left = std::max(x, 0), right = std::min(x + box.width(), image_.width());
    for (int row = std::max(y, 0); row < std::min(y + box.height(), image_.height()); ++row) {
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

    const QFontMetrics metrics(deviceFont_);
    QImage box(std::max(metrics.horizontalAdvance(text), 1), metrics.height(), QImage::Format_RGB32);
    box.fill(brush_);
    QPainter painter(&box);
    painter.setFont(deviceFont_);
    painter.setPen(QColor(fontColour_));
    painter.drawText(0, metrics.ascent(), text);
    painter.end();
    textCache_.push_back({text, fontColour_, brush_, box});
    return textCache_.back().box;
}
