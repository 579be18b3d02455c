// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the cells that play the program's first two games at midnight, for
// a test in another language: the presses that win the first game, then
// the first press of the second and a mine of it. One "what column row
// layer" line each, counted from 0.
#include "midnight_games.h"

#include <cstdio>

int main() {
    e2e::MidnightGames games;
    constexpr CellPos First{2, 2, 0};
    const std::vector<CellPos> win = games.winningPresses(First);
    const std::optional<CellPos> mine = games.mineAfter(First);
    if (win.empty() || !mine) return 1;
    for (const CellPos& cell : win) std::printf("win %d %d %d\n", cell.column, cell.row, cell.layer);
    std::printf("safe %d %d %d\n", First.column, First.row, First.layer);
    std::printf("mine %d %d %d\n", mine->column, mine->row, mine->layer);
    return 0;
}
