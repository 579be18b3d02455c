// SPDX-License-Identifier: GPL-3.0-or-later
#include "cell.h"
#include "main_window_fixture.h"
#include "mine_counts.h"

#include <QElapsedTimer>
#include <QWheelEvent>
#include <QMenu>
#include <QSignalSpy>

namespace {
// The window elements that follow the phase of the game.
struct PhaseView {
    // Both viewOf and the table of phases fill these by position. They are all bool, so the
    // compiler does not notice two that are swapped; a new field needs the same place in all
    // three.
    bool clockRunning, pauseEnabled, gameMenuEnabled, takesPresses, layerButtons, scrollBars, clockShown, checkMark;
};

// Visibility is asked relative to the form, so the answer does not depend on the form itself being
// on screen. Where two widgets share a field, true means that both show, while false only means
// that at least one is hidden.
PhaseView viewOf(MainWindowTest& t) {
    TForm1& f = *t.form;
    return {f.Timer1->isRunning(),
            f.Pause1->isEnabled(),
            f.Spiel1->menuAction()->isEnabled(),
            acceptsPresses(t.game()),
            f.Button1->isVisibleTo(&f) && f.Button2->isVisibleTo(&f),
            f.ScrollBar1->isVisibleTo(&f) && f.ScrollBar2->isVisibleTo(&f),
            f.Label1->isVisibleTo(&f) && f.Edit1->isVisibleTo(&f),
            f.Mineanz->isChecked()};
}
}  // namespace

TEST_F(MainWindowTest, EveryPhaseShowsItsWindowElements) {
    // The names are more than labels: one that starts with "won" chooses the instant-win layout,
    // and "settings" makes the loop leave that mode again. The reach functions capture nothing,
    // which lets them be plain function pointers, and get the fixture as their argument.
    const struct {
        const char* phase;
        void (*reach)(MainWindowTest&);
        PhaseView view;
    } phases[] = {
        // clock, Pause, Spiel, presses, layer buttons, bars, clock box, check mark
        {"ready", [](MainWindowTest&) {}, {false, false, true, true, true, false, true, false}},
        {"running", [](MainWindowTest& t) { t.press(4, 0); }, {true, true, true, true, true, false, true, false}},
        {"paused", [](MainWindowTest& t) { t.press(4, 0), t.form->Pause1->trigger(); },
         {false, true, false, false, true, false, true, false}},
        {"lost", [](MainWindowTest& t) { t.press(4, 0), t.press(0, 0); }, {false, true, true, false, true, false, true, false}},
        {"won", [](MainWindowTest& t) { t.press(0, 4); }, {false, false, true, true, true, false, true, false}},
        {"won after undo", [](MainWindowTest& t) { t.winAfterUndo(); }, {false, true, true, true, true, false, true, false}},
        {"settings", [](MainWindowTest& t) { t.press(4, 0), t.form->Mineanz->trigger(); },
         {true, false, true, false, false, true, false, true}},
    };
    for (const auto& phase : phases) {
        SCOPED_TRACE(phase.phase);
        form->Neu1Click();
        // The instant win needs every free cell in one region.
        mines(std::string(phase.phase).starts_with("won") ? instantWinMines(4, 15) : minesWithOneOnLayer0({0, 0, 0}));
        // In the phases without a win, (4, 0) lies away from the corner mine and only gets the
        // game going. The lost phase then presses (0, 0), the mine itself.
        phase.reach(*this);
        const PhaseView expected = phase.view, actual = viewOf(*this);
        // One check for each field, so that a failure names the element that is wrong, next to the
        // phase given by the trace.
        EXPECT_EQ(actual.clockRunning, expected.clockRunning);
        EXPECT_EQ(actual.pauseEnabled, expected.pauseEnabled);
        EXPECT_EQ(actual.gameMenuEnabled, expected.gameMenuEnabled);
        EXPECT_EQ(actual.takesPresses, expected.takesPresses);
        EXPECT_EQ(actual.layerButtons, expected.layerButtons);
        EXPECT_EQ(actual.scrollBars, expected.scrollBars);
        EXPECT_EQ(actual.clockShown, expected.clockShown);
        EXPECT_EQ(actual.checkMark, expected.checkMark);
        EXPECT_EQ(picture(), expectedPicture());
        if (std::string(phase.phase) == "settings") form->Mineanz->trigger();
    }
}

TEST_F(MainWindowTest, TheClockCountsUpTo9999AndStaysThere) {
    // The tick handler is called directly, so no real seconds pass. This call and the 9997 of the
    // loop make 9998, the last value below the limit.
    form->Timer1Timer();
    EXPECT_EQ(form->Edit1->text(), "1");
    for (int second = 2; second <= 9998; ++second) form->Timer1Timer();
    EXPECT_EQ(form->Edit1->text(), "9998");
    form->Timer1Timer();
    EXPECT_EQ(form->Edit1->text(), "9999");
    form->Timer1Timer();
    EXPECT_EQ(form->Edit1->text(), "9999");
}

TEST(Clock, KeepsItsSecondWhenToldToRunAgainAndStartsAFreshOneAfterAStop) {
    // Measured by the ticks themselves: no fixed sleeps.
    Clock clock;
    QSignalSpy ticks(&clock, &Clock::tick);
    QElapsedTimer sinceStart;
    clock.setRunning(true);
    sinceStart.start();
    while (sinceStart.elapsed() < 600) QCoreApplication::processEvents();
    // At this point 600 ms of the second are gone. A clock that restarted here would tick at about
    // 1600 ms and one that keeps its second at about 1000 ms, so the limit of 1400 ms tells them
    // apart.
    clock.setRunning(true);  // must not restart the second
    ASSERT_TRUE(ticks.wait(2000));
    EXPECT_LT(sinceStart.elapsed(), 1400) << "the tick came a second after the first start, not after the second call";

    clock.setRunning(false);
    // Stopping a stopped clock must be harmless, and the next start must still work.
    clock.setRunning(false);
    EXPECT_FALSE(clock.isRunning());
    QElapsedTimer sinceRestart;
    clock.setRunning(true);
    sinceRestart.start();
    ASSERT_TRUE(ticks.wait(2000));
    // The stopwatch starts just after the clock and so reads a little less than the full second.
    // The 950 ms leave room for that.
    EXPECT_GE(sinceRestart.elapsed(), 950) << "a fresh full second after the restart";
}

TEST_F(MainWindowTest, TheLayerButtonsAndKeysStopAtTheCubeAndInTheSettingsMode) {
    // The probe is text that no game would write. If it is still there afterwards, nothing was
    // redrawn, which the unchanged layer alone would not show.
    form->Edit2->setText("probe");  // any redraw writes the mine box
    form->Button2Click();
    QTest::keyClick(form->Button1, Qt::Key_PageDown);
    EXPECT_EQ(form->Edit2->text(), "probe") << "no redraw at layer 0";
    // From layer 0 four clicks reach the top layer, 4. The other two must do nothing.
    for (int i = 0; i < 6; ++i) QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_EQ(game().Layer, 4);
    form->Edit2->setText("probe");
    QTest::keyClick(form->Button1, Qt::Key_PageUp);
    EXPECT_EQ(form->Edit2->text(), "probe") << "no redraw at the top layer";

    form->Mineanz->trigger();
    form->ScrollBar1->setFocus();
    // A Qt scroll bar moves by a page on these keys of its own accord, so an unchanged value shows
    // that they were kept from it.
    const int bar = form->ScrollBar1->value();
    for (Qt::Key key : {Qt::Key_PageUp, Qt::Key_PageDown}) QTest::keyClick(form->ScrollBar1, key);
    // The layer button is hidden in this mode, so its handler is called directly. It must leave
    // the layer at 0.
    form->Button1Click();
    EXPECT_EQ(game().Layer, 0);
    EXPECT_EQ(form->ScrollBar1->value(), bar) << "Page keys never move a scroll bar";
}

TEST_F(MainWindowTest, PauseCoversTheBoardAndResumesAFreshSecond) {
    press(4, 0);
    // One tick before the pause, so that the 1 checked at the end shows that pausing neither
    // clears the count nor adds to it.
    form->Timer1Timer();
    form->Pause1->trigger();
    EXPECT_TRUE(game().Paused);
    EXPECT_FALSE(form->Timer1->isRunning());
    EXPECT_EQ(picture(), expectedPicture()) << "the cover";
    // Changing the layer is still possible during a pause and draws the board anew. The cover has
    // to be drawn with it, or a pause would give a free look at the cells.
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
    // Pause stays enabled after a loss. Here it must not set Paused, which would lock the game
    // menu, nor start the clock of a finished game.
    form->Pause1->trigger();
    EXPECT_FALSE(game().Paused);
    EXPECT_FALSE(form->Timer1->isRunning());
    EXPECT_TRUE(form->Spiel1->menuAction()->isEnabled());
    EXPECT_EQ(picture(), expectedPicture());
}

TEST_F(MainWindowTest, ACheatedWinLeavesPauseOnAndPauseRestartsTheClock) {
    mines(instantWinMines(4, 15));
    // This tick puts the clock at 1 before the win, so the last check can tell a count that was
    // kept from one that was reset.
    form->Timer1Timer();
    winAfterUndo();
    ASSERT_EQ(status(), " Cheater !-(");
    // A disabled action ignores trigger(), so without this check the two calls below could do
    // nothing unnoticed.
    ASSERT_TRUE(form->Pause1->isEnabled());
    // The first trigger pauses and the second resumes. It is the resuming that starts the clock,
    // which the win had stopped.
    form->Pause1->trigger();
    form->Pause1->trigger();
    EXPECT_TRUE(form->Timer1->isRunning()) << "counts on from the winning time";
    EXPECT_EQ(form->Edit1->text(), "1");
}

TEST_F(MainWindowTest, TheMineBarGivesSixteenCountsForEachEdge) {
    form->Mineanz->trigger();
    // The fewest mines for edges 4 to 7. The bar adds 15 less its position: at edge 5 position 0
    // gives 25 mines and position 15 gives 10.
    const int fewest[] = {5, 10, 17, 27};
    for (int size = 0; size <= 3; ++size) {
        form->ScrollBar2->setValue(size);
        // The size bar counts from 0, while FieldMax is the highest index: position 0 is edge 4
        // with FieldMax 3.
        EXPECT_EQ(game().FieldMax, size + 3);
        form->ScrollBar1->setValue(0);
        EXPECT_EQ(form->Edit2->text(), QString::number(fewest[size] + 15)) << "top end, edge " << size + 4;
        form->ScrollBar1->setValue(15);
        EXPECT_EQ(form->Edit2->text(), QString::number(fewest[size])) << "bottom end, edge " << size + 4;
        EXPECT_EQ(picture(), expectedPicture());
    }
}

TEST_F(MainWindowTest, TheSizeBarMovesTheCountWhileTheMineBarKeepsItsPlace) {
    form->Mineanz->trigger();
    EXPECT_EQ(form->Edit2->text(), "15");
    // The mine bar stays at 10, which is 5 above the fewest of whichever edge is set: 27 + 5 = 32
    // at edge 7, and 10 + 5 = 15 at edge 5.
    form->ScrollBar2->setValue(3);
    EXPECT_EQ(form->Edit2->text(), "32");
    EXPECT_EQ(picture(), expectedPicture()) << "an empty edge-7 layer: all 49 cells cleared";
    form->ScrollBar2->setValue(1);
    EXPECT_EQ(form->Edit2->text(), "15");
    form->ScrollBar2->setValue(3);
    // Leaving the mode keeps the chosen edge and count for the new game, and entering it again
    // must not put the bars back to where they started.
    form->Mineanz->trigger();
    EXPECT_EQ(game().FieldMax, 6);
    EXPECT_EQ(form->Edit2->text(), "32");
    form->Mineanz->trigger();
    EXPECT_EQ(form->ScrollBar2->value(), 3) << "the bars keep their places between visits";
    EXPECT_EQ(form->ScrollBar1->value(), 10);
}

TEST_F(MainWindowTest, AWinAtEdge6With20MinesOffersItsOwnEntry) {
    form->Mineanz->trigger();
    form->ScrollBar2->setValue(2);
    // Position 12 stands for 17 + 15 - 12 = 20 mines.
    form->ScrollBar1->setValue(12);
    ASSERT_EQ(form->Edit2->text(), "20");
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);  // New leaves the settings mode
    EXPECT_FALSE(form->Mineanz->isChecked());
    EXPECT_EQ(status(), " Neues Spiel, neues Glück...");
    mines(instantWinMines(5, 20));
    press(0, 5);
    ASSERT_EQ(status(), " GEWONNEN !-)");
    // The size is kept as the highest index, 5 for edge 6, and the step as the mines above that
    // edge's fewest: 20 - 17 = 3.
    EXPECT_EQ(form->Form2->PendingSize, 5);
    EXPECT_EQ(form->Form2->PendingStep, 3);
}

TEST_F(MainWindowTest, TheSettingsModeLetsARunningClockCountUnseen) {
    press(4, 0);
    // Puts a known text in the status line first, so that the check below shows that entering the
    // mode writes nothing there.
    form->Version1->trigger();
    form->Mineanz->trigger();
    EXPECT_TRUE(form->Timer1->isRunning());
    EXPECT_EQ(status(), " Version 1.15") << "the status line stays";
    // The clock box is hidden in this mode, but its text still goes on counting.
    form->Timer1Timer();
    EXPECT_EQ(form->Edit1->text(), "1");
    // The key is sent to a scroll bar, so this also shows that F2 reaches the New command from
    // there.
    QTest::keyClick(form->ScrollBar1, Qt::Key_F2);  // New leaves the mode
    EXPECT_FALSE(game().SettingsMode);
    EXPECT_EQ(form->Edit1->text(), "0");
    EXPECT_FALSE(form->Timer1->isRunning());
    EXPECT_EQ(status(), " Neues Spiel, neues Glück...");
}

TEST_F(MainWindowTest, UndoInTheSettingsModeActsAndLeavingStartsAfresh) {
    form->Mineanz->trigger();
    form->Rckgngig1->trigger();
    EXPECT_EQ(status(), " Da war doch jemand nicht ganz ehrlich...");
    EXPECT_TRUE(game().Alive && game().Cheated);
    EXPECT_EQ(game().Field[0][0][0], MineValue) << "the cell ExplodedCell names after a reset";
    EXPECT_TRUE(form->Timer1->isRunning());
    // A copy, not a reference: it has to keep the field as it was before the press.
    const GameState before = game();
    press(1, 1);
    EXPECT_EQ(game().Field, before.Field) << "the board still ignores presses";
    // Leaving the mode starts a new game, which clears both the Cheated flag and the mine that the
    // undo put in the corner. The invariants are checked only after that.
    form->Mineanz->trigger();
    EXPECT_TRUE(game().FirstClick && !game().Cheated);
    EXPECT_EQ(invariantViolations(game()), "");
}

TEST_F(MainWindowTest, TheHinweisCommands) {
    form->Version1->trigger();
    EXPECT_EQ(status(), " Version 1.15");
    form->Autor1->trigger();
    // Only the beginning is compared, so the address itself can change without breaking the test.
    EXPECT_TRUE(status().startsWith(" Mehr vom Autor gibt es unter http"));
    form->Highscore1->trigger();
    EXPECT_TRUE(form->Form2->isVisible());
    // Asking again while the window is open must leave it open, not toggle it.
    form->Highscore1->trigger();
    EXPECT_TRUE(form->Form2->isVisible());
}

TEST_F(MainWindowTest, EachBarsKeysAndWheelMoveItsPositionTheWayItsArrowsDo) {
    form->Mineanz->trigger();
    // Right and Down add a step on either bar, Left and Up take one away;
    // Home and End go to the ends. The wheel turned down or right adds.
    const struct {
        Qt::Key key;
        // Both special values are out of the way of real steps, which are 1 or -1. They pick an
        // end of the bar instead of being added.
        int step;  // 0: to the start, 99: to the end
    } keys[] = {{Qt::Key_Right, 1}, {Qt::Key_Down, 1}, {Qt::Key_Left, -1}, {Qt::Key_Up, -1},
                {Qt::Key_Home, 0},   {Qt::Key_End, 99}};
    for (QScrollBar* bar : {form->ScrollBar1, form->ScrollBar2}) {
        const bool sizeBar = bar == form->ScrollBar2;
        SCOPED_TRACE(sizeBar ? "size bar" : "mine bar");
        // Neither value is an end of its bar, so one step in either direction stays in range and
        // the clamp does not hide a wrong direction.
        const int middle = sizeBar ? 1 : 10;
        for (int start : {bar->minimum(), middle, bar->maximum()})
            for (const auto& k : keys) {
                SCOPED_TRACE(testing::Message() << "key " << QKeySequence(k.key).toString().toStdString() << " from " << start);
                bar->setValue(start);
                bar->setFocus();
                QTest::keyClick(bar, k.key);
                // From the middle of the mine bar, 10, Down gives 11 and Up gives 9. From an end,
                // a step outwards is clamped and leaves the bar where it is.
                const int expected = k.step == 0    ? bar->minimum()
                                     : k.step == 99 ? bar->maximum()
                                                    : std::clamp(start + k.step, bar->minimum(), bar->maximum());
                EXPECT_EQ(bar->value(), expected);
                EXPECT_EQ(game().FieldMax, form->ScrollBar2->value() + 3);
                EXPECT_EQ(form->Edit2->text(), QString::number(game().MineCount)) << "the mine box follows";
                // For example, edge 5 with the mine bar at 11 gives 10 + 15 - 11 = 14 mines. The
                // position is read from the bar because the wheel turns leave it at 9 before the
                // size bar has its round.
                EXPECT_EQ(game().MineCount, MineBase(game().FieldMax + 1) + 15 - form->ScrollBar1->value());
            }
        for (const QPoint turn : {QPoint(0, -120), QPoint(-120, 0), QPoint(0, 120), QPoint(120, 0)}) {
            // Back to the middle before each turn, so that the steps do not add up.
            bar->setValue(middle);
            // The turn is passed as the angle, where 120 is one notch of a usual wheel and
            // negative values mean down or right. The pixel distance stays empty.
            QWheelEvent wheel(QPointF(5, 5), bar->mapToGlobal(QPointF(5, 5)), QPoint(), turn, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            // sendEvent returns only after the bar has handled the event, so its value can be read
            // at once.
            QApplication::sendEvent(bar, &wheel);
            const bool downOrRight = turn.y() < 0 || turn.x() < 0;
            EXPECT_EQ(bar->value(), middle + (downOrRight ? 1 : -1)) << "wheel " << turn.x() << "," << turn.y();
        }
    }
    EXPECT_EQ(picture(), expectedPicture());
}
