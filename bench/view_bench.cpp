// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the board against the floor of any full repaint: writing every
// pixel of the picture once with QImage::fill.
#include "engine/cell.h"
#include "ratio_report.h"
#include "view/board.h"
#include "view/colours.h"
#include "view/geometry.h"
#include "view/scene.h"
#include "widgets/fonts.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {
// Edge 7, a middle layer whose 49 cells all carry a label: counts of one and
// two digits, and marks.
GameState labelledLayer() {
    GameState state;
    state.FieldMax = 6;
    state.MineCount = 42;
    ResetGame(state);
    state.Layer = 3;
    for (int column = 0; column < 7; ++column)
        for (int row = 0; row < 7; ++row)
            state.Field[column][row][3] = (column + row) % 5 == 0 ? MarkedMineValue
                                                                  : cellValue((column * 7 + row) % 27, CellState::Open);
    return state;
}

void BM_FillPicture(benchmark::State& bench) {
    QImage image(PictureSize, PictureSize, QImage::Format_RGB32);
    for (auto _ : bench) {
        image.fill(White);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_DrawFrame(benchmark::State& bench) {
    const GameState state = labelledLayer();
    Canvas canvas(PictureSize, PictureSize);
    for (auto _ : bench) {
        DrawFrame(canvas, state, White);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}

// The same at a display scale of 3: 1059 x 1059 device pixels.
constexpr qreal LargeScale = 3;

void BM_FillPictureAtScale3(benchmark::State& bench) {
    const Canvas canvas(PictureSize, PictureSize, LargeScale);
    QImage image(canvas.image().size(), QImage::Format_RGB32);
    for (auto _ : bench) {
        image.fill(White);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_DrawBoardAtScale3(benchmark::State& bench) {
    const GameState state = labelledLayer();
    Canvas canvas(PictureSize, PictureSize, LargeScale);
    canvas.setFont(boardFont());
    for (auto _ : bench) {
        DrawBoard(canvas, state);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}

void BM_DrawBoard49Labels(benchmark::State& bench) {
    const GameState state = labelledLayer();
    Canvas canvas(PictureSize, PictureSize);
    canvas.setFont(boardFont());
    for (auto _ : bench) {
        DrawBoard(canvas, state);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
}  // namespace

BENCHMARK(BM_FillPicture);
BENCHMARK(BM_DrawFrame);
BENCHMARK(BM_DrawBoard49Labels);
BENCHMARK(BM_FillPictureAtScale3);
BENCHMARK(BM_DrawBoardAtScale3);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // fonts need it
    installFontSubstitutes();
    // A repaint fills the picture, draws the lines and flood-fills three
    // surfaces, each reading its pixels one by one, where QImage::fill writes
    // them in vector stores: 15-22x that fill with 49 labels, at -O2 and -O3
    // alike (the more, the busier the machine), some 0.08 ms, which no
    // player feels. The ceiling guards against what would be felt at larger
    // scales: labels rendered anew at each repaint instead of taken from the
    // canvas's cache made it 75x.
    return runBenchmarksWithRatios(argc, argv,
                                   {{"BM_DrawFrame", "BM_FillPicture", std::nullopt},
                                    {"BM_DrawBoard49Labels", "BM_FillPicture", 30.0},
                                    {"BM_DrawBoardAtScale3", "BM_FillPictureAtScale3", std::nullopt}});
}
