// SPDX-License-Identifier: GPL-3.0-or-later
// The clock box and Pause.
#include "main_window_fixture.h"

TEST_F(MainWindowTest, TheClockCountsUpTo9999AndStaysThere) {
    form->Timer1Timer();
    EXPECT_EQ(form->Edit1->text(), "1");
    for (int second = 2; second <= 9998; ++second) form->Timer1Timer();
    EXPECT_EQ(form->Edit1->text(), "9998");
    form->Timer1Timer();
    EXPECT_EQ(form->Edit1->text(), "9999");
    form->Timer1Timer();
    EXPECT_EQ(form->Edit1->text(), "9999");
}

TEST_F(MainWindowTest, PauseCoversTheBoardAndResumesAFreshSecond) {
    press(4, 0);
    form->Timer1Timer();
    form->Pause1->trigger();
    EXPECT_TRUE(game().Paused);
    EXPECT_FALSE(form->Timer1->isRunning());
    EXPECT_EQ(picture(), expectedPicture()) << "the cover";
    form->Button1Click();
    EXPECT_EQ(picture(), expectedPicture()) << "the cover on the next layer";
    form->Pause1->trigger();
    EXPECT_FALSE(game().Paused);
    EXPECT_TRUE(form->Timer1->isRunning());
    EXPECT_TRUE(form->Spiel1->menuAction()->isEnabled());
    EXPECT_EQ(form->Edit1->text(), "1");
}

TEST_F(MainWindowTest, PauseAfterALossOnlyRedraws) {
    mines(minesWithOneOnLayer0({0, 0, 0}));
    press(4, 0);
    press(0, 0);
    form->Pause1->trigger();
    EXPECT_FALSE(game().Paused);
    EXPECT_FALSE(form->Timer1->isRunning());
    EXPECT_TRUE(form->Spiel1->menuAction()->isEnabled());
    EXPECT_EQ(picture(), expectedPicture());
}

TEST_F(MainWindowTest, ACheatedWinLeavesPauseOnAndPauseRestartsTheClock) {
    mines(instantWinMines(4, 15));
    form->Timer1Timer();
    winAfterUndo();
    ASSERT_EQ(status(), " Cheater !-(");
    ASSERT_TRUE(form->Pause1->isEnabled());
    form->Pause1->trigger();
    form->Pause1->trigger();
    EXPECT_TRUE(form->Timer1->isRunning()) << "counts on from the winning time";
    EXPECT_EQ(form->Edit1->text(), "1");
}
