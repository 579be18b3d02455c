// SPDX-License-Identifier: GPL-3.0-or-later
// The menu keys in every window, the layer keys and buttons, and Alt with
// an access key in an open menu.
#include "help/help_window.h"
#include "main_window_fixture.h"
#include "ui/build_settings.h"

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWheelEvent>

// Sends keys, clicks and wheel turns to controls of the main window, the score window and the help
// window, then reads the effect from the status line, the layer and the windows' visibility. A
// menu key has to act on the game whichever control it was sent to, and leave that control's own
// content alone. The other tests cover when such keys must do nothing: a disabled menu, a modal
// box, the ends of the cube and the settings mode.
TEST_F(MainWindowTest, MenuKeysWorkFromEveryWindowBeforeTheFocusedControl) {
    form->show();
    Form2->show();
    Form3->show();
    Form2->OfferEntry(3, 0, 1);  // the name box is shown and may take the focus
    ASSERT_TRUE(scoreControl<QLineEdit>("Edit1")->isVisible());
    ScrollBar1->show();  // a focused scroll bar must not see Page Up either
    QWidget* const targets[] = {Button1, ScrollBar1, scoreControl<QLineEdit>("Edit1"), Form3->Memo1};
    for (QWidget* target : targets) {
        SCOPED_TRACE(target->metaObject()->className());
        // Taken anew for each target, before its first key, so a change can be blamed on the keys
        // of this pass.
        const QString nameBox = scoreControl<QLineEdit>("Edit1")->text();
        const int barPosition = ScrollBar1->value();
        const QString helpText = Form3->Memo1->toPlainText();

        // Each pass starts on layer 0, because F2 ended the pass before with a new game. Up, up
        // and down then lead over 1 and 2 back to 1.
        QTest::keyClick(target, Qt::Key_PageUp);
        EXPECT_EQ(game().Layer, 1);
        QTest::keyClick(target, Qt::Key_PageUp);
        QTest::keyClick(target, Qt::Key_PageDown);
        EXPECT_EQ(game().Layer, 1);
        // Replaces the text that F2 left in the previous pass; without this the check for NewGame
        // would hold even if F2 did nothing.
        Version1->trigger();
        QTest::keyClick(target, Qt::Key_F2);
        EXPECT_EQ(status(), NewGame);
        EXPECT_EQ(game().Layer, 0);
        EXPECT_EQ(scoreControl<QLineEdit>("Edit1")->text(), nameBox) << "no key reached the name box";
        EXPECT_EQ(ScrollBar1->value(), barPosition);
        EXPECT_EQ(Form3->Memo1->toPlainText(), helpText);
    }
    // Keys other than the menu's go to the control as ever.
    QTest::keyClicks(scoreControl<QLineEdit>("Edit1"), "sh");
    // Compares the end only, so it does not matter what the box held before.
    EXPECT_TRUE(scoreControl<QLineEdit>("Edit1")->text().endsWith("sh"));
}

TEST_F(MainWindowTest, F2AndAltXAreSwallowedWhileTheGameMenuIsDisabled) {
    form->show();
    Form2->show();
    Form2->OfferEntry(3, 0, 1);
    press(2, 2);
    Pause1->trigger();
    // Pausing is what disables the game menu here. If it did not, the keys below would prove
    // nothing, so the test stops.
    ASSERT_FALSE(Spiel1->menuAction()->isEnabled());
    const QString nameBox = scoreControl<QLineEdit>("Edit1")->text();
    // The casts give both entries one type; a braced list of different pointer types cannot be
    // looped over.
    for (QWidget* target : {static_cast<QWidget*>(Button1), static_cast<QWidget*>(scoreControl<QLineEdit>("Edit1"))}) {
        QTest::keyClick(target, Qt::Key_F2);
        QTest::keyClick(target, Qt::Key_X, Qt::AltModifier);
    }
    EXPECT_TRUE(game().Paused) << "no New";
    EXPECT_TRUE(form->isVisible()) << "no Exit";
    EXPECT_EQ(scoreControl<QLineEdit>("Edit1")->text(), nameBox);
    QTest::keyClick(Button1, Qt::Key_PageUp);
    EXPECT_EQ(game().Layer, 1) << "the layer keys are not in the disabled menu";
    EXPECT_EQ(boardText(), uniformBoard(5, '#')) << "the cover stays on the new layer";
}

TEST_F(MainWindowTest, MenuKeysStepAsideWhileAModalBoxIsUp) {
    form->show();
    QMessageBox box(QMessageBox::Critical, "Quaderfeld", "test", QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    // Shown with show() and not exec(), which would wait here for an answer and never reach the
    // keys below.
    box.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &box);
    // F2 would overwrite this text with that of a new game, so finding it unchanged shows that the
    // key was ignored.
    Version1->trigger();
    QTest::keyClick(Button1, Qt::Key_F2);
    QTest::keyClick(Button1, Qt::Key_PageUp);
    EXPECT_EQ(status(), " Version 1.15");
    EXPECT_EQ(game().Layer, 0);
}

TEST_F(MainWindowTest, AltXClosesTheProgramWithItsOtherWindows) {
    form->show();
    Form2->show();
    Form3->show();
    // Queued, so that the key arrives once exec() below is running. Sent directly, it would try to
    // end an event loop that had not started.
    QTimer::singleShot(0, [this] { QTest::keyClick(Form3->Memo1, Qt::Key_X, Qt::AltModifier); });
    // If the key fails to end the program, exec() returns 1 after five seconds and the test fails
    // instead of hanging.
    QTimer::singleShot(5000, [] { QApplication::exit(1); });  // a safety net, not a timing
    EXPECT_EQ(QApplication::exec(), 0) << "the event loop ended through the main window";
    EXPECT_FALSE(form->isVisible() || Form2->isVisible() || Form3->isVisible());
}

TEST_F(MainWindowTest, AltWithAnAccessKeyChoosesTheItemOfAnOpenMenu) {
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Each case opens a menu with Alt and its letter, then holds Alt again
    // for the item's letter, as a player typing quickly does.
    const struct {
        Qt::Key menu, item;
        // Each text differs from the one before it, so a case whose item was not chosen is
        // noticed.
        const char* status;
    } cases[] = {{Qt::Key_H, Qt::Key_V, " Version 1.15"},
                 {Qt::Key_H, Qt::Key_A, " Mehr vom Autor gibt es unter " QUADERFELD_AUTHOR_URL},
                 {Qt::Key_S, Qt::Key_N, " Neues Spiel, neues Glück..."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        QTest::keyClick(form.get(), c.menu, Qt::AltModifier);
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr) << "the menu opened";
        // Alt goes down alone first, as on a real keyboard. This press must not close the menu, or
        // the letter after it finds no item.
        QTest::keyPress(menu, Qt::Key_Alt, Qt::AltModifier);
        // Asks for the open menu again instead of using the old pointer, since the Alt press may
        // have closed it. With no menu open no letter is sent, and the status check fails.
        if (QWidget* open = QApplication::activePopupWidget()) QTest::keyClick(open, c.item, Qt::AltModifier);
        // The item normally closes its menu, so the release goes to whatever is left: an open
        // menu, or else the main window.
        if (QWidget* open = QApplication::activePopupWidget()) QTest::keyRelease(open, Qt::Key_Alt);
        else QTest::keyRelease(form.get(), Qt::Key_Alt);
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu closed after its item";
    }
}

TEST_F(MainWindowTest, TheLayerButtonsAndKeysStopAtTheCubeAndInTheSettingsMode) {
    // The game starts on layer 0, so the button and the key must both do nothing.
    QTest::mouseClick(Button2, Qt::LeftButton);
    QTest::keyClick(Button1, Qt::Key_PageDown);
    EXPECT_EQ(game().Layer, 0);
    // Four clicks reach the top layer of an edge-5 cube; the other two must have no effect.
    for (int i = 0; i < 6; ++i) QTest::mouseClick(Button1, Qt::LeftButton);
    EXPECT_EQ(game().Layer, 4);
    QTest::keyClick(Button1, Qt::Key_PageUp);
    EXPECT_EQ(game().Layer, 4);
    EXPECT_EQ(boardText(), uniformBoard(5, '.'));

    // Entered from layer 4, yet the mode stands on layer 0, and the keys and the menu item below
    // must leave it there.
    Mineanz->trigger();
    ScrollBar1->setFocus();
    const int bar = ScrollBar1->value();
    for (Qt::Key key : {Qt::Key_PageUp, Qt::Key_PageDown}) QTest::keyClick(ScrollBar1, key);
    Hoch1->trigger();
    EXPECT_EQ(game().Layer, 0);
    EXPECT_EQ(ScrollBar1->value(), bar) << "Page keys never move a scroll bar";
}

TEST_F(MainWindowTest, TheWheelOverTheBoardMovesThroughTheLayersAsThePageKeysDo) {
    const auto turn = [this](int eighths) {
        QWheelEvent wheel(QPointF(100, 100), Image1->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, eighths),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // Delivered at once and not queued, so the caller can read the new layer straight away.
        QApplication::sendEvent(Image1, &wheel);
    };
    // One turn after the other, each with the layer it leaves the board on.
    const struct {
        const char* what;
        int eighths;  // of a degree
        // Depends on the rows before it, so their order matters. The three turns of 40 add up to
        // the 120 of a notch and lead from layer 2 to 3; 240 more would be 5 but stops at 4, and
        // -720 is six notches down but stops at 0.
        int layer;
    } turns[] = {
        {"a notch up: one layer up", 120, 1},
        {"two notches at once", 240, 3},
        {"a notch down", -120, 2},
        {"a fine wheel: a third of a notch is nothing yet", 40, 2},
        {"the second third", 40, 2},
        {"three thirds make a notch", 40, 3},
        {"beyond the top of the cube", 240, 4},
        {"beyond the bottom", -720, 0},
    };
    for (const auto& t : turns) {
        SCOPED_TRACE(t.what);
        turn(t.eighths);
        EXPECT_EQ(game().Layer, t.layer);
    }
    Mineanz->trigger();
    // Outside the mode this notch would lead from layer 0 to 1.
    turn(120);
    EXPECT_EQ(game().Layer, 0) << "not in the settings mode";
}
