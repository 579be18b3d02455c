// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine_support.h"
#include "view/geometry.h"

#include <gtest/gtest.h>

#include <optional>

TEST(CellAt, MapsPressesToCellsOfTheShownLayer) {
    struct Case {
        int fieldMax, layer, x, y;
        std::optional<CellPos> cell;
    };
    const auto at = [](int column, int row, int layer) { return std::optional<CellPos>(CellPos{column, row, layer}); };
    const Case cases[] = {
        // edge 5, layer 2: grid lines at x = 30, 60, ..., 180 and y = 110, 140, ..., 260
        {4, 2, 100, 210, at(2, 3, 2)},
        {4, 2, 60, 140, at(1, 1, 2)},  // a crossing of inner lines: the cell right of and below it
        {4, 2, 31, 111, at(0, 0, 2)},
        {4, 2, 179, 259, at(4, 4, 2)},
        {4, 2, 30, 200, std::nullopt},   // left outer line
        {4, 2, 180, 200, std::nullopt},  // right outer line
        {4, 2, 100, 110, std::nullopt},  // top outer line
        {4, 2, 100, 260, std::nullopt},  // bottom outer line
        {4, 2, 100, 105, std::nullopt},  // the top face of the box
        {4, 1, 31, 111, std::nullopt},
        {4, 3, 31, 111, std::nullopt},
        {6, 6, 51, 31, at(0, 0, 6)},
        {6, 6, 259, 239, at(6, 6, 6)},
        {3, 0, 21, 151, at(0, 0, 0)},
        {3, 0, 139, 269, at(3, 3, 0)},
        {3, 0, 140, 269, std::nullopt},
        {3, 0, 139, 270, std::nullopt},
        {3, 0, 300, 300, std::nullopt},  // the ground
    };
    for (const Case& c : cases) {
        const auto cell = CellAt(shownLayer(c.fieldMax, c.layer), c.x, c.y);
        EXPECT_EQ(cell.has_value(), c.cell.has_value()) << "N " << c.fieldMax << " L " << c.layer << " at " << c.x << "," << c.y;
        if (cell && c.cell) {
            EXPECT_EQ(*cell, *c.cell) << "at " << c.x << "," << c.y << ": " << cell->column << "," << cell->row;
        }
    }
}

TEST(LabelAnchors, SitInsideTheCellOnEveryLayer) {
    const int firstAnchorY[] = {159, 129, 99, 69};  // cell (0, 0) of layer 0, edges 4..7
    for (int fieldMax = 3; fieldMax <= 6; ++fieldMax) {
        for (int layer = 0; layer <= fieldMax; ++layer) {
            const GameState state = shownLayer(fieldMax, layer);
            EXPECT_EQ(singleCharAnchor(state, 0, 0), (PixelPos{31 + 5 * layer, firstAnchorY[fieldMax - 3] - 5 * layer}));
            EXPECT_EQ(singleCharAnchor(state, 2, 3), (PixelPos{91 + 5 * layer, firstAnchorY[fieldMax - 3] + 90 - 5 * layer}));
            EXPECT_EQ(twoDigitAnchor(state, 2, 3), (PixelPos{87 + 5 * layer, firstAnchorY[fieldMax - 3] + 90 - 5 * layer}));
        }
    }
}
