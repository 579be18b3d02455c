// SPDX-License-Identifier: GPL-3.0-or-later
// The settings mode: its two scroll bars, the mine box, and leaving it.
#include "engine/cell.h"
#include "engine/mine_counts.h"
#include "main_window_fixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWheelEvent>

// Mineanz enters the settings mode and, triggered again, leaves it with a new game. Inside it
// ScrollBar2 picks the edge and ScrollBar1 one of sixteen mine counts for that edge, and Edit2
// shows the count that results. The tests move the bars by value, key or wheel and compare the
// bars, Edit2 and game() with each other. One later test leaves through F2 instead, and the last
// one moves the window between screens.
TEST_F(MainWindowTest, TheMineBarGivesSixteenCountsForEachEdge) {
    Mineanz->trigger();
    const int fewest[] = {5, 10, 17, 27};
    for (int size = 0; size <= 3; ++size) {
        ScrollBar2->setValue(size);
        EXPECT_EQ(game().FieldMax, size + 3);
        // The mine bar runs backwards: position 0 is the largest count. For size 1 the edge is 5
        // and the fewest mines are 10, so position 0 shows 25 and position 15 shows 10.
        ScrollBar1->setValue(0);
        EXPECT_EQ(Edit2->text(), QString::number(fewest[size] + 15)) << "top end, edge " << size + 4;
        ScrollBar1->setValue(15);
        EXPECT_EQ(Edit2->text(), QString::number(fewest[size])) << "bottom end, edge " << size + 4;
        EXPECT_EQ(boardText(), uniformBoard(size + 4, '.'));
    }
}

TEST_F(MainWindowTest, TheSizeBarMovesTheCountWhileTheMineBarKeepsItsPlace) {
    Mineanz->trigger();
    EXPECT_EQ(Edit2->text(), "15");
    // The mine bar stays at 10, which is 5 above the fewest mines of any edge: 10 + 5 = 15 for
    // edge 5, and 27 + 5 = 32 for edge 7.
    ScrollBar2->setValue(3);
    EXPECT_EQ(Edit2->text(), "32");
    EXPECT_EQ(boardText(), uniformBoard(7, '.')) << "an empty edge-7 layer: all 49 cells cleared";
    ScrollBar2->setValue(1);
    EXPECT_EQ(Edit2->text(), "15");
    ScrollBar2->setValue(3);
    // Leaves the mode with edge 7 chosen, so the new game has FieldMax 6 and its mine box starts
    // at 32. The next trigger enters the mode again to look at the bars.
    Mineanz->trigger();
    EXPECT_EQ(game().FieldMax, 6);
    EXPECT_EQ(Edit2->text(), "32");
    Mineanz->trigger();
    EXPECT_EQ(ScrollBar2->value(), 3) << "the bars keep their places between visits";
    EXPECT_EQ(ScrollBar1->value(), 10);
}

TEST_F(MainWindowTest, EachBarsKeysAndWheelMoveItsPositionTheWayItsArrowsDo) {
    Mineanz->trigger();
    // Right and Down add a step on either bar, Left and Up take one away;
    // Home and End go to the ends. The wheel turned down or right adds.
    const struct {
        Qt::Key key;
        int step;  // 0: to the start, 99: to the end
    } keys[] = {{Qt::Key_Right, 1}, {Qt::Key_Down, 1}, {Qt::Key_Left, -1}, {Qt::Key_Up, -1},
                {Qt::Key_Home, 0},   {Qt::Key_End, 99}};
    for (QScrollBar* bar : {ScrollBar1, ScrollBar2}) {
        const bool sizeBar = bar == ScrollBar2;
        SCOPED_TRACE(sizeBar ? "size bar" : "mine bar");
        // A place with room on both sides, so that a step either way shows. The size bar has only
        // the positions 0 to 3.
        const int middle = sizeBar ? 1 : 10;
        for (int start : {bar->minimum(), middle, bar->maximum()})
            for (const auto& k : keys) {
                SCOPED_TRACE(testing::Message() << "key " << QKeySequence(k.key).toString().toStdString() << " from " << start);
                bar->setValue(start);
                bar->setFocus();
                QTest::keyClick(bar, k.key);
                // 0 and 99 are markers, not distances, and must be sorted out before the sum. A
                // real step stops at the ends: Left from 0 stays at 0, and Right from 15 on the
                // mine bar stays at 15.
                const int expected = k.step == 0    ? bar->minimum()
                                     : k.step == 99 ? bar->maximum()
                                                    : std::clamp(start + k.step, bar->minimum(), bar->maximum());
                EXPECT_EQ(bar->value(), expected);
                EXPECT_EQ(game().FieldMax, ScrollBar2->value() + 3);
                EXPECT_EQ(Edit2->text(), QString::number(game().MineCount)) << "the mine box follows";
                // MineBase takes the edge, which is FieldMax + 1. With edge 5 and the mine bar at
                // 3 the count is 10 + 15 - 3 = 22. The check also holds while the size bar is the
                // one moving.
                EXPECT_EQ(game().MineCount, MineBase(game().FieldMax + 1) + 15 - ScrollBar1->value());
            }
        // 120 is one notch of an ordinary wheel, and one notch must move the bar by exactly one
        // position.
        for (const QPoint turn : {QPoint(0, -120), QPoint(-120, 0), QPoint(0, 120), QPoint(120, 0)}) {
            bar->setValue(middle);
            QWheelEvent wheel(QPointF(5, 5), bar->mapToGlobal(QPointF(5, 5)), QPoint(), turn, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(bar, &wheel);
            const bool downOrRight = turn.y() < 0 || turn.x() < 0;
            EXPECT_EQ(bar->value(), middle + (downOrRight ? 1 : -1)) << "wheel " << turn.x() << "," << turn.y();
        }
    }
    // The size bar comes last, and its last turn is a notch to the left from position 1. That
    // leaves it at 0, which is edge 4.
    EXPECT_EQ(boardText(), uniformBoard(4, '.'));
}

TEST_F(MainWindowTest, TheSettingsModeLetsARunningClockCountUnseen) {
    press(4, 0);
    // Puts a known text in the status line, so that the check after Mineanz can tell that entering
    // the mode wrote nothing there.
    Version1->trigger();
    Mineanz->trigger();
    EXPECT_TRUE(Timer1->isRunning());
    EXPECT_EQ(status(), " Version 1.15") << "the status line stays";
    tick();
    EXPECT_EQ(Edit1->text(), "1");
    QTest::keyClick(ScrollBar1, Qt::Key_F2);  // New leaves the mode
    EXPECT_FALSE(game().SettingsMode);
    EXPECT_EQ(Edit1->text(), "0");
    EXPECT_FALSE(Timer1->isRunning());
    EXPECT_EQ(status(), " Neues Spiel, neues Glück...");
}

TEST_F(MainWindowTest, UndoInTheSettingsModeActsAndLeavingStartsAfresh) {
    Mineanz->trigger();
    ScrollBar1->setValue(0);  // 25 mines, while 15 are left of the abandoned game
    Rckgngig1->trigger();
    EXPECT_EQ(status(), " Da war doch jemand nicht ganz ehrlich...");
    EXPECT_TRUE(game().Alive && game().Cheated);
    EXPECT_EQ(game().Field[0][0][0], MineValue) << "the cell ExplodedCell names after a reset";
    EXPECT_TRUE(Timer1->isRunning());
    EXPECT_EQ(Edit2->text(), "25") << "the mine box keeps the chosen count";
    // A copy, not a reference: the press below acts on the live game, and a reference would
    // compare the board with itself.
    const GameState before = game();
    press(1, 1);
    EXPECT_EQ(game().Field, before.Field) << "the board still ignores presses";
    Mineanz->trigger();
    EXPECT_TRUE(game().FirstClick && !game().Cheated);
    EXPECT_EQ(invariantViolations(game()), "");
}

TEST_F(MainWindowTest, MovedToAScreenOfAnotherRatioTheWindowKeepsTheBoardAndTheMineBox) {
    Mineanz->trigger();
    // Chooses 25 while the abandoned game still has 15 mines left, so a redraw that filled the box
    // from the game would show.
    ScrollBar1->setValue(0);
    ASSERT_EQ(Edit2->text(), "25");
    const QImage atOne = picture();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QPoint place = form->pos();
    // Needs a second screen with a ratio of 1.5. The offset of the old place is kept, so the
    // window lies at the same spot within the new screen.
    form->move(QGuiApplication::screens().at(1)->geometry().topLeft() + place);  // onto the screen at 150 %
    // The new ratio arrives through the event loop, so the test has to wait for it before it reads
    // the box.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Image1->devicePixelRatioF() == 1.5; }));
    EXPECT_EQ(Edit2->text(), "25") << "the chosen count, not the mines left";
    form->move(place);  // and back
    ASSERT_TRUE(QTest::qWaitFor([this] { return Image1->devicePixelRatioF() == 1.0; }));
    EXPECT_EQ(picture(), atOne) << "the settings board";
    EXPECT_EQ(Edit2->text(), "25");
}
