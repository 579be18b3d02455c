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
    deviceWidth_ = image_.width(), deviceHeight_ = image_.height();
    stride_ = image_.bytesPerLine() / static_cast<int>(sizeof(QRgb));
    image_.fill(White);
    // Only at scales that are not whole can a square reach beyond its
    // logical pixel; only there is it worth remembering what lines painted.
    if (scale != std::round(scale)) painted_.assign(static_cast<std::size_t>(deviceWidth_) * deviceHeight_, Paint::Other);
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

void Canvas::fillDevice(QRgb* bits, int x1, int y1, int x2, int y2, QRgb colour, Paint kind) {
    x1 = std::max(x1, 0), y1 = std::max(y1, 0);
    x2 = std::min(x2, deviceWidth_), y2 = std::min(y2, deviceHeight_);
    if (x1 >= x2) return;
    for (int y = y1; y < y2; ++y) {
        std::fill(bits + y * stride_ + x1, bits + y * stride_ + x2, colour);
        if (!painted_.empty()) std::fill(&painted_[y * deviceWidth_ + x1], &painted_[y * deviceWidth_ + x2], kind);
    }
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (x1 >= x2 || y1 >= y2) return;
    // In device pixels, from the first of the left and top lines to the last
    // of the right and bottom ones.
    const int t = lineWidth_, left = device(x1), top = device(y1);
    const int right = device(x2 - 1) + t, bottom = device(y2 - 1) + t;
    // Every repaint starts with the whole picture: QImage::fill does that
    // fastest.
    const bool wholePicture = left <= 0 && top <= 0 && right >= deviceWidth_ && bottom >= deviceHeight_;
    if (wholePicture) {
        image_.fill(brush_);
        std::fill(painted_.begin(), painted_.end(), Paint::Other);  // a new picture begins
    }
    QRgb* const bits = pixels();
    if (!wholePicture) fillDevice(bits, left, top, right, bottom, brush_, Paint::Other);
    fillDevice(bits, left, top, right, top + t, pen_, Paint::Line);
    fillDevice(bits, left, bottom - t, right, bottom, pen_, Paint::Line);
    fillDevice(bits, left, top, left + t, bottom, pen_, Paint::Line);
    fillDevice(bits, right - t, top, right, bottom, pen_, Paint::Line);
}

void Canvas::MoveTo(int x, int y) {
    currentX_ = x;
    currentY_ = y;
}

namespace {
// Bresenham's walk from one pixel towards another, one pixel a step.
class LineWalk {
public:
    LineWalk(QPoint from, QPoint to)
        : at_(from), to_(to), dx_(std::abs(to.x() - from.x())), dy_(-std::abs(to.y() - from.y())),
          stepX_(from.x() < to.x() ? 1 : -1), stepY_(from.y() < to.y() ? 1 : -1), error_(dx_ + dy_) {}
    QPoint at() const { return at_; }
    bool arrived() const { return at_ == to_; }
    void step() {
        const int doubled = 2 * error_;
        if (doubled >= dy_) error_ += dy_, at_.rx() += stepX_;
        if (doubled <= dx_) error_ += dx_, at_.ry() += stepY_;
    }

private:
    QPoint at_, to_;
    int dx_, dy_, stepX_, stepY_, error_;
};

// Calls plot(p) for each pixel from `from` up to but not including `to`.
template <typename Plot>
void forEachLinePixel(QPoint from, QPoint to, Plot&& plot) {
    for (LineWalk walk(from, to); !walk.arrived(); walk.step()) plot(walk.at());
}

// The pixel a line from `start` to `end` would have come from: the first
// step of the same line drawn the other way.
QPoint pixelBefore(QPoint start, QPoint end) {
    LineWalk back(start, 2 * start - end);
    back.step();
    return back.at();
}
}  // namespace

inline void Canvas::paintLineDevicePixel(QRgb* bits, int x, int y, Paint kind) {
    if (x < 0 || y < 0 || x >= deviceWidth_ || y >= deviceHeight_) return;
    if (!painted_.empty()) {
        Paint& painted = painted_[static_cast<std::size_t>(y) * deviceWidth_ + x];
        // An overhang is the first line's: it paints over no line, and no line over it.
        if (painted == Paint::Overhang || (kind == Paint::Overhang && painted == Paint::Line)) return;
        painted = kind;
    }
    bits[y * stride_ + x] = pen_;
}

inline void Canvas::paintLineSquare(QRgb* bits, QPoint anchor, QPoint ownEnd) {
    for (int row = anchor.y(); row < anchor.y() + lineWidth_; ++row)
        for (int column = anchor.x(); column < anchor.x() + lineWidth_; ++column)
            paintLineDevicePixel(bits, column, row,
                                 column < ownEnd.x() && row < ownEnd.y() ? Paint::Line : Paint::Overhang);
}

inline void Canvas::paintLinePixel(QRgb* bits, QPoint p, QPoint anchor) {
    // A square of one device pixel lies in its logical pixel.
    if (lineWidth_ == 1) return paintLineDevicePixel(bits, anchor.x(), anchor.y(), Paint::Line);
    paintLineSquare(bits, anchor, QPoint(device(p.x() + 1), device(p.y() + 1)));
}

void Canvas::join(QRgb* bits, QPoint from, QPoint to) {
    forEachLinePixel(from, to, [&](QPoint d) {
        if (d != from) paintLineSquare(bits, d, d);  // owns no pixel: all overhang
    });
}

void Canvas::LineTo(int x, int y) {
    const QPoint start(currentX_, currentY_), end(x, y);
    MoveTo(x, y);
    if (start == end) return;
    const auto anchor = [this](QPoint p) { return QPoint(device(p.x()), device(p.y())); };
    QRgb* const bits = pixels();
    const auto joinIfApart = [&](QPoint from, QPoint to) {
        if (std::abs(to.x() - from.x()) > lineWidth_ || std::abs(to.y() - from.y()) > lineWidth_) join(bits, from, to);
    };
    QPoint previous = anchor(pixelBefore(start, end));
    forEachLinePixel(start, end, [&](QPoint p) {
        const QPoint here = anchor(p);
        joinIfApart(previous, here);
        paintLinePixel(bits, p, here);
        previous = here;
    });
    joinIfApart(previous, anchor(end));
}

void Canvas::FloodFill(int x, int y, QRgb c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || brush_ == c) return;
    // The last device pixel of the logical one: a line beside it may reach
    // into its first.
    const int seedX = std::min(device(x + 1), deviceWidth_) - 1;
    const int seedY = std::min(device(y + 1), deviceHeight_) - 1;
    const PixelArea area{pixels(), deviceWidth_, deviceHeight_, stride_};
    if (area.bits[seedY * area.stride + seedX] != c) return;
    spanFill(area, seedX, seedY, c, brush_);
}

void Canvas::TextOut(int logicalX, int logicalY, const QString& text) {
    const QImage& box = renderedText(text);
    QRgb* const bits = pixels();
    const int x = device(logicalX), y = device(logicalY);
    const int left = std::max(x, 0), right = std::min(x + box.width(), deviceWidth_);
    for (int row = std::max(y, 0); row < std::min(y + box.height(), deviceHeight_); ++row) {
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
