// SPDX-License-Identifier: GPL-3.0-or-later
// The clock box and Pause.
#include "main_window_fixture.h"

// Drives the clock by calling tick() by hand instead of waiting, and reads it back through Edit1.
// The later tests trigger Pause1 in a running, a lost and a won game, then check the Paused flag,
// Timer1 and the board text.
TEST_F(MainWindowTest, TheClockCountsUpTo9999AndStaysThere) {
    tick();
    EXPECT_EQ(Edit1->text(), "1");
    // Makes ticks 2 to 9998, so the two ticks after it reach 9999 and then try to pass it.
    for (int second = 2; second <= 9998; ++second) tick();
    EXPECT_EQ(Edit1->text(), "9998");
    tick();
    EXPECT_EQ(Edit1->text(), "9999");
    tick();
    EXPECT_EQ(Edit1->text(), "9999");
}

TEST_F(MainWindowTest, PauseCoversTheBoardAndResumesAFreshSecond) {
    press(4, 0);
    tick();
    Pause1->trigger();
    EXPECT_TRUE(game().Paused);
    EXPECT_FALSE(Timer1->isRunning());
    EXPECT_EQ(boardText(), uniformBoard(5, '#')) << "the cover";
    QTest::mouseClick(Button1, Qt::LeftButton);
    EXPECT_EQ(boardText(), uniformBoard(5, '#')) << "the cover on the next layer";
    Pause1->trigger();
    EXPECT_FALSE(game().Paused);
    EXPECT_TRUE(Timer1->isRunning());
    EXPECT_TRUE(Spiel1->menuAction()->isEnabled());
    EXPECT_EQ(Edit1->text(), "1");
}

TEST_F(MainWindowTest, PauseAfterALossOnlyRedraws) {
    mines(minesWithOneOnLayer0({0, 0, 0}));
    press(4, 0);
    // Column 0, row 0 holds the mine; the earlier press at column 4 keeps the game alive until
    // here.
    press(0, 0);
    Pause1->trigger();
    EXPECT_FALSE(game().Paused);
    EXPECT_FALSE(Timer1->isRunning());
    EXPECT_TRUE(Spiel1->menuAction()->isEnabled());
    EXPECT_EQ(boardText(), boardRows({"rnnnn", "nnnnn", "nnnnn", "nnnnn", "nnnnn"})) << "the end display";
}

TEST_F(MainWindowTest, ACheatedWinLeavesPauseOnAndPauseRestartsTheClock) {
    mines(instantWinMines(4, 15));
    tick();
    winAfterUndo();
    ASSERT_EQ(status(), " Cheater !-(");
    ASSERT_TRUE(Pause1->isEnabled());
    // After both triggers the clock runs on from the 1 left by the single tick.
    Pause1->trigger();
    Pause1->trigger();
    EXPECT_TRUE(Timer1->isRunning()) << "counts on from the winning time";
    EXPECT_EQ(Edit1->text(), "1");
}
