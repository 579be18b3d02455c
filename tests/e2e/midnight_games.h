// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/game_state.h"
#include "engine/mines.h"

#include <optional>
#include <vector>

namespace e2e {

// The default games (edge 5, 15 mines) as the program deals them when its
// clock stands at midnight: it seeds its mines with 0, and each game draws
// on from where the last one stopped.
class MidnightGames {
public:
    MidnightGames();

    // The next game: the first press, then each free cell still closed,
    // layer by layer, row by row; none if they would not win it.
    std::vector<CellPos> winningPresses(CellPos first);
    // The next game after a first press there: a mine, on the first layer
    // that has one.
    std::optional<CellPos> mineAfter(CellPos first);

private:
    GameState deal(CellPos first);

    RandomSource random_;
};

}  // namespace e2e
