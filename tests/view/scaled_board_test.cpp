// SPDX-License-Identifier: GPL-3.0-or-later
// The board drawn at the display scales desktops use: every line equally
// thick, the regions where the 1x picture has them, the labels in their cells.
#include "engine/cell.h"
#include "engine_support.h"
#include "view/board.h"
#include "view/colours.h"
#include "view/geometry.h"
#include "view/scene.h"
#include "widgets/fonts.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cmath>
#include <vector>

namespace {
// The scales desktops offer, and 1.2, where a logical pixel's device pixels
// and the line width differ most.
constexpr qreal Scales[] = {1, 1.2, 1.25, 1.5, 1.75, 2, 2.5, 3};

// The image is PictureSize times the scale in width and height, for example 706 pixels at scale 2.
// QImage::pixel counts those device pixels, so logical coordinates have to go through
// Canvas::device before they are looked up in it.
QImage drawnBoard(const GameState& state, qreal scale) {
    Canvas canvas(PictureSize, PictureSize, scale);
    canvas.setFont(boardFont());
    DrawBoard(canvas, state);
    return canvas.image();
}

// Every cell of the shown layer open with two digits, or marked: the widest
// labels there are.
GameState labelledLayer(int fieldMax, int layer) {
    // The sum of column and row picks the label, so the two kinds alternate like a chessboard: (0,
    // 0) is marked, (0, 1) and (1, 0) show 26, (1, 1) is marked again.
    GameState state = emptyLayer(fieldMax, layer);
    for (int column = 0; column <= fieldMax; ++column)
        for (int row = 0; row <= fieldMax; ++row)
            state.Field[column][row][layer] = (column + row) % 2 ? cellValue(26, CellState::Open) : MarkedMineValue;
    return state;
}

// How many device pixels of the line colour run from (x, y) on in the step's
// direction.
int runOfBlack(const QImage& image, int x, int y, int stepX, int stepY) {
    int length = 0;
    // The start pixel itself counts, so a start outside the image or on another colour gives 0.
    // The bounds are tested before the pixel is read, so a run may end at the picture's edge.
    for (; x >= 0 && y >= 0 && x < image.width() && y < image.height() && image.pixel(x, y) == Black;
         x += stepX, y += stepY)
        ++length;
    return length;
}

// Pixels within `radius` device pixels (in both directions) of a line: of a
// place where two colours meet, since the shadow's edges are lines in the
// shadow's own colour.
std::vector<bool> nearALine(const QImage& image, int radius) {
    const int w = image.width(), h = image.height();
    // The marks spread in two passes, along the rows into `rows`, then along the columns into
    // `near`. With radius 1 a lone black pixel at (5, 5) marks x 4..6 of row 5, then the 3 by 3
    // square around it. If the second pass wrote into `rows`, it would meet its own marks further
    // down and smear them to the bottom.
    std::vector<bool> rows(w * h), near(w * h);
    // Guards only the right and bottom bounds; the calls that look left or up test x > 0 or y > 0
    // first. Looking both ways marks the pixels on both sides of a colour change.
    const auto differs = [&](int x, int y, int nx, int ny) {
        return nx < w && ny < h && image.pixel(x, y) != image.pixel(nx, ny);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (image.pixel(x, y) == Black || differs(x, y, x + 1, y) || differs(x, y, x, y + 1) ||
                (x > 0 && differs(x - 1, y, x, y)) || (y > 0 && differs(x, y - 1, x, y)))
                for (int k = std::max(0, x - radius); k <= std::min(w - 1, x + radius); ++k) rows[y * w + k] = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rows[y * w + x])
                for (int k = std::max(0, y - radius); k <= std::min(h - 1, y + radius); ++k) near[k * w + x] = true;
    return near;
}
}  // namespace

// Lines are probed midway between the lines that cross them, so that a run measures one line's
// thickness and not the length of another. The run must be exactly t pixels from the line's device
// position on, and the pixel before must not be black, which catches a shifted line as well as a
// thick or thin one.
TEST(ScaledBoard, EveryGridLineIsEquallyThickAtEveryScale) {
    for (const qreal scale : Scales) {
        // lround takes halves away from zero: 1.25 gives 1 pixel, 1.5 gives 2 and 2.5 gives 3.
        const int t = std::max(1, static_cast<int>(std::lround(scale)));
        const Canvas ruler(PictureSize, PictureSize, scale);
        int lines = 0, wrong = 0;
        for (int N = 3; N <= 6; ++N)
            for (int L = 0; L <= N; ++L) {
                const GameState state = emptyLayer(N, L);
                const QImage image = drawnBoard(state, scale);
                // N + 1 cells in a row have N + 2 lines, both outer ones included. Over all sizes
                // and layers that makes 1748 checks per scale.
                for (int i = 0; i <= N + 1; ++i)
                    for (int cell = 0; cell <= N; ++cell) {
                        // Across each line at the middle of each cell it passes.
                        const PixelPos corner = cellTopLeft(state, 0, 0);
                        const int lineX = ruler.device(corner.x + CellPitch * i), lineY = ruler.device(corner.y + CellPitch * i);
                        const int middleX = ruler.device(corner.x + CellPitch * cell + 15);
                        const int middleY = ruler.device(corner.y + CellPitch * cell + 15);
                        const bool rowRight = runOfBlack(image, middleX, lineY, 0, 1) == t && runOfBlack(image, middleX, lineY - 1, 0, -1) == 0;
                        const bool columnRight = runOfBlack(image, lineX, middleY, 1, 0) == t && runOfBlack(image, lineX - 1, middleY, -1, 0) == 0;
                        lines += 2;
                        wrong += !rowRight + !columnRight;

                    }
            }
        EXPECT_EQ(wrong, 0) << "of " << lines << " line crossings at scale " << scale << " not " << t << " pixels thick";
        std::printf("[ info ] scale %.2f: %d crossings of grid lines, each %d device pixels thick: %d wrong\n", scale,
                    lines, t, wrong);
    }
}

TEST(ScaledBoard, RegionsLieWhereTheyLieAt1xAndOnlyThePalettesColoursShow) {
    // The red of the labels is left out, and so is any blend of two colours: an antialiased edge
    // would count as foreign.
    const QSet<QRgb> palette{White, Black, Aqua, GroundGreen, ShadowGreen};
    for (const qreal scale : Scales) {
        const int t = std::max(1, static_cast<int>(std::lround(scale)));
        for (int N = 3; N <= 6; ++N)
            for (int L : {0, N / 2, N}) {
                SCOPED_TRACE(testing::Message() << "scale " << scale << ", N " << N << ", L " << L);
                const GameState state = emptyLayer(N, L);
                const QImage reference = drawnBoard(state, 1), image = drawnBoard(state, scale);
                ASSERT_EQ(image.devicePixelRatio(), scale);
                ASSERT_EQ(image.deviceIndependentSize().toSize(), QSize(PictureSize, PictureSize));
                const std::vector<bool> near = nearALine(image, t);
                int foreign = 0, misplaced = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x) {
                        const QRgb pixel = image.pixel(x, y);
                        foreign += !palette.contains(pixel);
                        // The 1x picture sampled at the centre of this device pixel.
                        const int logicalX = std::min(PictureSize - 1, static_cast<int>((x + 0.5) / scale));
                        // The clamp matters when the scaled size is not whole. At scale 1.5 device
                        // pixel 2 samples 2.5 / 1.5, which is logical pixel 1, but device pixel
                        // 529 would sample 529.5 / 1.5 = 353, one past the last.
                        const int logicalY = std::min(PictureSize - 1, static_cast<int>((y + 0.5) / scale));
                        const QRgb expected = reference.pixel(logicalX, logicalY);
                        // Line widths are rounded to whole device pixels, so a line may cover a
                        // little more or less than its 1x self. Pixels near a drawn line and
                        // samples that hit a 1x line therefore say nothing about the regions.
                        misplaced += !near[y * image.width() + x] && expected != Black && pixel != expected;
                    }
                EXPECT_EQ(foreign, 0) << "pixels in colours the scene does not have";
                int frameGaps = 0;  // the picture's outermost device pixels are its frame
                // Both loops visit the corners, so a missing corner counts twice; only a total of
                // zero matters.
                for (int x = 0; x < image.width(); ++x)
                    frameGaps += (image.pixel(x, 0) != Black) + (image.pixel(x, image.height() - 1) != Black);
                for (int y = 0; y < image.height(); ++y)
                    frameGaps += (image.pixel(0, y) != Black) + (image.pixel(image.width() - 1, y) != Black);
                EXPECT_EQ(frameGaps, 0);
                EXPECT_EQ(misplaced, 0) << "pixels away from the lines in another region than at 1x";
            }
    }
}

TEST(ScaledBoard, LabelsStayInTheirCellsAtEveryScale) {
    for (const qreal scale : Scales) {
        const Canvas ruler(PictureSize, PictureSize, scale);
        const int t = ruler.lineWidth();
        for (int N : {3, 6}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << ", N " << N);
            const GameState state = labelledLayer(N, 1);
            Canvas bare(PictureSize, PictureSize, scale);
            // The scene without labels, at the same scale: where the full drawing differs from it,
            // a label was painted.
            DrawFrame(bare, state, White);
            const QImage image = drawnBoard(state, scale);
            std::vector<QRect> insides;  // in device pixels, inside the cells' lines
            for (int column = 0; column <= N; ++column)
                for (int row = 0; row <= N; ++row) {
                    const PixelPos corner = cellTopLeft(state, column, row);
                    // QRect takes both corners as inclusive. At scale 2 a cell between lines at x
                    // = 25 and 55 has them at device pixels 50 and 110, each 2 wide, so its inside
                    // is 52..109.
                    insides.push_back(QRect(QPoint(ruler.device(corner.x) + t, ruler.device(corner.y) + t),
                                            QPoint(ruler.device(corner.x + CellPitch) - 1, ruler.device(corner.y + CellPitch) - 1)));
                }
            int outside = 0, red = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    // Without this count the test would also pass if no label were drawn at all.
                    red += image.pixel(x, y) == LabelRed;
                    if (image.pixel(x, y) == bare.image().pixel(x, y)) continue;
                    bool inCell = false;
                    for (const QRect& inside : insides) inCell = inCell || inside.contains(x, y);
                    outside += !inCell;
                }
            EXPECT_EQ(outside, 0) << "label pixels outside every cell";
            EXPECT_GT(red, 0) << "the marks are drawn";
        }
    }
}

TEST(ScaledBoard, AtDoubleScaleEveryLineLiesOnThe2By2BlocksOfThe1xPicture) {
    for (int N = 3; N <= 6; ++N) {
        const GameState state = emptyLayer(N, N / 2);
        // The fast transformation repeats each pixel as a 2 by 2 block; a smooth one would blend
        // colours along the lines and could not match.
        const QImage doubled = drawnBoard(state, 1).scaled(2 * PictureSize, 2 * PictureSize, Qt::IgnoreAspectRatio,
                                                           Qt::FastTransformation);
        QImage scaled = drawnBoard(state, 2);
        // Changes only how the image is interpreted, not its pixels, so that both sides of the
        // comparison have ratio 1.
        scaled.setDevicePixelRatio(1);
        EXPECT_EQ(scaled, doubled) << "N " << N;
    }
}
