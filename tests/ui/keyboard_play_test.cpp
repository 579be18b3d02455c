// SPDX-License-Identifier: GPL-3.0-or-later
// A game played by keys alone: the board's cursor, what it shows and where
// it goes, a whole game won and its name stored without a pointer, and the
// keys of the buttons and of the other two windows.
#include "engine/cell.h"
#include "main_window_fixture.h"
#include "typing.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <optional>

namespace {
class KeyboardPlay : public KeyboardTest {
public:
    // The cell of the shown layer that the picture frames in the cursor's
    // blue; none where no pixel is blue; a cell of -1 where several are.
    std::optional<CellPos> cursorOnPicture() const {
        const QImage board = picture();
        std::optional<CellPos> found;
        for (int row = 0; row <= game().FieldMax; ++row)
            for (int column = 0; column <= game().FieldMax; ++column) {
                const PixelPos corner = cellTopLeft(game(), column, row);
                bool blue = false;
                for (int y = corner.y; y <= corner.y + CellPitch && !blue; ++y)
                    for (int x = corner.x; x <= corner.x + CellPitch && !blue; ++x) blue = board.pixel(x, y) == CursorBlue;
                if (blue) found = found ? CellPos{-1, -1, -1} : CellPos{column, row, game().Layer};
            }
        return found;
    }
};
}  // namespace

TEST_F(KeyboardPlay, TheCursorShowsOnlyWhileTheKeysBroughtTheFocusToTheBoard) {
    press(2, 2, Qt::RightButton);  // a game under way, which may pause
    const QImage untouched = picture();
    EXPECT_EQ(cursorOnPicture(), std::nullopt);
    tabToBoard();
    EXPECT_EQ(cursorOnPicture(), (CellPos{0, 0, 0}));
    // Only the cursor's cell differs from the picture without it.
    const QImage withCursor = picture();
    const PixelPos corner = cellTopLeft(game(), 0, 0);
    for (int y = 0; y < untouched.height(); ++y)
        for (int x = 0; x < untouched.width(); ++x) {
            const bool inCell = x > corner.x && x < corner.x + CellPitch && y > corner.y && y < corner.y + CellPitch;
            if (!inCell) {
                ASSERT_EQ(withCursor.pixel(x, y), untouched.pixel(x, y)) << x << "," << y;
            }
        }

    key(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), BitBtn1);
    EXPECT_EQ(picture(), untouched) << "without the focus, not one pixel differs";
    key(Qt::Key_Tab);
    Pause1->trigger();
    EXPECT_EQ(boardText(), uniformBoard(5, '#')) << "the covered board shows no cursor";
    Pause1->trigger();
    EXPECT_EQ(cursorOnPicture(), (CellPos{0, 0, 0}));

    // A click leaves the focus where it was: a mouse player never sees the cursor.
    key(Qt::Key_Backtab);
    press(3, 3, Qt::RightButton);
    EXPECT_EQ(QApplication::focusWidget(), BitBtn1);
    EXPECT_EQ(cursorOnPicture(), std::nullopt);
}

TEST_F(KeyboardPlay, ArrowsMoveTheCursorAsTheCellsLieAndStopAtTheEdge) {
    struct Case {
        const char* what;
        std::vector<Qt::Key> moves;
        CellPos expected;
    };
    const Case cases[] = {
        {"right and down", {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}, {2, 1, 0}},
        {"stops at the left and the top", {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right}, {1, 0, 0}},
        {"stops at the right and the bottom", std::vector<Qt::Key>(6, Qt::Key_Right), {4, 0, 0}},
        {"to the bottom row", std::vector<Qt::Key>(9, Qt::Key_Down), {0, 4, 0}},
        {"a layer up keeps column and row", {Qt::Key_Right, Qt::Key_Down, Qt::Key_PageUp}, {1, 1, 1}},
        {"and down again", {Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageDown}, {0, 1, 1}},
    };
    tabToBoard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Neu1->trigger();  // the first layer again; the cursor goes back to the corner by keys
        for (int i = 0; i < 5; ++i) keys({Qt::Key_Left, Qt::Key_Up});
        for (Qt::Key move : c.moves) key(move);
        EXPECT_EQ(game().Layer, c.expected.layer);
        EXPECT_EQ(cursorOnPicture(), c.expected);
    }
    // A smaller cube keeps the cursor on its board.
    for (int i = 0; i < 6; ++i) keys({Qt::Key_Right, Qt::Key_Down});
    Mineanz->trigger();
    ScrollBar2->setValue(0);
    Mineanz->trigger();
    EXPECT_EQ(cursorOnPicture(), (CellPos{3, 3, 0}));
}

TEST_F(KeyboardPlay, AWholeGameIsWonByKeysAndTheNameStoredByKeys) {
    mines(instantWinMines(4, 15));
    tabToBoard();
    for (int i = 0; i < 4; ++i) key(Qt::Key_Down);
    key(Qt::Key_M);  // the first press, by any key, places the mines
    EXPECT_EQ(stateOf(game().Field[0][4][0]), CellState::Marked);
    EXPECT_EQ(Edit2->text(), "14");
    key(Qt::Key_Space);  // as a left click: only takes the mark away
    EXPECT_EQ(stateOf(game().Field[0][4][0]), CellState::Hidden);
    for (int i = 0; i < 3; ++i) tick();
    key(Qt::Key_Space);  // opens every free cell at once
    EXPECT_EQ(status(), " GEWONNEN !-)");

    // The high-score window takes the keys for the winner's name.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form2));
    auto* nameBox = scoreControl<QLineEdit>("Edit1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == nameBox; }));
    typeText(nameBox, "Ada Blind");
    key(Qt::Key_Return);
    ScoreTable stored;
    ScoreStore(inFolder()).LoadScores(stored);
    const ScoreRecord& record = stored(4, chosenMineStep(game()));
    EXPECT_EQ(record.name(), "Ada Blind");
    EXPECT_EQ(record.time(), 3);
    key(Qt::Key_Escape);
    EXPECT_FALSE(Form2->isVisible()) << "Escape does what OK does";
}

TEST_F(KeyboardPlay, AMineOpenedByKeyEndsTheGameAndTheUndoLetsTheKeysPlayOn) {
    mines(minesWithOneOnLayer0({0, 0, 0}));
    tabToBoard();
    key(Qt::Key_Right);
    key(Qt::Key_Return);  // the first press is safe
    EXPECT_EQ(stateOf(game().Field[1][0][0]), CellState::Open);
    key(Qt::Key_Left);
    key(Qt::Key_Enter);  // the keypad's Enter too
    EXPECT_EQ(status(), " Leider verloren!");
    EXPECT_EQ(game().Field[0][0][0], ExplodedValue);
    key(Qt::Key_Return);
    EXPECT_EQ(status(), " Leider verloren!") << "the board takes no press after a loss";
    Rckgngig1->trigger();
    ASSERT_TRUE(game().Alive);
    key(Qt::Key_Down);
    key(Qt::Key_M);
    EXPECT_EQ(stateOf(game().Field[0][1][0]), CellState::Marked);
}

TEST_F(KeyboardPlay, ReturnPressesTheFocusedButtonAsSpaceDoes) {
    key(Qt::Key_Return);  // on the layer-up button, pressed as a click looks
    ASSERT_TRUE(QTest::qWaitFor([&] { return game().Layer == 1; }));
    keys({Qt::Key_Tab, Qt::Key_Tab});
    ASSERT_EQ(QApplication::focusWidget(), BitBtn1);
    Version1->trigger();
    key(Qt::Key_Enter);
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == NewGame; }));
    EXPECT_EQ(game().Layer, 0);
}

TEST_F(KeyboardPlay, EscapeClosesTheHelpAndTheHighScoresButNotAWaitingName) {
    Hilfe1->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form3));
    QTest::keyClick(Form3->Memo1, Qt::Key_Escape);
    EXPECT_FALSE(Form3->isVisible());

    Highscore1->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
    auto* list = scoreControl<QPlainTextEdit>("Memo1");
    list->setFocus();
    // The list reads line by line from a caret of its own.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->textCursor().blockNumber(), 2);
    EXPECT_EQ(list->textCursor().block().text(), list->document()->findBlockByNumber(2).text());
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(Form2->isVisible());

    Form2->show();
    Form2->OfferEntry(3, 0, 5);
    QTest::keyClick(scoreControl<QLineEdit>("Edit1"), Qt::Key_Escape);
    EXPECT_TRUE(Form2->isVisible()) << "a waiting name is not closed away";
}
