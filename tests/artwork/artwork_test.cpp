// SPDX-License-Identifier: GPL-3.0-or-later
// The program icon at the sizes desktops ask for.
#include "artwork/artwork.h"

#include <QList>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {
QSet<QRgb> coloursOf(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    return colours;
}

bool isBlack(const QImage& icon, int x, int y) { return icon.pixel(x, y) == qRgb(0, 0, 0); }

// The length of the black run that starts at the first black pixel met from
// (x, y) stepping by (dx, dy): a line's width, measured across it.
int blackRun(const QImage& icon, int x, int y, int dx, int dy) {
    const auto inside = [&] { return x >= 0 && y >= 0 && x < icon.width() && y < icon.height(); };
    while (inside() && !isBlack(icon, x, y)) x += dx, y += dy;
    int run = 0;
    for (; inside() && isBlack(icon, x, y); x += dx, y += dy) ++run;
    return run;
}

// The two crosses' red pixels, each relative to its first: the one further
// right (top right) first.
std::pair<QList<QPoint>, QList<QPoint>> crossShapes(const QImage& icon) {
    QList<QPoint> red;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            if (icon.pixel(x, y) == qRgb(255, 0, 0)) red << QPoint(x, y);
    int middle = 0;
    for (const QPoint& point : red) middle += point.x();
    middle /= std::max<qsizetype>(1, red.size());
    QList<QPoint> right, left;
    for (const QPoint& point : red) (point.x() > middle ? right : left) << point;
    for (QList<QPoint>* shape : {&right, &left}) {
        const QPoint origin = shape->value(0);
        for (QPoint& point : *shape) point -= origin;
    }
    return {right, left};
}
}  // namespace

// Drawn for the pixels of each size the icon theme lists, without
// antialiasing: no colour the 32-pixel design does not use, every line as
// wide as every other, the two crosses alike, nothing beyond the cube's
// outline, and no size the design's pixels enlarged.
TEST(ProgramIcon, IsDrawnForEverySizeWithTheDrawingsColoursAndEvenStrokes) {
    const QSet<QRgb> design = coloursOf(programIcon(32));
    EXPECT_EQ(design.size(), 7) << "sky, ground, black, white, red and two greys";
    for (const int size : IconSizes) {
        SCOPED_TRACE(std::to_string(size) + " px");
        const QImage icon = programIcon(size);
        ASSERT_EQ(icon.size(), QSize(size, size));
        for (const QRgb colour : coloursOf(icon))
            EXPECT_TRUE(design.contains(colour)) << QColor(colour).name().toStdString();

        // Measured where every size has a cell, the sky or the ground beside
        // the line: the front face's left line, low in the face; its bottom
        // line, below the first column of cells; the back's right edge.
        const int lowRow = 27 * size / 32, firstColumn = 11 * size / 64;
        const int left = blackRun(icon, 0, lowRow, 1, 0);
        EXPECT_GE(left, 1);
        EXPECT_EQ(blackRun(icon, firstColumn, size - 1, 0, -1), left) << "the bottom line";
        EXPECT_EQ(blackRun(icon, size - 1, size / 2, -1, 0), left) << "the back's right edge";

        // Nothing black below the bottom line or left of the left line.
        int bottom = size - 1;
        while (!isBlack(icon, firstColumn, bottom)) --bottom;
        int leftmost = 0;
        while (!isBlack(icon, leftmost, lowRow)) ++leftmost;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (isBlack(icon, x, y)) {
                    EXPECT_TRUE(y <= bottom && x >= leftmost) << "a black pixel at " << x << "," << y;
                }

        const auto [topRight, bottomLeft] = crossShapes(icon);
        EXPECT_FALSE(topRight.isEmpty());
        EXPECT_EQ(bottomLeft, topRight) << "the crosses differ";
    }
    for (const int size : {16, 32, 64, 128}) {
        const QImage enlarged = programIcon(size).scaled(2 * size, 2 * size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        EXPECT_NE(programIcon(2 * size), enlarged) << 2 * size << " px is " << size << " px enlarged";
    }
}
