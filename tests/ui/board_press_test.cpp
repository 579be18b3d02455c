// SPDX-License-Identifier: GPL-3.0-or-later
// Presses on the board: the first one places the mines, marks, opening,
// the explosion and its undo, and what a win does with the high scores.
#include "engine/cell.h"
#include "held_lock.h"
#include "main_window_fixture.h"

#include <filesystem>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

TEST_F(MainWindowTest, AFirstPressWithAnyButtonPlacesTheMinesAndStartsTheClock) {
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        // New comes first in each round because the first press of the round before has already
        // cleared FirstClick. The layout is set after it and before the press that places the
        // mines.
        Neu1->trigger();
        mines(instantWinMines(4, 15));
        press(1, 1, button);
        EXPECT_FALSE(game().FirstClick);
        EXPECT_EQ(stateOf(game().Field[1][1][0]), CellState::Marked);
        // The box counts mines less marks: 15 - 1 = 14.
        EXPECT_EQ(Edit2->text(), "14");
        EXPECT_TRUE(Timer1->isRunning());
        EXPECT_TRUE(Pause1->isEnabled());
        EXPECT_EQ(status(), NewGame) << "marking writes no text";
        EXPECT_EQ(boardText(), boardRows({".....", ".r...", ".....", ".....", "....."})) << "the mark";
        EXPECT_EQ(invariantViolations(game()), "");
    }
}

// The mine at (4, 4) touches (3, 3), so opening that cell cannot spread, and each step changes the
// count of free cells by one at most.
TEST_F(MainWindowTest, PressesOnMarkedAndOpenCells) {
    mines(minesWithOneOnLayer0({4, 4, 0}));
    press(3, 3, Qt::RightButton);  // a mark next to the mine at (4, 4)
    press(3, 3);                   // only unmarks
    // The cube of edge 5 has 125 cells, and less 15 mines 110 are still to be opened. The left
    // press on the mark opened none of them.
    EXPECT_EQ(status(), " Noch 110 Felder.");
    EXPECT_EQ(stateOf(game().Field[3][3][0]), CellState::Hidden);
    press(3, 3);  // opens
    EXPECT_EQ(status(), " Noch 109 Felder.");
    // The version text replaces the count, so finding the count again proves that the press wrote
    // it and that it is not left over.
    Version1->trigger();
    press(3, 3);  // an open cell: the text is written again
    EXPECT_EQ(status(), " Noch 109 Felder.");

    const GameState opened = game();
    press(3, 3, Qt::RightButton);
    press(3, 3, Qt::MiddleButton);
    EXPECT_EQ(game().Field, opened.Field) << "an open cell takes no mark";
    EXPECT_EQ(Edit2->text(), "15");
    EXPECT_EQ(status(), " Noch 109 Felder.");
    EXPECT_EQ(invariantViolations(game()), "");
}

TEST_F(MainWindowTest, AnExplosionEndsTheGameUntilItIsTakenBack) {
    mines(minesWithOneOnLayer0({0, 0, 0}));
    // The corner holds the only mine of layer 0, so this press opens the layer's other 24 cells.
    // The board after the undo shows it: only the corner is hidden.
    press(2, 2);
    tick();
    // An undo without an explosion must not set Cheated, or an honest win later on would be
    // refused its high score.
    Rckgngig1->trigger();
    EXPECT_FALSE(game().Cheated) << "nothing to take back yet";
    press(0, 0);
    EXPECT_EQ(status(), " Leider verloren!");
    EXPECT_FALSE(Timer1->isRunning());
    EXPECT_EQ(boardText(), boardRows({"rnnnn", "nnnnn", "nnnnn", "nnnnn", "nnnnn"})) << "the end display";
    const GameState lost = game();
    press(1, 0);
    EXPECT_EQ(game().Field, lost.Field) << "the board refuses presses";

    // The undo hides the mine again, lets the game live on and restarts the clock, but leaves
    // Cheated set. The 1 in the clock box comes from the single tick before the loss.
    Rckgngig1->trigger();
    EXPECT_EQ(status(), " Da war doch jemand nicht ganz ehrlich...");
    EXPECT_TRUE(Timer1->isRunning());
    EXPECT_TRUE(game().Alive && game().Cheated);
    EXPECT_EQ(Edit1->text(), "1") << "the clock goes on from where it stood";
    Version1->trigger();
    Rckgngig1->trigger();
    EXPECT_EQ(status(), " Version 1.15") << "a second undo does nothing";
    EXPECT_EQ(boardText(), boardRows({".nnnn", "nnnnn", "nnnnn", "nnnnn", "nnnnn"})) << "the mine hidden again";
    EXPECT_EQ(invariantViolations(game()), "");
}

TEST_F(MainWindowTest, AWinAtOnceOffersTheHighScoreWithTimeZero) {
    mines(instantWinMines(4, 15));
    // With this layout one press opens every free cell, so the first press is also the winning one
    // and no tick can come in between.
    press(0, 4);
    EXPECT_EQ(status(), " GEWONNEN !-)");
    EXPECT_FALSE(Timer1->isRunning());
    EXPECT_FALSE(Pause1->isEnabled());
    EXPECT_TRUE(Form2->isVisible());
    // The entry is named by the highest index, the mine step and the seconds. Edge 5 gives 4, and
    // 15 mines are 5 above that edge's fewest, 10.
    EXPECT_EQ(Form2->pending().times(), (std::vector<WonTime>{{4, 5, 0}}));

    // Further presses on the won board repeat the win handling.
    QTest::mouseClick(scoreControl("Button3"), Qt::LeftButton);
    // Hidden here so that finding the window visible below proves that the repeated win showed it.
    Form2->hide();
    Version1->trigger();
    press(0, 4);
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_EQ(status(), " GEWONNEN !-)");
    EXPECT_FALSE(Form2->pending().waiting()) << "0 s does not beat the stored 0 s";
    EXPECT_TRUE(reporter.codes.empty());
}

TEST_F(MainWindowTest, AWinAfterUndoIsACheatAndOffersNothing) {
    mines(instantWinMines(4, 15));
    // The helper returns the status text of its loss. Checking it makes sure that the win really
    // came after an explosion and an undo.
    ASSERT_EQ(winAfterUndo(), " Leider verloren!");
    EXPECT_EQ(status(), " Cheater !-(");
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_FALSE(Form2->pending().waiting());
    EXPECT_TRUE(Pause1->isEnabled()) << "Pause keeps its state";
    EXPECT_FALSE(Timer1->isRunning());
}

TEST_F(MainWindowTest, AHighScoreFileCutShortIsReportedButTheWinStillCounts) {
    // A whole file has 1280 bytes, 64 records of 20. These 100 bytes end after five records, well
    // before the record at byte 420 that this win is compared with.
    writeFile(inFolder(), std::vector<unsigned char>(100, 0));
    mines(instantWinMines(4, 15));
    press(0, 4);
    EXPECT_EQ(reporter.codes, std::vector<int>{100});
    EXPECT_EQ(status(), " GEWONNEN !-)");
    EXPECT_FALSE(Pause1->isEnabled());
    EXPECT_FALSE(Timer1->isRunning());
    EXPECT_EQ(Form2->pending().times(), (std::vector<WonTime>{{4, 5, 0}}));
}

TEST_F(MainWindowTest, EndingTheProgramWithANamePendingStoresItFirst) {
    // Another copy holds the file's lock, frozen, until the player's answer.
    std::optional<ScoreFileLock> otherCopy;
    // Resetting an empty optional does nothing, so this may run again after an answer has already
    // freed the lock.
    const auto release = [&] { otherCopy.reset(); };
    // An empty answer leaves the recorder's own retry in place. An answer of true tries the save
    // again and false ends without it, so offers holds one code for each time the player is asked.
    // The counting answer says true once and then false, hence its two offers.
    const struct {
        const char* name;
        bool lockHeld;
        bool fromOutside;  // a signal
        std::function<bool()> answer;
        std::vector<int> offers, reported;
        const char* toStandardError;  // what a signal's ending says, with no box
        bool stored;
    } cases[] = {
        {"the save works", false, false, {}, {}, {}, "", true},
        {"the player ends without the entry", true, false, [] { return false; }, {103}, {}, "", false},
        {"the player tries again once the lock is free", true, false, [&] { release(); return true; }, {103}, {}, "", true},
        {"the player tries again in vain, then ends", true, false, [n = 0]() mutable { return ++n < 2; }, {103, 103}, {}, "", false},
        {"a signal asks nobody", true, true, {}, {}, {}, "ist gerade gesperrt.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A name stored by the case before would pass for this one's, so the file goes before the
        // new window is made.
        std::filesystem::remove_all(inFolder());
        createWindow();
        // A new recorder, so that codes and offers of earlier cases do not add up.
        reporter = RecordingReporter();
        if (c.answer) reporter.retry = c.answer;
        mines(instantWinMines(4, 15));
        press(0, 4);
        ASSERT_TRUE(Form2->pending().waiting());
        // The name is typed but not confirmed: the ending itself has to store it.
        scoreControl<QLineEdit>("Edit1")->setText("Quitter");
        // The lock is taken only after the win, so that it stands in the way of nothing but the
        // save at the end.
        if (c.lockHeld) {
            otherCopy.emplace(lockHeldByAnotherCopy(inFolder()));
            ASSERT_TRUE(otherCopy->held());
        }
        testing::internal::CaptureStderr();
        if (c.fromOutside) form->endFromOutside();
        else Ende1->trigger();
        const std::string said = testing::internal::GetCapturedStderr();
        release();
        // An empty text means that nothing may be said on standard error, so its first character
        // decides which check applies.
        if (*c.toStandardError) {
            EXPECT_NE(said.find("quaderfeld: Die Highscore-Datei"), std::string::npos) << said;
            EXPECT_NE(said.find(c.toStandardError), std::string::npos) << said;
        } else {
            EXPECT_EQ(said.find("quaderfeld:"), std::string::npos) << said;
        }
        EXPECT_FALSE(form->isVisible() || Form2->isVisible());
        EXPECT_EQ(reporter.offers, c.offers);
        EXPECT_EQ(reporter.codes, c.reported);
        const auto file = fileBytes(inFolder());
        ASSERT_EQ(file.size(), 1280u);
        // Each edge has 16 records, and edge 5 is the second block. Its step 5 makes this record
        // 21, at byte 420.
        const std::size_t at = 20 * (16 + 5);  // edge 5, 15 mines
        const std::vector<unsigned char> stored{0, 0, 0, 0, 7, 'Q', 'u', 'i', 't', 't', 'e', 'r'};
        const std::vector<unsigned char> unknown{0x0F, 0x27, 0, 0, 7, 'U', 'n', 'k', 'n', 'o', 'w', 'n'};
        // Only the first 12 of the record's 20 bytes are compared. The test says nothing about the
        // rest.
        EXPECT_EQ(std::vector<unsigned char>(file.begin() + at, file.begin() + at + 12), c.stored ? stored : unknown);
    }
}

TEST_F(MainWindowTest, AWinAtEdge6With20MinesOffersItsOwnEntry) {
    Mineanz->trigger();
    ScrollBar2->setValue(2);
    // The bar runs backwards: edge 6 has from 17 to 32 mines, and position 12 gives 32 - 12 = 20.
    // The entry's step is therefore 20 - 17 = 3.
    ScrollBar1->setValue(12);
    ASSERT_EQ(Edit2->text(), "20");
    QTest::mouseClick(BitBtn1, Qt::LeftButton);  // New leaves the settings mode
    EXPECT_FALSE(Mineanz->isChecked());
    EXPECT_EQ(status(), " Neues Spiel, neues Glück...");
    mines(instantWinMines(5, 20));
    press(0, 5);
    ASSERT_EQ(status(), " GEWONNEN !-)");
    EXPECT_EQ(Form2->pending().times(), (std::vector<WonTime>{{5, 3, 0}}));
}
