// SPDX-License-Identifier: GPL-3.0-or-later
// The rules on the largest cube against the floor of any work on it: one pass
// that reads every cell's 27-neighbourhood.
#include "engine/actions.h"
#include "engine/mines.h"
#include "engine/neighbours.h"
#include "ratio_report.h"

#include <benchmark/benchmark.h>

namespace {
GameState freshLargestCube(std::int32_t mines) {
    GameState state;
    state.FieldMax = 6;
    state.MineCount = mines;
    ResetGame(state);
    return state;
}

void BM_NeighbourhoodPass(benchmark::State& bench) {
    GameState state = freshLargestCube(42);
    for (auto _ : bench) {
        std::int32_t sum = 0;
        forEachCell(state, [&](CellPos p) {
            sum += fieldAt(state, p);
            forEachNeighbour(state, p, [&](CellPos n) { sum += fieldAt(state, n); });
        });
        benchmark::DoNotOptimize(sum);
    }
}

// Mine placement and neighbour counting of a first press, edge 7 with 42 mines.
// Each iteration starts from a copy of the reset cube.
void BM_FirstPressEdge7With42Mines(benchmark::State& bench) {
    const GameState reset = freshLargestCube(42);
    const RandomSource random = makeSeededRandom(42);
    for (auto _ : bench) {
        GameState state = reset;
        PlaceMines(state, {3, 3, 3}, random);
        benchmark::DoNotOptimize(state.Field);
    }
}

// The largest region there is: one mine in a corner, the press in the
// opposite corner opens all other 342 cells.
void BM_OpenLargestRegionEdge7(benchmark::State& bench) {
    GameState placed = freshLargestCube(1);
    PlaceMines(placed, {6, 6, 6}, [](std::int32_t) { return 0; });
    for (auto _ : bench) {
        GameState state = placed;
        benchmark::DoNotOptimize(OpenCell(state, {6, 6, 6}));
    }
}

// The copy of the game state that both measured benchmarks make.
void BM_CopyGameState(benchmark::State& bench) {
    const GameState reset = freshLargestCube(42);
    for (auto _ : bench) {
        GameState state = reset;
        benchmark::DoNotOptimize(state.Field);
    }
}
}  // namespace

BENCHMARK(BM_NeighbourhoodPass);
BENCHMARK(BM_FirstPressEdge7With42Mines);
BENCHMARK(BM_OpenLargestRegionEdge7);
BENCHMARK(BM_CopyGameState);

int main(int argc, char** argv) {
    return runBenchmarksWithRatios(argc, argv,
                                   {{"BM_FirstPressEdge7With42Mines", "BM_NeighbourhoodPass", 2.0},
                                    {"BM_OpenLargestRegionEdge7", "BM_NeighbourhoodPass", 2.0}});
}
