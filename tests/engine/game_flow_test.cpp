// SPDX-License-Identifier: GPL-3.0-or-later
// The flow of play: what each command does in each phase of a game, and what
// the window then shows of the clock, Pause, the game menu and the mine box.
#include "engine/cell.h"
#include "engine/game_flow.h"
#include "engine_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
// Fourteen mines in the back layer of the edge-5 cube, one at (0,0,0) to
// step on; or fifteen in the back, where a press at (0,4,0) opens every
// free cell at once.
std::vector<CellPos> backMines(int count) {
    std::vector<CellPos> cells;
    for (int row = 0; static_cast<int>(cells.size()) < count; ++row)
        for (int column = 0; column <= 4 && static_cast<int>(cells.size()) < count; ++column)
            cells.push_back({column, row, 4});
    return cells;
}

// A game on its way through the phases, as the window drives it.
struct Play {
    GameState game;
    RandomSource mines;

    explicit Play(std::vector<CellPos> placed) : mines(scriptedDraws(std::move(placed))) { startNewGame(game); }
    Outcome open(CellPos cell) { return pressCell(game, cell, PressKind::Open, mines); }
    Outcome mark(CellPos cell) { return pressCell(game, cell, PressKind::Mark, mines); }
    void toLayer(int layer) {
        while (game.Layer != layer) stepLayer(game, layer > game.Layer ? +1 : -1);
    }
};

Play lossGame() {
    std::vector<CellPos> mines = backMines(14);
    mines.push_back({0, 0, 0});
    return Play(mines);
}

// The phases a game passes through, each reached the way a player does.
using Reach = std::function<Play()>;
const Reach ready = [] { return lossGame(); };
const Reach running = [] {
    Play p = lossGame();
    p.open({4, 0, 0});
    return p;
};
const Reach paused = [] {
    Play p = running();
    togglePause(p.game);
    return p;
};
const Reach lost = [] {
    Play p = running();
    p.open({0, 0, 0});
    return p;
};
const Reach won = [] {
    Play p(backMines(15));
    p.open({0, 4, 0});
    return p;
};
const Reach wonAfterUndo = [] {
    Play p(backMines(15));
    p.mark({2, 4, 0});  // places the mines without opening
    p.toLayer(4);
    p.open({0, 0, 4});
    takeBackExplosion(p.game);
    p.toLayer(0);
    p.open({0, 4, 0});
    return p;
};
const Reach settingsFromRunning = [] {
    Play p = running();
    toggleSettingsMode(p.game);
    return p;
};
const Reach settingsFromReady = [] {
    Play p = ready();
    toggleSettingsMode(p.game);
    return p;
};

// What the window shows of a game.
struct Shown {
    bool clockRunning, pauseAvailable, gameMenuAvailable, takesPresses;
    friend bool operator==(const Shown&, const Shown&) = default;
};
Shown shownOf(const GameState& g) {
    return {g.ClockRunning, g.PauseAvailable, gameMenuAvailable(g), acceptsPresses(g)};
}
std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << "clock " << s.clockRunning << ", Pause " << s.pauseAvailable << ", menu " << s.gameMenuAvailable
               << ", presses " << s.takesPresses;
}
}  // namespace

// Beside Outcome, where GoogleTest looks for it.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "{changed " << o.changed << ", status " << static_cast<int>(o.status) << "}";
}

TEST(GameFlow, EachPhaseShowsItsClockPauseMenuAndPresses) {
    const struct {
        const char* phase;
        const Reach& reach;
        Shown shown;
    } phases[] = {
        // clock, Pause, game menu, presses
        {"ready", ready, {false, false, true, true}},
        {"running", running, {true, true, true, true}},
        {"paused", paused, {false, true, false, false}},
        {"lost", lost, {false, true, true, false}},
        {"won", won, {false, false, true, true}},
        {"won after undo", wonAfterUndo, {false, true, true, true}},
        {"settings mode, entered while running", settingsFromRunning, {true, false, true, false}},
        {"settings mode, entered before the first press", settingsFromReady, {false, false, true, false}},
    };
    for (const auto& phase : phases) {
        SCOPED_TRACE(phase.phase);
        EXPECT_EQ(shownOf(phase.reach().game), phase.shown);
    }
}

TEST(GameFlow, EachCommandInEachPhase) {
    using Act = std::function<Outcome(Play&)>;
    const auto open = [](CellPos cell) { return Act([cell](Play& p) { return p.open(cell); }); };
    const auto mark = [](CellPos cell) { return Act([cell](Play& p) { return p.mark(cell); }); };
    const auto layer = [](int step) { return Act([step](Play& p) { return stepLayer(p.game, step); }); };
    const Act undo = [](Play& p) { return takeBackExplosion(p.game); };
    const Act pause = [](Play& p) { return togglePause(p.game); };
    const Act settings = [](Play& p) { return toggleSettingsMode(p.game); };
    const Act newGame = [](Play& p) { return startNewGame(p.game); };
    const Act newSize = [](Play& p) { return chooseSettings(p.game, 3, 0); };
    const Act pauseTwice = [](Play& p) { return togglePause(p.game), togglePause(p.game); };
    const Outcome none{}, shown{true, StatusText::Unchanged};
    const auto with = [](StatusText status) { return Outcome{true, status}; };
    const struct {
        const char* what;
        const Reach& from;
        Act act;
        Outcome outcome;
        Shown after;  // clock, Pause, game menu, presses
    } cases[] = {
        // The first press, with any button, places the mines and starts the clock.
        {"ready: mark", ready, mark({2, 2, 0}), shown, {true, true, true, true}},
        {"ready: open", ready, open({4, 0, 0}), with(StatusText::CellsLeft), {true, true, true, true}},
        {"ready: layer down", ready, layer(-1), none, {false, false, true, true}},
        {"ready: layer up", ready, layer(+1), shown, {false, false, true, true}},
        {"running: mark an open cell", running, mark({4, 0, 0}), none, {true, true, true, true}},
        {"running: open an open cell", running, open({4, 0, 0}), with(StatusText::CellsLeft), {true, true, true, true}},
        {"running: step on the mine", running, open({0, 0, 0}), with(StatusText::Lost), {false, true, true, false}},
        {"running: undo", running, undo, none, {true, true, true, true}},
        {"running: a new size", running, newSize, none, {true, true, true, true}},
        {"lost: press", lost, open({1, 0, 0}), none, {false, true, true, false}},
        {"lost: undo", lost, undo, with(StatusText::Undone), {true, true, true, true}},
        // Pause after a loss only shows the board again.
        {"lost: Pause", lost, pause, shown, {false, true, true, false}},
        {"paused: press", paused, open({1, 0, 0}), none, {false, true, false, false}},
        {"paused: Pause", paused, pause, shown, {true, true, true, true}},
        {"paused: New", paused, newGame, with(StatusText::NewGame), {false, false, true, true}},
        // A won board decides the win again on every left press.
        {"won: open an open cell", won, open({1, 1, 0}), with(StatusText::Won), {false, false, true, true}},
        {"won after undo: open", wonAfterUndo, open({1, 1, 0}), with(StatusText::Cheater), {false, true, true, true}},
        // A win after the undo leaves Pause on, and Pause twice sets the clock going.
        {"won after undo: Pause twice", wonAfterUndo, pauseTwice, shown, {true, true, true, true}},
        // The settings mode leaves a running clock to count on unseen.
        {"running: settings mode", running, settings, shown, {true, false, true, false}},
        {"settings mode: press", settingsFromRunning, open({1, 1, 0}), none, {true, false, true, false}},
        {"settings mode: layer up", settingsFromRunning, layer(+1), none, {true, false, true, false}},
        // The undo looks only at Alive, which the settings mode clears.
        {"settings mode: undo", settingsFromReady, undo, with(StatusText::Undone), {true, false, true, false}},
        {"settings mode: leave", settingsFromRunning, settings, with(StatusText::NewGame), {false, false, true, true}},
        {"settings mode: New", settingsFromRunning, newGame, with(StatusText::NewGame), {false, false, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Play play = c.from();
        const GameState before = play.game;
        EXPECT_EQ(c.act(play), c.outcome);
        EXPECT_EQ(shownOf(play.game), c.after);
        if (!c.outcome.changed) {
            EXPECT_EQ(play.game.Field, before.Field) << "nothing changed";
        }
        if (!play.game.SettingsMode) {
            EXPECT_EQ(invariantViolations(play.game), "");
        }
    }
}

TEST(GameFlow, NewStartsTheDefaultSizeAfreshWithTheClockAtZero) {
    Play play = running();
    for (int second = 0; second < 7; ++second) tickClock(play.game);
    EXPECT_EQ(play.game.ClockSeconds, 7);
    startNewGame(play.game);
    EXPECT_EQ(play.game.ClockSeconds, 0);
    EXPECT_TRUE(play.game.FirstClick);
    EXPECT_EQ(edgeOf(play.game), 5);
    EXPECT_EQ(play.game.MineCount, 15);
    EXPECT_EQ(chosenSizeStep(play.game), 1);
    EXPECT_EQ(chosenMineStep(play.game), 5);

    // The clock stops counting at four digits.
    play.game.ClockSeconds = MaxClockSeconds - 1;
    tickClock(play.game);
    tickClock(play.game);
    EXPECT_EQ(play.game.ClockSeconds, 9999);
}

TEST(GameFlow, TheSettingsModeChoosesSizeAndMineCountAndTheMineBoxShowsTheChoice) {
    const struct {
        std::int32_t sizeStep, mineStep, edge, mines;
    } choices[] = {{0, 0, 4, 5}, {0, 15, 4, 20}, {1, 10, 5, 20}, {2, 3, 6, 20}, {3, 0, 7, 27}, {3, 15, 7, 42}};
    Play play = running();
    play.mark({0, 0, 0});
    play.toLayer(4);
    play.mark({0, 0, 4});
    EXPECT_EQ(mineBoxNumber(play.game), 13) << "in play: the mines left";
    toggleSettingsMode(play.game);
    EXPECT_EQ(mineBoxNumber(play.game), 15) << "the chosen count";
    for (const auto& c : choices) {
        SCOPED_TRACE(testing::Message() << "steps " << c.sizeStep << ", " << c.mineStep);
        EXPECT_TRUE(chooseSettings(play.game, c.sizeStep, c.mineStep).changed);
        EXPECT_EQ(edgeOf(play.game), c.edge);
        EXPECT_EQ(mineBoxNumber(play.game), c.mines);
        EXPECT_EQ(chosenSizeStep(play.game), c.sizeStep);
        EXPECT_EQ(chosenMineStep(play.game), c.mineStep);
    }
    EXPECT_FALSE(chooseSettings(play.game, 4, 0).changed) << "no edge 8";
    EXPECT_FALSE(chooseSettings(play.game, 0, 16).changed) << "no 17th count";
    EXPECT_EQ(edgeOf(play.game), 7);
    toggleSettingsMode(play.game);
    EXPECT_EQ(cellCount(play.game) - play.game.CellsLeft, 42) << "the new game has the chosen size and count";
    EXPECT_EQ(mineBoxNumber(play.game), 42);

    play.game.MinesLeft = -2;  // more marks than mines
    EXPECT_EQ(mineBoxNumber(play.game), -2);
}
