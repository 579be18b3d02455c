// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine_support.h"
#include "view/colours.h"
#include "view/geometry.h"
#include "view/scene.h"

#include <gtest/gtest.h>

namespace {
// Uses the canvas's default scale, so the tests below read logical coordinates directly as image
// pixels.
QImage frame(const GameState& state, QRgb surface) {
    Canvas canvas(PictureSize, PictureSize);
    canvas.setBrushColour(surface);
    DrawFrame(canvas, state, surface);
    return canvas.image();
}

// Inclusive bounds. They start inside out, so the first add sets all four, and a colour that never
// occurs leaves the maxima at -1, which no expected maximum matches.
struct Box {
    int minX = PictureSize, maxX = -1, minY = PictureSize, maxY = -1;
    void add(int x, int y) {
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
};

// Gives the extent of exactly this colour over the whole image; other colours may lie inside the
// box.
Box boxOf(const QImage& image, QRgb colour) {
    Box box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour) box.add(x, y);
    return box;
}
}  // namespace

TEST(DrawFrame, PaintsTheSceneOfEdge5Layer2) {
    const QImage image = frame(shownLayer(4, 2), White);
    const struct {
        int x, y;
        QRgb colour;
        const char* what;
    } pixels[] = {
        {100, 210, White, "inside cell (2, 3)"},
        {0, 0, Black, "frame"},
        {352, 352, Black, "frame"},
        {2, 2, Aqua, "sky"},
        {2, 214, Aqua, "sky"},
        {2, 215, Aqua, "horizon"},
        {2, 216, GroundGreen, "ground"},
        {351, 351, GroundGreen, "ground"},
        {29, 215, Aqua, "horizon, last pixel of its left piece"},
        {30, 215, Black, "left grid line"},
        {194, 215, White, "a strip of the right face"},
        {195, 215, Black, "right edge of level 5"},
        {196, 215, Aqua, "horizon, first pixel of its right piece"},
        {50, 271, ShadowGreen, "shadow"},
        {181, 261, ShadowGreen, "shadow"},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(image.pixel(p.x, p.y), p.colour) << p.what << " at " << p.x << "," << p.y;
    // The same bounds follow from the formulas of the next test with N = 4 and L = 2, for example
    // maxY = 270 - 10 + 28 = 288.
    const Box shadow = boxOf(image, ShadowGreen);
    EXPECT_EQ(shadow.minX, 30);
    EXPECT_EQ(shadow.maxX, 216);
    EXPECT_EQ(shadow.minY, 246);
    EXPECT_EQ(shadow.maxY, 288);
}

TEST(DrawFrame, KeepsEveryRegionInPlaceForEverySizeAndLayer) {
    // By FieldMax 3..6: the shadow's rightmost column and how far its lowest
    // row lies below the front's bottom line.
    const struct {
        int right, drop;
    } shadows[] = {{175, 21}, {216, 28}, {256, 35}, {296, 42}};
    for (int N = 3; N <= 6; ++N) {
        for (int L = 0; L <= N; ++L) {
            SCOPED_TRACE(testing::Message() << "N " << N << ", L " << L);
            const QImage image = frame(shownLayer(N, L), White);
            // Each fill found its seed in the surface colour and coloured it.
            EXPECT_EQ(image.pixel(52 + 30 * N + 5 * L, 272 - 5 * L), ShadowGreen);
            EXPECT_EQ(image.pixel(2, 2), Aqua);
            EXPECT_EQ(image.pixel(PictureSize - 2, PictureSize - 2), GroundGreen);
            // Sky and ground never met: each stays on its side of the horizon.
            const Box sky = boxOf(image, Aqua), ground = boxOf(image, GroundGreen);
            EXPECT_EQ(sky.maxY, 215);
            EXPECT_EQ(ground.minY, 216);
            // The shadow stayed between the box and its outline.
            const Box shadow = boxOf(image, ShadowGreen);
            EXPECT_EQ(shadow.minX, 20 + 5 * L);
            EXPECT_EQ(shadow.maxX, shadows[N - 3].right);
            EXPECT_GE(shadow.minY, 266 - 5 * N);
            EXPECT_EQ(shadow.maxY, 270 - 5 * L + shadows[N - 3].drop);
            // The surface colour is left only on the box's cells and strips.
            const Box surface = boxOf(image, White);
            // The left and bottom bounds move with the layer because they lie one pixel inside the
            // front's outer lines. The right and top ones depend on N alone: for N = 4 the surface
            // ends at x = 194, just before the box's right edge at 195.
            EXPECT_EQ(surface.minX, 21 + 5 * L);
            EXPECT_EQ(surface.maxX, 54 + 35 * N);
            EXPECT_EQ(surface.minY, 236 - 35 * N);
            EXPECT_EQ(surface.maxY, 269 - 5 * L);
            // And the whole scene stays within x 20..296, y 25..312 inside the frame.
            for (int y = 1; y < PictureSize - 1; ++y)
                for (int x = 1; x < PictureSize - 1; ++x)
                    if (!InRange(x, 20, 296) || !InRange(y, 25, 312)) {
                        // The limits come from the extremes: 20 is the left line at layer 0, and
                        // for N = 6 the top line is at 25, the shadow's last column at 296 and its
                        // lowest row at 270 + 42 = 312. The assertion stops at the first stray
                        // pixel instead of reporting thousands.
                        ASSERT_TRUE(image.pixel(x, y) == Aqua || image.pixel(x, y) == GroundGreen) << x << "," << y;
                    }
        }
    }
}

// The expected picture is built from the play scene by swapping one colour, so lines, sky, ground
// and shadow must match pixel for pixel on all 22 combinations of size and layer.
TEST(DrawPaused, IsThePlayPictureWithEveryWhitePixelPurple) {
    for (int N = 3; N <= 6; ++N) {
        for (int L = 0; L <= N; ++L) {
            const GameState state = shownLayer(N, L);
            QImage expected = frame(state, White);
            for (int y = 0; y < expected.height(); ++y)
                for (int x = 0; x < expected.width(); ++x)
                    if (expected.pixel(x, y) == White) expected.setPixel(x, y, Purple);
            Canvas canvas(PictureSize, PictureSize);
            DrawPaused(canvas, state);
            ASSERT_EQ(canvas.image(), expected) << "N " << N << ", L " << L;
            // The canvas must come back with the play colours set; a purple brush left behind
            // would carry over into whatever is drawn on it next.
            EXPECT_EQ(canvas.brushColour(), White);
            EXPECT_EQ(canvas.penColour(), Black);
        }
    }
}
