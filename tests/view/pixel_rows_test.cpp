// SPDX-License-Identifier: GPL-3.0-or-later
#include "colours.h"
#include "pixel_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
// The block loops of the processor this runs on; the flood fill picks the
// widest, so the narrower ones are only ever checked here.
struct RowLoops {
    std::string name;
    int (*fillRun)(QRgb*, int, int, QRgb, QRgb);
    int (*findColour)(const QRgb*, int, int, QRgb);
};

std::vector<RowLoops> blockLoopsOfThisProcessor() {
    std::vector<RowLoops> loops;
#ifdef QUADERFELD_SSE2
    loops.push_back({"SSE2", &pixel_rows::Sse2Rows::fillRun, &pixel_rows::Sse2Rows::findColour});
#endif
#ifdef QUADERFELD_AVX2
    if (pixel_rows::processorHasAvx2())
        loops.push_back({"AVX2", &pixel_rows::Avx2Rows::fillRun, &pixel_rows::Avx2Rows::findColour});
#endif
    return loops;
}

// Rows narrower and wider than a block, a block and one more, and the
// picture's own width; runs starting on and off a block's edge; the search
// stopping at the row's end or short of it. Calls check(rows, width, from,
// end) for each, up to the first fatal failure.
template <class Check>
void forEachRowCase(const std::vector<RowLoops>& loops, Check check) {
    constexpr int Widths[] = {5, 16, 17, 40, 353};
    constexpr int Starts[] = {0, 1, 7, 16, 300};
    constexpr int EndsShortOfRow[] = {0, 3};
    for (const RowLoops& rows : loops)
        for (int width : Widths)
            for (int shortBy : EndsShortOfRow)
                for (int from : Starts) {
                    const int end = width - shortBy;
                    if (from >= end) continue;
                    check(rows, width, from, end);
                    if (::testing::Test::HasFatalFailure()) return;
                }
}
}  // namespace

TEST(PixelRows, RunsEndAtTheFirstOtherPixelOrTheEnd) {
    const auto loops = blockLoopsOfThisProcessor();
    if (loops.empty()) GTEST_SKIP() << "no block loops on this processor";
    forEachRowCase(loops, [](const RowLoops& rows, int width, int from, int end) {
        for (int other = from; other <= width; ++other) {  // other == width: no other pixel
            std::vector<QRgb> row(width, White);
            if (other < width) row[other] = Black;
            const int expectedEnd = std::min(other, end);
            std::vector<QRgb> expected = row;
            std::fill(expected.begin() + from, expected.begin() + expectedEnd, Aqua);

            const int stopped = rows.fillRun(row.data(), from, end, White, Aqua);
            ASSERT_EQ(stopped, expectedEnd) << rows.name << " width " << width << " from " << from << " end " << end
                                            << " other pixel at " << other;
            ASSERT_EQ(row, expected) << rows.name << " width " << width << " from " << from << " end " << end
                                     << " other pixel at " << other;
        }
    });
}

TEST(PixelRows, SearchesFindTheFirstPixelOfTheColourOrTheEnd) {
    const auto loops = blockLoopsOfThisProcessor();
    if (loops.empty()) GTEST_SKIP() << "no block loops on this processor";
    forEachRowCase(loops, [](const RowLoops& rows, int width, int from, int end) {
        for (int wanted = 0; wanted <= width; ++wanted) {  // wanted == width: none in the row
            std::vector<QRgb> row(width, Black);
            if (wanted < width) row[wanted] = White;
            const int expected = wanted >= from && wanted < end ? wanted : end;
            ASSERT_EQ(rows.findColour(row.data(), from, end, White), expected)
                << rows.name << " width " << width << " from " << from << " end " << end << " pixel at " << wanted;
        }
    });
}
