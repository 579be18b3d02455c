// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/board.h"
#include "view/canvas.h"
#include "view/colours.h"
#include "widgets/fonts.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace {
constexpr QRgb Grey = 0xff808080;

std::set<std::pair<int, int>> pixelsOf(const QImage& image, QRgb colour) {
    std::set<std::pair<int, int>> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour) pixels.insert({x, y});
    return pixels;
}
}  // namespace

TEST(Canvas, RectangleOutlinesAllButTheLastColumnAndRow) {
    Canvas canvas(10, 10);
    canvas.setBrushColour(Grey);
    canvas.Rectangle(2, 3, 6, 8);
    std::set<std::pair<int, int>> outline, inside;
    for (int y = 3; y < 8; ++y)
        for (int x = 2; x < 6; ++x) (x == 2 || x == 5 || y == 3 || y == 7 ? outline : inside).insert({x, y});
    EXPECT_EQ(pixelsOf(canvas.image(), Black), outline);
    EXPECT_EQ(pixelsOf(canvas.image(), Grey), inside);
}

TEST(Canvas, LinesLeaveOutTheirEndPixelAndMoveOn) {
    Canvas canvas(10, 10);
    canvas.MoveTo(1, 1);
    canvas.LineTo(5, 1);  // x 1..4
    canvas.LineTo(5, 4);  // from where the last line stopped: y 1..3
    canvas.MoveTo(9, 9);
    canvas.LineTo(6, 6);  // 45 degrees, (9,9) to (7,7)
    const std::set<std::pair<int, int>> expected{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 2},
                                                 {5, 3}, {9, 9}, {8, 8}, {7, 7}};
    EXPECT_EQ(pixelsOf(canvas.image(), Black), expected);
}

TEST(Canvas, StraightLinesReachingOutOfThePictureKeepTheirPixelsInside) {
    // Horizontal, vertical and 45-degree lines in all eight directions, from
    // inside, outside and across the picture: the pixels on the line that
    // lie in the picture are drawn, up to but not including the end.
    struct Line {
        int x1, y1, x2, y2;
    };
    const Line lines[] = {{3, 4, 12, 4},  {3, 4, -5, 4},  {3, 4, 3, 12},  {3, 4, 3, -5},  {3, 4, 12, 13},
                          {3, 4, -5, -4}, {3, 4, 12, -5}, {3, 4, -5, 12}, {-2, 2, 11, 2}, {5, -3, 5, 12},
                          {-3, -3, 12, 12}, {12, -2, -2, 12}, {-4, 1, -1, 1}, {2, 9, 2, 9}};
    for (const Line& line : lines) {
        Canvas canvas(9, 9);
        canvas.MoveTo(line.x1, line.y1);
        canvas.LineTo(line.x2, line.y2);
        const int stepX = (line.x2 > line.x1) - (line.x2 < line.x1), stepY = (line.y2 > line.y1) - (line.y2 < line.y1);
        std::set<std::pair<int, int>> expected;
        for (int x = line.x1, y = line.y1; x != line.x2 || y != line.y2; x += stepX, y += stepY)
            if (x >= 0 && y >= 0 && x < 9 && y < 9) expected.insert({x, y});
        EXPECT_EQ(pixelsOf(canvas.image(), Black), expected)
            << "line " << line.x1 << "," << line.y1 << " to " << line.x2 << "," << line.y2;
    }
}

TEST(Canvas, FloodFillStopsAtDiagonalLinesAndNeedsTheSeedColour) {
    Canvas canvas(12, 12);
    canvas.MoveTo(0, 11);
    canvas.LineTo(12, -1);  // a 45-degree chain from corner to corner
    canvas.setBrushColour(Grey);
    canvas.FloodFill(1, 1, Aqua);  // the seed is white: nothing happens
    EXPECT_TRUE(pixelsOf(canvas.image(), Grey).empty());

    canvas.FloodFill(1, 1, White);
    const auto grey = pixelsOf(canvas.image(), Grey);
    EXPECT_EQ(grey.size(), 66u) << "the triangle above the diagonal, and nothing through it";
    for (auto [x, y] : grey) EXPECT_LT(x + y, 11);

    canvas.setBrushColour(White);
    canvas.FloodFill(11, 11, White);  // brush equal to the colour: ends, changes nothing
    EXPECT_EQ(pixelsOf(canvas.image(), Grey), grey);
}

TEST(Canvas, TextStandsOnAnOpaqueBoxWithoutAntialiasing) {
    Canvas canvas(60, 40);
    canvas.setBrushColour(Aqua);
    canvas.Rectangle(0, 0, 60, 40);
    canvas.setFont(boardFont());
    canvas.setBrushColour(Purple);
    canvas.setFontColour(LabelRed);
    canvas.TextOut(10, 5, "26");

    int minX = 60, maxX = 0, minY = 40, maxY = 0, glyphPixels = 0;
    for (int y = 1; y < 39; ++y) {
        for (int x = 1; x < 59; ++x) {
            const QRgb p = canvas.image().pixel(x, y);
            ASSERT_TRUE(p == Aqua || p == Purple || p == LabelRed) << "a blended pixel at " << x << "," << y;
            if (p == Aqua) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
            glyphPixels += p == LabelRed;
        }
    }
    EXPECT_EQ(minX, 10);
    EXPECT_EQ(minY, 5);
    EXPECT_GT(glyphPixels, 20);
    EXPECT_EQ(canvas.image().pixel(minX, minY), Purple) << "the box is filled behind the glyphs";
    // The two-digit label must stay within 23 by 21 pixels of its anchor.
    EXPECT_LE(maxX - minX + 1, 23);
    EXPECT_LE(maxY - minY + 1, 21);
}

TEST(Canvas, FloodFillMatchesAPlainSearchOnRandomPictures) {
    // A pixel-by-pixel breadth-first fill is slow but plainly right; the
    // canvas's span fill must colour exactly the same pixels.
    std::mt19937 random(20261215);
    const QRgb palette[] = {White, Black, Aqua};
    for (int picture = 0; picture < 300; ++picture) {
        const int w = 1 + random() % 40, h = 1 + random() % 40;
        Canvas canvas(w, h);
        canvas.setBrushColour(White);
        canvas.setPenColour(White);
        canvas.Rectangle(0, 0, w, h);
        // Walls: random lines, some of them diagonal, in black or aqua.
        for (int line = 0; line < 6; ++line) {
            canvas.setPenColour(palette[1 + random() % 2]);
            canvas.MoveTo(random() % w, random() % h);
            canvas.LineTo(random() % (w + 1), random() % (h + 1));
        }
        const int sx = random() % w, sy = random() % h;
        const QRgb target = canvas.image().pixel(sx, sy);

        QImage expected = canvas.image().copy();
        std::vector<std::pair<int, int>> queue{{sx, sy}};
        expected.setPixel(sx, sy, Purple);
        for (std::size_t i = 0; i < queue.size(); ++i) {
            const auto [x, y] = queue[i];
            for (auto [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
                if (nx < 0 || ny < 0 || nx >= w || ny >= h || expected.pixel(nx, ny) != target) continue;
                expected.setPixel(nx, ny, Purple);
                queue.push_back({nx, ny});
            }
        }
        canvas.setBrushColour(Purple);
        canvas.FloodFill(sx, sy, target);
        ASSERT_EQ(canvas.image(), expected) << "picture " << picture << ", " << w << " x " << h << ", seed " << sx
                                             << "," << sy;
    }
}

TEST(Canvas, AtEveryScaleALineIsOneWidthAndMeetsTheLinesAtItsEndsWithoutGapOrOverlap) {
    // Two black posts, then a grey rail from just after the first post up to
    // the second. A logical pixel spans one to three device pixels, so the
    // posts stand at four offsets to meet each rounding.
    for (const qreal scale : {1.0, 1.2, 1.25, 1.5, 2.0, 3.0}) {
        for (int post = 1; post <= 4; ++post) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << ", post at " << post);
            Canvas canvas(40, 40, scale);
            const int t = canvas.lineWidth();
            ASSERT_EQ(t, std::max(1, static_cast<int>(std::lround(scale))));
            for (const int x : {post, post + 20}) canvas.MoveTo(x, 0), canvas.LineTo(x, 40);
            canvas.setPenColour(Grey);
            canvas.MoveTo(post + 1, 20);
            canvas.LineTo(post + 20, 20);

            const QImage& image = canvas.image();
            const int first = canvas.device(post), second = canvas.device(post + 20), rail = canvas.device(20);
            int wrong = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const bool onPost = (x >= first && x < first + t) || (x >= second && x < second + t);
                    const bool onRail = y >= rail && y < rail + t && x >= first + t && x < second;
                    wrong += image.pixel(x, y) != (onPost ? Black : onRail ? Grey : White);
                }
            EXPECT_EQ(wrong, 0) << "device pixels off the posts [" << first << ", +" << t << ") and [" << second
                                << ", +" << t << ") and the rail between them in rows [" << rail << ", +" << t << ")";
        }
    }
}

TEST(Canvas, AtEveryScaleADiagonalLineWallsInAFill) {
    for (const qreal scale : {1.0, 1.2, 1.25, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        // A right triangle: two edges along the axes and the hypotenuse at 45
        // degrees, joined corner to corner.
        Canvas canvas(40, 40, scale);
        canvas.MoveTo(5, 5);
        canvas.LineTo(35, 5);
        canvas.LineTo(35, 35);
        canvas.LineTo(5, 5);
        canvas.setBrushColour(Grey);
        canvas.FloodFill(30, 10, White);
        const QImage& image = canvas.image();
        EXPECT_EQ(image.pixel(canvas.device(10), canvas.device(30)), White) << "nothing leaks below the diagonal";
        EXPECT_EQ(image.pixel(canvas.device(2), canvas.device(2)), White) << "nor out of the triangle";
        EXPECT_EQ(image.pixel(canvas.device(31), canvas.device(9)), Grey);
    }
}
