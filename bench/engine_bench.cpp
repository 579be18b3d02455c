// SPDX-License-Identifier: GPL-3.0-or-later
// The rules on the largest cube against the floor of any work on it: one pass
// that reads every cell's 27-neighbourhood.
//
// Each read of the pass feeds the next (a running hash, not a sum), as each
// step of the rules depends on what it read: a plain sum the optimiser turns
// into vector code at -O3 and not at -O2, which made the same rules 1.2-1.6x
// their baseline in one build and 2.3-6.1x in the other.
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
        std::uint32_t hash = 0;
        const auto read = [&](CellPos p) { hash = hash * 3 + static_cast<std::uint32_t>(fieldAt(state, p)); };
        forEachCell(state, [&](CellPos p) {
            read(p);
            forEachNeighbour(state, p, read);
        });
        benchmark::DoNotOptimize(hash);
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
    // A first press is a pass over the cube and then some: 1.0-1.3x in the
    // release build (-O2) and in a plain Release build (-O3).
    // Opening walks the region depth first through a stack of cells, which no
    // optimiser unrolls as -O3 unrolls the pass's fixed 27 neighbours: about
    // 1.4x at -O2 and 3.5x at -O3. The ceiling of 5x holds in both and still
    // catches a walk that reads a cell's neighbourhood more than once.
    return runBenchmarksWithRatios(argc, argv,
                                   {{"BM_FirstPressEdge7With42Mines", "BM_NeighbourhoodPass", 2.0},
                                    {"BM_OpenLargestRegionEdge7", "BM_NeighbourhoodPass", 5.0}});
}
