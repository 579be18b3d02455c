// SPDX-License-Identifier: GPL-3.0-or-later
#include "midnight_games.h"

#include "engine/actions.h"
#include "engine/cell.h"

namespace e2e {

MidnightGames::MidnightGames() : random_(makeSeededRandom(0)) {}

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
    for (int layer = 0; layer <= game.FieldMax; ++layer)
        for (int row = 0; row <= game.FieldMax; ++row)
            for (int column = 0; column <= game.FieldMax && result == MoveResult::InPlay; ++column) {
                const CellPos cell{column, row, layer};
                const std::int32_t value = fieldAt(game, cell);
                if (isMine(value) || stateOf(value) == CellState::Open) continue;
                presses.push_back(cell);
                result = OpenCell(game, cell);
            }
    if (result != MoveResult::Won) return {};
    return presses;
}

std::optional<CellPos> MidnightGames::mineAfter(CellPos first) {
    const GameState game = deal(first);
    for (int layer = 0; layer <= game.FieldMax; ++layer)
        for (int row = 0; row <= game.FieldMax; ++row)
            for (int column = 0; column <= game.FieldMax; ++column)
                if (isMine(fieldAt(game, {column, row, layer}))) return CellPos{column, row, layer};
    return std::nullopt;
}

}  // namespace e2e
