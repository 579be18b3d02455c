// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/cell.h"
#include "engine_support.h"
#include "view/board.h"
#include "view/colours.h"
#include "view/geometry.h"
#include "view/scene.h"
#include "widgets/fonts.h"

#include <gtest/gtest.h>

namespace {
constexpr int Interior = CellPitch - 1;  // a cell's pixels inside its grid lines

// The corner is a pixel of the grid lines, so the copy starts one further right and down. The
// state is needed because the place of a cell depends on it.
QImage cellInterior(const QImage& board, const GameState& state, int column, int row) {
    const PixelPos corner = cellTopLeft(state, column, row);
    return board.copy(corner.x + 1, corner.y + 1, Interior, Interior);
}

// A white cell showing text in the colour at the label's place.
QImage labelledCell(const QString& text, QRgb colour) {
    // The canvas is only as large as a cell's inside. The label offsets count from the cell's
    // corner on the grid lines, so one is subtracted from each when drawing.
    Canvas canvas(Interior, Interior);
    canvas.setFont(boardFont());
    canvas.setFontColour(colour);
    if (!text.isEmpty())
        canvas.TextOut((text.size() == 2 ? TwoDigitOffsetX : SingleCharOffsetX) - 1, LabelOffsetY - 1, text);
    return canvas.image();
}

// Since the other tests draw through this helper, each of them also checks that DrawBoard leaves
// the font colour and the brush at these values, whatever red labels it drew.
QImage drawBoard(const GameState& state) {
    Canvas canvas(PictureSize, PictureSize);
    canvas.setFont(boardFont());
    DrawBoard(canvas, state);
    EXPECT_EQ(canvas.fontColour(), WindowText);
    EXPECT_EQ(canvas.brushColour(), White);
    return canvas.image();
}
}  // namespace

TEST(DrawBoard, ShowsEachKindOfCellInPlayAndEndMode) {
    struct Case {
        const char* cell;
        std::int32_t value;
        QString play, end;  // the label in each mode; empty for none
        QRgb colour;
    };
    const Case cases[] = {
        {"hidden", cellValue(3, CellState::Hidden), "", "", WindowText},
        {"open, no mines around", cellValue(0, CellState::Open), "0", "0", WindowText},
        {"open, 7 around", cellValue(7, CellState::Open), "7", "7", WindowText},
        {"open, 9 around: the last single digit", cellValue(9, CellState::Open), "9", "9", WindowText},
        {"open, 10 around", cellValue(10, CellState::Open), "10", "10", WindowText},
        {"open, 26 around", cellValue(26, CellState::Open), "26", "26", WindowText},
        {"marked, no mine", cellValue(4, CellState::Marked), "?", "?", LabelRed},
        {"hidden mine", MineValue, "", "x", LabelRed},
        {"marked mine", MarkedMineValue, "?", "M", LabelRed},
        {"exploded mine", ExplodedValue, "", "X", LabelRed},
    };
    // All kinds side by side on layer 2 of an edge-7 cube, in both modes.
    GameState state = emptyLayer(6, 2);
    // Seven cases fill a row: case 6 lands in column 6 of row 0, case 7 in column 0 of row 1 and
    // the last, case 9, in column 2 of row 1. Field is indexed by column, row and layer.
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) state.Field[i % 7][i / 7][2] = cases[i].value;
    for (bool alive : {true, false}) {
        state.Alive = alive;
        const QImage board = drawBoard(state);
        for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
            const Case& c = cases[i];
            const QString& label = alive ? c.play : c.end;
            // The whole inside of the cell is compared, so a wrong place, a wrong colour or a
            // stray pixel from a neighbour's label fails just like a wrong text.
            EXPECT_EQ(cellInterior(board, state, i % 7, i / 7), labelledCell(label, c.colour))
                << c.cell << (alive ? " in play" : " after the game") << ": expected \"" << label.toStdString() << "\"";
        }
    }
}

TEST(DrawBoard, LabelsStayInsideTheirCells) {
    // Only the cells' insides differ from the bare scene, whatever the labels.
    for (std::int32_t value : {cellValue(8, CellState::Open), cellValue(26, CellState::Open), MarkedMineValue}) {
        GameState state = emptyLayer(6, 0);
        forEachCell(state, [&](CellPos p) { fieldAt(state, p) = value; });
        const QImage board = drawBoard(state);
        // The reference picture comes from DrawFrame alone, without a label, so any difference
        // between the two has been drawn by the labels.
        Canvas bare(PictureSize, PictureSize);
        DrawFrame(bare, state, White);
        for (int y = 0; y < PictureSize; ++y) {
            for (int x = 0; x < PictureSize; ++x) {
                const auto cell = CellAt(state, x, y);
                const PixelPos corner = cell ? cellTopLeft(state, cell->column, cell->row) : PixelPos{};
                // The comparison is strict because the corner's column and row are the cell's own
                // left and top grid lines, which no label may touch. Pixels that belong to no cell
                // count as outside.
                const bool inside = cell && x > corner.x && y > corner.y;
                if (!inside) {
                    // An ASSERT stops at the first wrong pixel; one misplaced label would
                    // otherwise report a long list of them.
                    ASSERT_EQ(board.pixel(x, y), bare.image().pixel(x, y)) << value << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(DrawBoard, NewGameShowsAnEmptyBox) {
    const GameState state = emptyLayer(4, 0);
    Canvas bare(PictureSize, PictureSize);
    DrawFrame(bare, state, White);
    // Hidden cells carry no label, so the board of an untouched game must equal the bare frame
    // pixel for pixel.
    EXPECT_EQ(drawBoard(state), bare.image());
}

TEST(DrawBoard, ShowsOnlyTheLayerOnShow) {
    GameState state = emptyLayer(4, 0);
    state.Field[1][1][1] = cellValue(5, CellState::Open);
    const QImage layer0 = drawBoard(state);
    // Only the layer on show changes between the two pictures, not the cells, so any label that
    // appears is due to this line.
    state.Layer = 1;
    const QImage layer1 = drawBoard(state);
    // A fresh state for layer 0 supplies the position here, because state itself has already moved
    // on to layer 1.
    EXPECT_EQ(cellInterior(layer0, emptyLayer(4, 0), 1, 1), labelledCell("", WindowText));
    EXPECT_EQ(cellInterior(layer1, state, 1, 1), labelledCell("5", WindowText));
}

TEST(DrawCursor, FramesTheCellInBlueAndLeavesEveryOtherPixelAsTheBoardDrewIt) {
    // Every kind of cell, in play and after a loss, under the cursor.
    const std::int32_t kinds[] = {cellValue(3, CellState::Hidden), cellValue(0, CellState::Open),
                                  cellValue(26, CellState::Open), cellValue(4, CellState::Marked),
                                  MineValue, MarkedMineValue, ExplodedValue};
    for (bool alive : {true, false}) {
        for (std::int32_t value : kinds) {
            SCOPED_TRACE(testing::Message() << "cell value " << value << (alive ? " in play" : " after the game"));
            GameState state = emptyLayer(6, 3);
            state.Alive = alive;
            state.Field[6][0][3] = value;  // the far top corner, where the cube's edges run
            // The same state drawn without the cursor is the reference for every pixel off the
            // frame.
            const QImage board = drawBoard(state);
            Canvas canvas(PictureSize, PictureSize);
            canvas.setFont(boardFont());
            DrawBoard(canvas, state);
            drawCursor(canvas, state, 6, 0);
            // The frame is drawn in blue, so this checks that drawCursor puts the pen back to
            // black for whatever is drawn next.
            EXPECT_EQ(canvas.penColour(), Black);
            const QImage withCursor = canvas.image();

            const PixelPos corner = cellTopLeft(state, 6, 0);
            for (int y = 0; y < PictureSize; ++y) {
                for (int x = 0; x < PictureSize; ++x) {
                    // The frame: pixels 2 and 3 inside the cell from each grid line.
                    const int dx = x - corner.x, dy = y - corner.y;
                    const auto inRing = [](int d) { return d == 2 || d == 3 || d == CellPitch - 2 || d == CellPitch - 3; };
                    // Both distances must lie within the frame's outer edge and at least one of
                    // them on a ring. A pixel at dx 1, dy 2 is on a ring by its dy, but the bounds
                    // on dx rule it out.
                    const bool inFrame = dx >= 2 && dx <= CellPitch - 2 && dy >= 2 && dy <= CellPitch - 2 &&
                                         (inRing(dx) || inRing(dy));
                    const QRgb expected = inFrame ? CursorBlue : board.pixel(x, y);
                    ASSERT_EQ(withCursor.pixel(x, y), expected) << "at " << dx << "," << dy << " from the cell's corner";
                }
            }
        }
    }
}
