// SPDX-License-Identifier: GPL-3.0-or-later
// The program icon at the sizes desktops ask for.
#include "artwork/artwork.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {
QSet<QRgb> coloursOf(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    return colours;
}
}  // namespace

// Drawn for its pixels without antialiasing, an icon has no half tones: no
// colour the 32-pixel design does not use, at any size; and its lines are
// as wide at every size.
TEST(ProgramIcon, HasOnlyTheColoursAndStrokesOfItsDrawingAtEverySize) {
    const QSet<QRgb> design = coloursOf(programIcon(32));
    EXPECT_EQ(design.size(), 7) << "sky, ground, black, white, red and two greys";
    for (const int size : {16, 24, 32, 48, 64, 96, 128, 256}) {
        const QImage icon = programIcon(size);
        EXPECT_EQ(icon.size(), QSize(size, size));
        for (const QRgb colour : coloursOf(icon))
            EXPECT_TRUE(design.contains(colour)) << size << " px: " << QColor(colour).name().toStdString();
        // The cube's left edge, across the first row of cells: one pixel
        // wide, or the design's pixel enlarged.
        const int row = 13 * size / 32;
        int edge = 0;
        while (edge < size && icon.pixel(edge, row) != qRgb(0, 0, 0)) ++edge;
        int width = 0;
        while (edge + width < size && icon.pixel(edge + width, row) == qRgb(0, 0, 0)) ++width;
        EXPECT_EQ(width, size % 32 == 0 ? size / 32 : 1) << size << " px";
    }
}
