// SPDX-License-Identifier: GPL-3.0-or-later
#include "midnight_games.h"

#include "engine/actions.h"
#include "engine/cell.h"

namespace e2e {
namespace {
// In the order a player goes through the cube: layer by layer, row by row.
template <typename Visit>
void forEachCellLayerByLayer(const GameState& game, Visit&& visit) {
    // FieldMax is the highest index, not the edge, hence the <=: a value of 4 visits 5 x 5 x 5 =
    // 125 cells.
    for (int layer = 0; layer <= game.FieldMax; ++layer)
        for (int row = 0; row <= game.FieldMax; ++row)
            for (int column = 0; column <= game.FieldMax; ++column) visit(CellPos{column, row, layer});
}
}  // namespace

MidnightGames::MidnightGames() : random_(makeSeededRandom(0)) {}

// Uses up one game of the shared random_ sequence, so the order of calls decides which mines a
// caller gets.
GameState MidnightGames::deal(CellPos first) {
    GameState game;
    game.FieldMax = DefaultFieldMax;
    game.MineCount = DefaultMineCount;
    ResetGame(game);
    PlaceMines(game, first, random_);
    return game;
}

std::vector<CellPos> MidnightGames::winningPresses(CellPos first) {
    GameState game = deal(first);
    std::vector<CellPos> presses{first};
    MoveResult result = OpenCell(game, first);
    forEachCellLayerByLayer(game, [&](CellPos cell) {
        const std::int32_t value = fieldAt(game, cell);
        // Read afresh at each visit, because an earlier OpenCell may have opened this cell too.
        // Once the game is over, the return skips the cells that remain, as the walk itself cannot
        // stop early.
        if (result != MoveResult::InPlay || isMine(value) || stateOf(value) == CellState::Open) return;
        presses.push_back(cell);
        result = OpenCell(game, cell);
    });
    if (result != MoveResult::Won) return {};
    return presses;
}

std::optional<CellPos> MidnightGames::mineAfter(CellPos first) {
    const GameState game = deal(first);
    std::optional<CellPos> mine;
    forEachCellLayerByLayer(game, [&](CellPos cell) {
        // Testing !mine first keeps the earliest mine while the walk runs on to its end.
        if (!mine && isMine(fieldAt(game, cell))) mine = cell;
    });
    return mine;
}

}  // namespace e2e
