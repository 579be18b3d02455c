// SPDX-License-Identifier: GPL-3.0-or-later
#include "cell.h"
#include "help_window.h"
#include "build_settings.h"
#include "main_window_fixture.h"

#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>

namespace {
// The leading blank belongs to the text: the tests compare the whole status line, so a text
// without it would not match.
const QString Welcome = " Viel Spaß mit Quaderfeld!";
const QString NewGame = " Neues Spiel, neues Glück...";
}  // namespace

// Checks the state right after construction, before anything is shown, and only shows the window
// at the end, for the focus.
TEST_F(MainWindowTest, StartsWithAnEmptyEdge5CubeAndItsTwoHiddenWindows) {
    EXPECT_EQ(form->windowTitle(), "Quaderfeld");
    EXPECT_EQ(form->centralWidget()->size(), QSize(442, 388));
    // Equal minimum and maximum sizes leave the window nothing to be resized to.
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "fixed size";
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(status(), Welcome);
    EXPECT_EQ(form->Edit1->text(), "0");
    EXPECT_EQ(form->Edit2->text(), "15");
    EXPECT_FALSE(form->Edit1->isEnabled() || form->Edit2->isEnabled()) << "the boxes only display";
    EXPECT_FALSE(form->Pause1->isEnabled());
    EXPECT_TRUE(form->Spiel1->menuAction()->isEnabled());
    EXPECT_FALSE(form->Timer1->isRunning());
    // isVisible() would be false for every control of a window not yet shown. isVisibleTo() asks
    // instead whether the bar would appear together with the form, so this really tests that the
    // bars are hidden.
    EXPECT_FALSE(form->ScrollBar1->isVisibleTo(form.get()) || form->ScrollBar2->isVisibleTo(form.get()));
    EXPECT_EQ(game().FieldMax, 4);
    EXPECT_EQ(game().MineCount, 15);
    EXPECT_TRUE(game().FirstClick);
    EXPECT_FALSE(form->Form2->isVisible() || form->Form3->isVisible());
    EXPECT_EQ(fileBytes("qufehisc.dat").size(), 1280u) << "the high-score window made the file";
    EXPECT_EQ(form->BitBtn1->text(), " (F2)");
    EXPECT_EQ(form->Button1->text(), "/\\");
    EXPECT_EQ(form->Button2->text(), "\\/");
    EXPECT_EQ(picture(), expectedPicture());

    // Qt gives the focus to a widget only in an active window, so the first focused control can be
    // read only after showing the window and waiting for it.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), form->Button1);
}

// Compares captions as Qt stores them: '&' marks the access key, and what follows the tab is only
// shown in the menu's key column, without binding a key.
TEST_F(MainWindowTest, MenuHasEveryItemWithItsAccessKey) {
    const struct {
        QAction* item;
        const char* caption;
        bool visible;
    } items[] = {
        {form->Spiel1->menuAction(), "&Spiel", true}, {form->Neu1, "&Neu\tF2", true},
        {form->Rckgngig1, "&Rückgängig", true},        {form->Mineanz, "&Einstellungen", true},
        {form->Ende1, "&Ende\tAlt+X", true},           {form->Hinweis1->menuAction(), "&Hinweis", true},
        {form->Highscore1, "&Highscore", true},        {form->Hilfe1, "H&ilfe", true},
        {form->Version1, "&Version", true},            {form->Autor1, "&Autor", true},
        {form->Pause1, "&Pause", true},                {form->Moves1->menuAction(), "Moves", true},
        {form->Hoch1, "Hoch", true},                   {form->Runter1, "Runter", true},
    };
    for (const auto& item : items) {
        EXPECT_EQ(item.item->text(), QString::fromUtf8(item.caption));
        EXPECT_EQ(item.item->isVisible(), item.visible) << item.caption;
        EXPECT_TRUE(item.item->shortcut().isEmpty()) << item.caption << ": the key is the menu filter's, not Qt's";
    }
    EXPECT_TRUE(form->Mineanz->isCheckable());
    EXPECT_FALSE(form->Mineanz->isChecked());
    // The action of Moves counts as visible in the table above, so its absence can be seen only in
    // the menu bar's own list, whose order is compared too.
    EXPECT_EQ(form->menuBar()->actions(),
              (QList<QAction*>{form->Spiel1->menuAction(), form->Hinweis1->menuAction(), form->Pause1}))
        << "Moves is never shown";
}

// Brings the game into each phase in turn, presses the picture button and expects the same fresh
// state every time. One window serves all rounds, so anything left over from one phase would show
// up in the next.
TEST_F(MainWindowTest, NewStartsAFreshGameFromEveryPhase) {
    const struct {
        const char* phase;
        // A plain function pointer takes only lambdas without a capture, which is why the test
        // itself is passed in as an argument.
        void (*reach)(MainWindowTest&);
    } phases[] = {
        {"ready", [](MainWindowTest&) {}},
        {"running", [](MainWindowTest& t) { t.press(1, 1); }},
        {"paused", [](MainWindowTest& t) { t.press(1, 1), t.form->Pause1->trigger(); }},
        {"lost", [](MainWindowTest& t) { t.press(2, 2), t.press(0, 0); }},
        {"won", [](MainWindowTest& t) { t.press(0, 4); }},
    };
    for (const auto& phase : phases) {
        // The mines must be set before the phase's first press, which uses them up. In the running
        // phase, (1, 1) touches the mine at (0, 0), so the press opens a numbered cell and the
        // game goes on. In the won phase, the press on (0, 4) opens all 110 free cells at once.
        SCOPED_TRACE(phase.phase);
        // For the loss a mine at (0, 0) of layer 0; the win needs one region.
        mines(std::string(phase.phase) == "won" ? instantWinMines(4, 15) : minesWithOneOnLayer0({0, 0, 0}));
        phase.reach(*this);
        // Calls the clock's handler directly instead of waiting a second. In a running game the
        // box then reads 1, so the 0 expected below must come from the new game.
        form->Timer1Timer();
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);  // works even while paused
        EXPECT_EQ(status(), NewGame);
        EXPECT_EQ(form->Edit1->text(), "0");
        EXPECT_FALSE(form->Timer1->isRunning());
        EXPECT_FALSE(form->Pause1->isEnabled());
        EXPECT_TRUE(form->Spiel1->menuAction()->isEnabled());
        EXPECT_TRUE(game().FirstClick && game().Alive && !game().Paused && !game().Cheated);
        EXPECT_EQ(game().Layer, 0);
        EXPECT_EQ(form->Edit2->text(), "15");
        EXPECT_EQ(picture(), expectedPicture());
        EXPECT_EQ(invariantViolations(game()), "");
    }
}

// Sends the menu keys straight to controls that would otherwise use them: a button, a scroll bar,
// the name box and the help text. The game must react each time and the control must keep its
// content.
TEST_F(MainWindowTest, MenuKeysWorkFromEveryWindowBeforeTheFocusedControl) {
    form->show();
    form->Form2->show();
    form->Form3->show();
    form->Form2->OfferEntry(3, 0, 1);  // the name box is shown and may take the focus
    ASSERT_TRUE(form->Form2->Edit1->isVisible());
    form->ScrollBar1->show();  // a focused scroll bar must not see Page Up either
    QWidget* const targets[] = {form->Button1, form->ScrollBar1, form->Form2->Edit1, form->Form3->Memo1};
    for (QWidget* target : targets) {
        SCOPED_TRACE(target->metaObject()->className());
        // Taken anew for each target and before any key is sent, so the comparisons below show
        // what these keys did and nothing earlier.
        const QString nameBox = form->Form2->Edit1->text();
        const int barPosition = form->ScrollBar1->value();
        const QString helpText = form->Form3->Memo1->toPlainText();

        QTest::keyClick(target, Qt::Key_PageUp);
        EXPECT_EQ(game().Layer, 1);
        // Up to layer 2 and back to 1: ending on layer 1 shows that both keys worked, as a lost
        // Page Up would end on 0 and a lost Page Down on 2.
        QTest::keyClick(target, Qt::Key_PageUp);
        QTest::keyClick(target, Qt::Key_PageDown);
        EXPECT_EQ(game().Layer, 1);
        // Overwrites the status line, which already reads as a new game from the second target on.
        // Without this, the check after F2 would pass even if the key did nothing.
        form->Version1->trigger();
        QTest::keyClick(target, Qt::Key_F2);
        EXPECT_EQ(status(), NewGame);
        EXPECT_EQ(game().Layer, 0);
        EXPECT_EQ(form->Form2->Edit1->text(), nameBox) << "no key reached the name box";
        EXPECT_EQ(form->ScrollBar1->value(), barPosition);
        EXPECT_EQ(form->Form3->Memo1->toPlainText(), helpText);
    }
    // Keys other than the menu's go to the control as ever.
    QTest::keyClicks(form->Form2->Edit1, "sh");
    EXPECT_TRUE(form->Form2->Edit1->text().endsWith("sh"));
}

// Pausing disables the game menu. Its two keys must then do nothing in the game, and must not fall
// through to the focused control either, where Alt+X or F2 could have an effect of its own.
TEST_F(MainWindowTest, F2AndAltXAreSwallowedWhileTheGameMenuIsDisabled) {
    form->show();
    form->Form2->show();
    form->Form2->OfferEntry(3, 0, 1);
    press(2, 2);
    form->Pause1->trigger();
    ASSERT_FALSE(form->Spiel1->menuAction()->isEnabled());
    const QString nameBox = form->Form2->Edit1->text();
    // The loop over a braced list needs one common element type, hence the casts from two
    // different widget classes.
    for (QWidget* target : {static_cast<QWidget*>(form->Button1), static_cast<QWidget*>(form->Form2->Edit1)}) {
        QTest::keyClick(target, Qt::Key_F2);
        QTest::keyClick(target, Qt::Key_X, Qt::AltModifier);
    }
    EXPECT_TRUE(game().Paused) << "no New";
    EXPECT_TRUE(form->isVisible()) << "no Exit";
    EXPECT_EQ(form->Form2->Edit1->text(), nameBox);
    QTest::keyClick(form->Button1, Qt::Key_PageUp);
    EXPECT_EQ(game().Layer, 1) << "the layer keys are not in the disabled menu";
    EXPECT_EQ(picture(), expectedPicture()) << "the cover stays on the new layer";
}

// While a modal box is up, the keys must not change the game behind it.
TEST_F(MainWindowTest, MenuKeysStepAsideWhileAModalBoxIsUp) {
    form->show();
    QMessageBox box(QMessageBox::Critical, "Quaderfeld", "test", QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    // show() returns at once, where exec() would wait in its own event loop until the box is
    // closed and the keys below would never be sent.
    box.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &box);
    // Leaves a known text in the status line. F2 would replace it with the new-game text, so
    // finding it unchanged shows that the key was ignored.
    form->Version1->trigger();
    QTest::keyClick(form->Button1, Qt::Key_F2);
    QTest::keyClick(form->Button1, Qt::Key_PageUp);
    EXPECT_EQ(status(), " Version 1.15");
    EXPECT_EQ(game().Layer, 0);
}

// All three windows are open, so the test also shows that the help and high-score windows neither
// survive the main window nor keep the program running.
TEST_F(MainWindowTest, AltXClosesTheProgramWithItsOtherWindows) {
    form->show();
    form->Form2->show();
    form->Form3->show();
    // The key has to arrive while exec() is running. A timer of 0 ms fires as soon as the event
    // loop starts.
    QTimer::singleShot(0, [this] { QTest::keyClick(form->Form3->Memo1, Qt::Key_X, Qt::AltModifier); });
    // Its exit code 1 differs from the expected 0, so a program that does not close fails the test
    // instead of hanging it.
    QTimer::singleShot(5000, [] { QApplication::exit(1); });  // a safety net, not a timing
    EXPECT_EQ(QApplication::exec(), 0) << "the event loop ended through the main window";
    EXPECT_FALSE(form->isVisible() || form->Form2->isVisible() || form->Form3->isVisible());
}

// Any button may start the game, but these two mark the cell instead of opening it, so the mine
// box goes from 15 to 14.
TEST_F(MainWindowTest, AFirstPressWithAnyButtonPlacesTheMinesAndStartsTheClock) {
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        // Makes the next press a first press again. Without it, the second round would hit the
        // cell already marked in the first one.
        form->Neu1Click();
        mines(instantWinMines(4, 15));
        press(1, 1, button);
        EXPECT_FALSE(game().FirstClick);
        EXPECT_EQ(stateOf(game().Field[1][1][0]), CellState::Marked);
        EXPECT_EQ(form->Edit2->text(), "14");
        EXPECT_TRUE(form->Timer1->isRunning());
        EXPECT_TRUE(form->Pause1->isEnabled());
        EXPECT_EQ(status(), NewGame) << "marking writes no text";
        EXPECT_EQ(picture(), expectedPicture());
        EXPECT_EQ(invariantViolations(game()), "");
    }
}

// Follows one cell from marked to hidden to open. Edge 5 gives 125 cells, less 15 mines leaves 110
// to open. The neighbouring mine gives (3, 3) a count, so opening it opens no region and the
// number falls by exactly one, to 109.
TEST_F(MainWindowTest, PressesOnMarkedAndOpenCells) {
    mines(minesWithOneOnLayer0({4, 4, 0}));
    press(3, 3, Qt::RightButton);  // a mark next to the mine at (4, 4)
    press(3, 3);                   // only unmarks
    EXPECT_EQ(status(), " Noch 110 Felder.");
    EXPECT_EQ(stateOf(game().Field[3][3][0]), CellState::Hidden);
    press(3, 3);  // opens
    EXPECT_EQ(status(), " Noch 109 Felder.");
    // Replaces the text so that the same " Noch 109 Felder." afterwards can only have been written
    // by the press on the open cell.
    form->Version1->trigger();
    press(3, 3);  // an open cell: the text is written again
    EXPECT_EQ(status(), " Noch 109 Felder.");

    form->Edit2->setText("probe");  // a redraw would write the mine count
    press(3, 3, Qt::RightButton);
    press(3, 3, Qt::MiddleButton);
    EXPECT_EQ(form->Edit2->text(), "probe") << "nothing marked, nothing redrawn";
    EXPECT_EQ(invariantViolations(game()), "");
}

// Plays a loss, takes it back and tries to take it back again. Undo has an effect only after an
// explosion: before it and after the first undo, the game stays as it is.
TEST_F(MainWindowTest, AnExplosionEndsTheGameUntilItIsTakenBack) {
    mines(minesWithOneOnLayer0({0, 0, 0}));
    press(2, 2);
    // Puts the clock on 1, so that going on after the undo can be told from starting again at 0.
    form->Timer1Timer();
    form->Rckgngig1->trigger();
    EXPECT_FALSE(game().Cheated) << "nothing to take back yet";
    press(0, 0);
    EXPECT_EQ(status(), " Leider verloren!");
    EXPECT_FALSE(form->Timer1->isRunning());
    EXPECT_EQ(picture(), expectedPicture()) << "the end display";
    // A copy, since game() returns a reference that would follow the press and compare equal to
    // itself.
    const GameState lost = game();
    press(1, 0);
    EXPECT_EQ(game().Field, lost.Field) << "the board refuses presses";

    form->Rckgngig1->trigger();
    EXPECT_EQ(status(), " Da war doch jemand nicht ganz ehrlich...");
    EXPECT_TRUE(form->Timer1->isRunning());
    EXPECT_TRUE(game().Alive && game().Cheated);
    EXPECT_EQ(form->Edit1->text(), "1") << "the clock goes on from where it stood";
    form->Version1->trigger();
    form->Rckgngig1->trigger();
    EXPECT_EQ(status(), " Version 1.15") << "a second undo does nothing";
    EXPECT_EQ(picture(), expectedPicture());
    EXPECT_EQ(invariantViolations(game()), "");
}

// With the mines filling rows 0 to 2 of the back layer, the press opens every free cell before the
// clock has ticked, so the time offered is 0. The size is given as the highest index, 4 for an
// edge of 5.
TEST_F(MainWindowTest, AWinAtOnceOffersTheHighScoreWithTimeZero) {
    mines(instantWinMines(4, 15));
    press(0, 4);
    EXPECT_EQ(status(), " GEWONNEN !-)");
    EXPECT_FALSE(form->Timer1->isRunning());
    EXPECT_FALSE(form->Pause1->isEnabled());
    EXPECT_TRUE(form->Form2->isVisible());
    ASSERT_TRUE(form->Form2->PendingTime.has_value());
    EXPECT_EQ(*form->Form2->PendingTime, 0);
    EXPECT_EQ(form->Form2->PendingSize, 4);
    EXPECT_EQ(form->Form2->PendingStep, 5);

    // Further presses on the won board repeat the win handling.
    QTest::mouseClick(form->Form2->Button3, Qt::LeftButton);
    form->Form2->hide();
    form->Version1->trigger();
    press(0, 4);
    EXPECT_TRUE(form->Form2->isVisible());
    EXPECT_EQ(status(), " GEWONNEN !-)");
    // An equal time earns no entry: it has to be lower than the stored one.
    EXPECT_FALSE(form->Form2->PendingTime.has_value()) << "0 s does not beat the stored 0 s";
    EXPECT_TRUE(reporter.codes.empty());
}

// Sets a name in the box without confirming it and then leaves through the menu. The name has to
// reach the file if it can be written, and the error has to be reported if it cannot.
TEST_F(MainWindowTest, EndingTheProgramWithANamePendingStoresItFirst) {
    const struct {
        bool fileBecomesAFolder;
        std::vector<int> reported;
    } cases[] = {{false, {}}, {true, {EISDIR}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileBecomesAFolder ? "the save fails" : "the save works");
        // Each round needs a file without the 0 s of the round before, as an equal time would not
        // be offered. remove_all() also clears away a folder of that name.
        std::filesystem::remove_all("qufehisc.dat");
        form = std::make_unique<TForm1>(reporter);
        // Drops whatever was reported up to here, so that only codes from the win and the ending
        // are compared.
        reporter.codes.clear();
        mines(instantWinMines(4, 15));
        press(0, 4);
        ASSERT_TRUE(form->Form2->PendingTime.has_value());
        form->Form2->Edit1->setText("Quitter");
        if (c.fileBecomesAFolder) {
            // A folder cannot be created while a file has its name. Opening a folder for writing
            // then fails with EISDIR, which is the code expected.
            std::filesystem::remove("qufehisc.dat");
            std::filesystem::create_directory("qufehisc.dat");
        }
        form->Ende1->trigger();
        EXPECT_FALSE(form->isVisible() || form->Form2->isVisible());
        EXPECT_EQ(reporter.codes, c.reported) << "a failed save shows the box before the end";
        if (!c.fileBecomesAFolder) {
            const auto file = fileBytes("qufehisc.dat");
            ASSERT_EQ(file.size(), 1280u);
            // Entries are 20 bytes long, so the 1280 bytes hold 64 of them, and this one, number
            // 21 counted from 0, starts at byte 420. Of its bytes, 12 are compared: four zeros,
            // the name's length 7 and the seven letters of "Quitter".
            const std::size_t at = 20 * (16 + 5);  // edge 5, 15 mines
            EXPECT_EQ(std::vector<unsigned char>(file.begin() + at, file.begin() + at + 12),
                      (std::vector<unsigned char>{0, 0, 0, 0, 7, 'Q', 'u', 'i', 't', 't', 'e', 'r'}));
        }
    }
}

// The same final press as in an honest win, but the undo before it marks the game as cheated. The
// high-score window still opens, only without an entry to fill in, and Pause is not disabled as it
// is after an honest win.
TEST_F(MainWindowTest, AWinAfterUndoIsACheatAndOffersNothing) {
    mines(instantWinMines(4, 15));
    ASSERT_EQ(winAfterUndo(), " Leider verloren!");
    EXPECT_EQ(status(), " Cheater !-(");
    EXPECT_TRUE(form->Form2->isVisible());
    EXPECT_FALSE(form->Form2->PendingTime.has_value());
    EXPECT_TRUE(form->Pause1->isEnabled()) << "Pause keeps its state";
    EXPECT_FALSE(form->Timer1->isRunning());
}

// Shows the order of the steps in a win: the count of 0 is written and the clock stopped, but a
// failed read of the scores ends the handling before the win text is written and Pause disabled.
TEST_F(MainWindowTest, AHighScoreFileThatCannotBeReadSkipsTheRestOfTheWin) {
    // The window made a whole file of 1280 bytes when it was created, so it is cut short only now,
    // before the win reads it.
    writeFile("qufehisc.dat", std::vector<unsigned char>(100, 0));
    mines(instantWinMines(4, 15));
    press(0, 4);
    EXPECT_EQ(reporter.codes, std::vector<int>{100});
    EXPECT_EQ(status(), " Noch 0 Felder.");
    EXPECT_TRUE(form->Pause1->isEnabled());
    EXPECT_FALSE(form->Timer1->isRunning());
}

// Compares the help text to the blank, as trailing blanks are easily lost in editing. Choosing
// Help twice must show the same window with the text in it once.
TEST_F(MainWindowTest, HelpShowsItsThirtyLinesInOneWindow) {
    form->Hilfe1->trigger();
    form->Hilfe1->trigger();
    EXPECT_TRUE(form->Form3->isVisible());
    EXPECT_EQ(form->Form3->windowTitle(), "Hilfe");
    EXPECT_EQ(form->Form3->size(), QSize(266, 315));
    EXPECT_FALSE(form->Form3->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(form->Form3->Memo1->isReadOnly());
    const QStringList lines = form->Form3->Memo1->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 30);
    EXPECT_EQ(lines, HelpLines);
    EXPECT_EQ(lines[0], "Spielprinzip");
    EXPECT_EQ(lines[2].size(), 46);
    EXPECT_TRUE(lines[2].endsWith(", "));
    EXPECT_EQ(lines[4], "können bis zu 26 Minen um ein Feld liegen.");
    // Blanks at line ends are part of the text (numbered from 1).
    for (int number : {4, 6, 9, 11, 12, 17, 22, 23, 24})
        EXPECT_TRUE(lines[number - 1].endsWith(' ') && !lines[number - 1].endsWith("  ")) << number;
    EXPECT_TRUE(lines[6].endsWith("'?'  "));
    EXPECT_TRUE(lines[13].isEmpty() && lines[18].isEmpty());
    EXPECT_EQ(lines[29], "- ein ? zeigt eine falsche Markierung");
}

// Tests the access keys through real popup menus, which need an active window. The letters are
// those marked with '&' in the captions: Alt+H opens Hinweis, then V chooses Version.
TEST_F(MainWindowTest, AltWithAnAccessKeyChoosesTheItemOfAnOpenMenu) {
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Each case opens a menu with Alt and its letter, then holds Alt again
    // for the item's letter, as a player typing quickly does.
    const struct {
        Qt::Key menu, item;
        const char* status;
    } cases[] = {{Qt::Key_H, Qt::Key_V, " Version 1.15"},
                 {Qt::Key_H, Qt::Key_A, " Mehr vom Autor gibt es unter " QUADERFELD_AUTHOR_URL},
                 {Qt::Key_S, Qt::Key_N, " Neues Spiel, neues Glück..."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // A text none of the cases expects, so that each expected text must come from the chosen
        // item.
        form->Panel1->setText(" probe");
        QTest::keyClick(form.get(), c.menu, Qt::AltModifier);
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr) << "the menu opened";
        QTest::keyPress(menu, Qt::Key_Alt, Qt::AltModifier);
        // The popup is asked for again before each key, since the key before may have closed the
        // menu and its pointer should not be relied on.
        if (QWidget* open = QApplication::activePopupWidget()) QTest::keyClick(open, c.item, Qt::AltModifier);
        // The Alt key pressed above must be released somewhere, or Qt would see it as still held:
        // in the menu if one is open, otherwise in the main window.
        if (QWidget* open = QApplication::activePopupWidget()) QTest::keyRelease(open, Qt::Key_Alt);
        else QTest::keyRelease(form.get(), Qt::Key_Alt);
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu closed after its item";
    }
}

// Checks the two frame rings pixel by pixel and then the inside against a framed label. RGB32
// makes the grabbed pixels opaque, so they compare directly with the palette's colours.
TEST_F(MainWindowTest, TheStatusLineHasARaisedOuterAndALoweredInnerBevel) {
    const QImage panel = form->Panel1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb light = form->Panel1->palette().color(QPalette::Light).rgb();
    const QRgb dark = form->Panel1->palette().color(QPalette::Dark).rgb();
    const int w = panel.width(), h = panel.height();
    ASSERT_EQ(QSize(w, h), QSize(441, 17));
    int wrong = 0;
    // The top row is tested at x from 0 to 439 and the bottom row from 1 to 440, and the sides are
    // shifted likewise. That leaves out the top-right and bottom-left corners, where light and
    // dark edges meet.
    for (int x = 0; x < w - 1; ++x) wrong += (panel.pixel(x, 0) != light) + (panel.pixel(x + 1, h - 1) != dark);
    for (int y = 0; y < h - 1; ++y) wrong += (panel.pixel(0, y) != light) + (panel.pixel(w - 1, y + 1) != dark);
    // The inner ring lies one pixel further in and has the two colours swapped, which makes it
    // look lowered. Its two mixed corners are left out in the same way.
    for (int x = 1; x < w - 2; ++x) wrong += (panel.pixel(x, 1) != dark) + (panel.pixel(x + 1, h - 2) != light);
    for (int y = 1; y < h - 2; ++y) wrong += (panel.pixel(1, y) != dark) + (panel.pixel(w - 2, y + 1) != light);
    EXPECT_EQ(wrong, 0) << "pixels of the two rings not in their colour";

    // The text stands where a label with a one-pixel frame puts it.
    QLabel framed(form->Panel1->text());
    framed.setFont(form->Panel1->font());
    framed.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    framed.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The text is centred vertically, so the label must have the panel's exact size to put it in
    // the same place.
    framed.resize(w, h);
    const QImage expected = framed.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Cuts two pixels off each side, leaving 437 by 13, so the differing frames take no part in
    // the comparison.
    EXPECT_EQ(panel.copy(2, 2, w - 4, h - 4), expected.copy(2, 2, w - 4, h - 4));
}

// Compares the area beside Einstellungen with the same area of a row that has no mark, so the test
// needs no knowledge of what the style's mark looks like.
TEST_F(MainWindowTest, EinstellungenShowsACheckMarkInSettingsModeAndNothingOtherwise) {
    const QPalette original = QApplication::palette();
    QPalette darkPalette = original;
    // A mark drawn in a fixed dark colour would vanish on this background, so the second round
    // catches it.
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) darkPalette.setColor(role, QColor(45, 45, 45));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) darkPalette.setColor(role, Qt::white);
    for (const QPalette& palette : {original, darkPalette}) {
        SCOPED_TRACE(&palette == &original ? "the desktop's palette" : "a dark palette");
        QApplication::setPalette(palette);
        for (bool settings : {false, true}) {
            // Triggering the item toggles the mode, so it is done only when the mode is not yet
            // the wanted one.
            if (form->game().SettingsMode != settings) form->Mineanz->trigger();
            form->Spiel1->popup(QPoint(0, 0));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Spiel1));
            // Takes away the highlight of a selected row, which would make the two areas differ
            // even without a mark.
            form->Spiel1->setActiveAction(nullptr);
            const QImage menu = form->Spiel1->grab().toImage();
            form->Spiel1->hide();
            // The column left of the text, in the rows of Einstellungen and
            // of Rückgängig, which can never carry a mark.
            const QRect item = form->Spiel1->actionGeometry(form->Mineanz);
            const QRect plain = form->Spiel1->actionGeometry(form->Rckgngig1);
            // A square as wide as the row is high, at the row's left end. The second copy moves it
            // by the distance between the two rows, so both images have the same size and can be
            // compared.
            const QRect column(item.left(), item.top(), item.height(), item.height());
            const QImage marked = menu.copy(column), unmarked = menu.copy(column.translated(0, plain.top() - item.top()));
            if (settings) EXPECT_NE(marked, unmarked) << "a check mark in settings mode";
            else EXPECT_EQ(marked, unmarked) << "nothing beside the item in play";
        }
        // The inner loop ends in settings mode. This returns to play, so the next palette starts
        // from the same state.
        form->Mineanz->trigger();
    }
    // The palette belongs to the whole application, which outlives this window, so later tests
    // would otherwise inherit the dark one.
    QApplication::setPalette(original);
}

TEST_F(MainWindowTest, TheNeuPictureIsDirectlyFollowedByItsTextBothCentred) {
    const QRect picture = form->BitBtn1->pictureRect(), text = form->BitBtn1->textRect();
    EXPECT_EQ(picture.size(), QSize(33, 22));
    // QRect::right() is the last column inside the rectangle. With a width of 33, a picture
    // starting at 10 ends at 42, and the text has to start at 43.
    EXPECT_EQ(text.left(), picture.right() + 1) << "no gap between picture and text";
    const int leftMargin = picture.left(), rightMargin = form->BitBtn1->width() - 1 - text.right();
    // When the space left over is an odd number of pixels, the two margins cannot be equal, hence
    // the tolerance of one.
    EXPECT_LE(std::abs(leftMargin - rightMargin), 1) << "the two centred as one";

    // The red of the letters lies in the picture's box, the dark text in its own.
    const QImage button = form->BitBtn1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int redInPicture = 0, redElsewhere = 0, textPixels = 0;
    for (int y = 0; y < button.height(); ++y)
        for (int x = 0; x < button.width(); ++x) {
            const QColor c = button.pixelColor(x, y);
            // Wide limits instead of one exact colour, so that slightly different shades of red
            // still count.
            const bool red = c.red() > 200 && c.green() < 60 && c.blue() < 60;
            (picture.contains(x, y) ? redInPicture : redElsewhere) += red;
            // Lightness runs from 0 to 255, so below 100 counts the dark strokes and leaves out a
            // light background.
            textPixels += text.contains(x, y) && c.lightness() < 100;
        }
    EXPECT_GT(redInPicture, 20);
    EXPECT_EQ(redElsewhere, 0);
    EXPECT_GT(textPixels, 10) << "the text is drawn in its box";
}
