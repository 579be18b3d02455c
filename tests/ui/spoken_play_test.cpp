// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told of play: the words for a cell, the focus on
// the cursor's cell, each thing that happens told once as it happens, and
// the one-line boxes' text read in bounded steps. The events themselves
// reach a screen reader only through a platform's bridge, which the
// offscreen platform lacks: the accessibility test hears them on the bus.
#include "access/announcer.h"
#include "access/spoken_board.h"
#include "engine/cell.h"
#include "main_window_fixture.h"
#include "ui/accessibility_factory.h"

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>

#include <functional>

namespace {
// Writes each kind of cell value straight into one cell and reads its words twice, in play and
// after a loss. The loss changes the words only for marks and for unexploded mines, which are then
// revealed; hidden and open cells without a mine read the same.
TEST(SpokenBoard, SaysWhereACellLiesAndWhatThePictureShowsOfIt) {
    struct Case {
        std::int32_t value;
        const char* inPlay;
        const char* afterLoss;
    };
    const Case cases[] = {
        {cellValue(2, CellState::Hidden), "verdeckt", "verdeckt"},
        {cellValue(0, CellState::Open), "offen, keine Mine rundum", "offen, keine Mine rundum"},
        {cellValue(1, CellState::Open), "offen, 1 Mine rundum", "offen, 1 Mine rundum"},
        {cellValue(26, CellState::Open), "offen, 26 Minen rundum", "offen, 26 Minen rundum"},
        {cellValue(3, CellState::Marked), "mit ? markiert", "mit ? markiert, keine Mine"},
        {MineValue, "verdeckt", "Mine"},
        {MarkedMineValue, "mit ? markiert", "Mine, richtig markiert"},
        {ExplodedValue, "explodierte Mine", "explodierte Mine"},
    };
    GameState game;
    ResetGame(game);
    for (const Case& c : cases) {
        // The indices are column, row and layer from 0, and the spoken numbers count from 1: {3,
        // 1, 2} becomes column 4, row 2, layer 3. Three different indices make a swapped pair
        // show.
        game.Field[3][1][2] = c.value;
        game.Alive = true;
        EXPECT_EQ(cellName(game, {3, 1, 2}), QString("Spalte 4, Zeile 2, Ebene 3: ") + c.inPlay);
        game.Alive = false;
        // cellContents gives the words without the place, which was already checked through
        // cellName.
        EXPECT_EQ(cellContents(game, {3, 1, 2}), QString::fromUtf8(c.afterLoss));
    }
    // The cell still holds the exploded mine and the game is still lost, so this shows that the
    // pause goes before both.
    game.Paused = true;
    EXPECT_EQ(cellContents(game, {3, 1, 2}), "verdeckt von der Pause") << "the cover hides what lies below";
}

TEST(SpokenBoard, CountsOneInTheSingularAndEveryOtherNumberInThePlural) {
    struct Case {
        // The mine count can fall below zero. Only exactly 1 takes the singular, so -1 is spoken
        // in the plural.
        std::int32_t mines, cells;
        const char* said;
    };
    const Case cases[] = {
        {0, 0, "0 Minen und 0 Felder übrig"},
        {1, 1, "1 Mine und 1 Feld übrig"},
        {2, 26, "2 Minen und 26 Felder übrig"},
        {-1, 3, "-1 Minen und 3 Felder übrig"},  // more marks than mines
    };
    GameState game;
    ResetGame(game);
    for (const Case& c : cases) {
        game.MinesLeft = c.mines;
        game.CellsLeft = c.cells;
        // Keeps what follows the first "; ". The part before it names the layer and the size of
        // the cube, which do not matter here.
        EXPECT_EQ(describeBoard(game).section("; ", 1), QString::fromUtf8(c.said));
    }
}

// Adds a listener for the announcer to the keyboard fixture and starts each test with the focus on
// the board. A test acts through keys or menu items, then asks focusedCell() what has the focus
// and told() what was announced.
class SpokenPlay : public KeyboardTest {
public:
    void SetUp() override {
        // Comes before the base set-up, so that an interface first asked for there already comes
        // from the program's own factory.
        installAccessibleInterfaces();
        KeyboardTest::SetUp();
        // Needs the form, so it follows the base set-up. It precedes tabToBoard(), so anything
        // announced while tabbing would turn up in the first told().
        notices = std::make_unique<QSignalSpy>(form->findChild<Announcer*>("Announcer"), &Announcer::told);
        tabToBoard();
    }

    // The cell a screen reader finds with the focus, by its name.
    QString focusedCell() const {
        QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(Image1)->focusChild();
        // The board names no focused child while it does not have the focus itself; the fixed text
        // lets a test compare that case like any other.
        if (!cell) return "no cell has the focus";
        EXPECT_TRUE(cell->state().focused);
        return cell->text(QAccessible::Name);
    }
    // The notifications since the last call.
    QStringList told() {
        QStringList words;
        // The first argument of the signal is the spoken text.
        for (const QList<QVariant>& notice : *notices) words << notice.at(0).toString();
        // Without this every call would return the earlier notices again, and no step could be
        // checked by itself.
        notices->clear();
        return words;
    }

    // Held by pointer because it can be built only in SetUp, once there is a form to search.
    std::unique_ptr<QSignalSpy> notices;
};
}  // namespace

// Runs one game as a table of steps. Each step starts from the state the one before it left, so
// steps cannot be moved or dropped alone.
TEST_F(SpokenPlay, TheCursorsCellHasTheFocusAndWhatHappensIsToldOnce) {
    struct Step {
        const char* what;
        std::function<void(SpokenPlay&)> act;
        const char* focused;
        // The full list expected from this step. An empty one means that nothing may be said, as
        // for moves, where the focus change already speaks.
        QStringList told;
    };
    const auto pressing = [](std::initializer_list<Qt::Key> pressed) {
        // A copy: the list's own array ends with the step's line.
        return [sequence = std::vector<Qt::Key>(pressed)](SpokenPlay&) {
            // The lambda captures no object, so key() must be callable without one; it types to
            // whatever has the focus.
            for (Qt::Key k : sequence) key(k);
        };
    };
    // Takes a pointer to the member and not the action itself, so the item is looked up in the
    // test when the step runs.
    const auto menu = [](QAction* SpokenPlay::*item) { return [item](SpokenPlay& test) { (test.*item)->trigger(); }; };
    // The cube has 5 × 5 × 5 = 125 cells and 15 mines, which leaves 110 to open, and 109 after the
    // first. Space on a marked cell only removes the mark, so a second Space is needed to open it.
    // The mine lies in column 1, row 2, one step left and one down from that cell.
    const Step steps[] = {
        {"a move", pressing({Qt::Key_Right}), "Spalte 2, Zeile 1, Ebene 1: verdeckt", {}},
        {"a layer up", pressing({Qt::Key_PageUp}), "Spalte 2, Zeile 1, Ebene 2: verdeckt", {}},
        {"and down", pressing({Qt::Key_PageDown}), "Spalte 2, Zeile 1, Ebene 1: verdeckt", {}},
        {"a mark", pressing({Qt::Key_M}), "Spalte 2, Zeile 1, Ebene 1: mit ? markiert", {"mit ? markiert"}},
        {"a mark on a mark", pressing({Qt::Key_M}), "Spalte 2, Zeile 1, Ebene 1: mit ? markiert", {}},
        {"the mark taken away", pressing({Qt::Key_Space}), "Spalte 2, Zeile 1, Ebene 1: verdeckt",
         {"verdeckt. Noch 110 Felder."}},
        {"the cell opened", pressing({Qt::Key_Space}), "Spalte 2, Zeile 1, Ebene 1: offen, 1 Mine rundum",
         {"offen, 1 Mine rundum. Noch 109 Felder."}},
        {"an open cell pressed again", pressing({Qt::Key_Return}), "Spalte 2, Zeile 1, Ebene 1: offen, 1 Mine rundum",
         {"Noch 109 Felder."}},
        {"paused", menu(&SpokenPlay::Pause1), "Spalte 2, Zeile 1, Ebene 1: verdeckt von der Pause",
         {"Pause: das Spielfeld ist verdeckt"}},
        {"resumed", menu(&SpokenPlay::Pause1), "Spalte 2, Zeile 1, Ebene 1: offen, 1 Mine rundum",
         {"Weiter: Ebene 1 von 5 eines Würfels aus 5 × 5 × 5 Feldern; 15 Minen und 109 Felder übrig"}},
        {"a mine", pressing({Qt::Key_Left, Qt::Key_Down, Qt::Key_Return}), "Spalte 1, Zeile 2, Ebene 1: explodierte Mine",
         {"explodierte Mine. Leider verloren!"}},
        {"the undo", menu(&SpokenPlay::Rckgngig1), "Spalte 1, Zeile 2, Ebene 1: verdeckt",
         {"Da war doch jemand nicht ganz ehrlich..."}},
        {"the settings", menu(&SpokenPlay::Mineanz), "Spalte 1, Zeile 2, Ebene 1: verdeckt",
         {"Einstellungen: Kantenlänge und Anzahl der Minen wählen"}},
        {"a new game", menu(&SpokenPlay::Mineanz), "Spalte 1, Zeile 2, Ebene 1: verdeckt", {"Neues Spiel, neues Glück..."}},
    };
    EXPECT_EQ(focusedCell(), "Spalte 1, Zeile 1, Ebene 1: verdeckt") << "the cursor's cell, as the board is reached";
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(Image1);
    EXPECT_TRUE(board->text(QAccessible::Help).startsWith("Pfeiltasten wählen ein Feld")) << "the board says its keys";
    // If each cell repeated the help, a reader would hear the keys again at every move of the
    // cursor.
    EXPECT_EQ(board->focusChild()->text(QAccessible::Help), "") << "once, not again with every cell";
    // Index {0, 1, 0} is spoken as column 1, row 2, layer 1. The cell opened in the steps touches
    // it, hence its one mine around.
    mines(minesWithOneOnLayer0({0, 1, 0}));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(*this);
        EXPECT_EQ(focusedCell(), QString::fromUtf8(step.focused));
        // Compares the whole list, so a text told twice fails just as a missing one does.
        EXPECT_EQ(told(), step.told);
    }
    key(Qt::Key_Backtab);
    EXPECT_EQ(focusedCell(), "no cell has the focus") << "the board has let the focus go";
}

TEST_F(SpokenPlay, AWinIsToldWithItsTimeAndTheNameBoxSaysWhatItIsFor) {
    mines(instantWinMines(4, 15));
    // Moves from the first row to the last one, index 4, where the winning cell lies.
    for (int i = 0; i < 4; ++i) key(Qt::Key_Down);
    // The mark and its removal leave the cell hidden, so the game is not yet won while the clock
    // is counted up.
    key(Qt::Key_M);
    key(Qt::Key_Space);
    for (int i = 0; i < 42; ++i) tick();
    // Throws away what the mark and its removal announced, so that only the winning press is
    // compared below.
    told();
    key(Qt::Key_Space);
    // One notice holds the cell's words, the win and the time, so no part can cut another off.
    EXPECT_EQ(told(), QStringList{"offen, keine Mine rundum. GEWONNEN !-) in 42 Sekunden"});
    EXPECT_EQ(scoreControl<QLineEdit>("Edit1")->accessibleDescription(),
              "Gewonnen in 42 Sekunden, die beste Zeit für 15 Minen im Würfel aus 5 × 5 × 5 Feldern. "
              "Name eingeben, Eingabe trägt ihn ein.");
}

namespace {
// A one-line box as a screen reader reads it.
class AccessibleLineEdit : public testing::Test {
protected:
    void SetUp() override {
        installAccessibleInterfaces();
        accessible = QAccessible::queryAccessibleInterface(&box);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // pointers without checking them.
        ASSERT_NE(accessible, nullptr);
        text = accessible->textInterface();
        ASSERT_NE(text, nullptr);
    }

    QLineEdit box;
    // Both pointers are only borrowed: Qt keeps the interface for as long as the box lives, so the
    // fixture must not delete it.
    QAccessibleInterface* accessible = nullptr;
    QAccessibleTextInterface* text = nullptr;
};
}  // namespace

TEST_F(AccessibleLineEdit, AnswersEveryTextQuestionAndReadsTheNumberWhole) {
    box.setText("15");
    // Starts with values that are no valid range, so an answer that leaves them unwritten is
    // noticed.
    int start = -1, end = -1;
    EXPECT_EQ(text->attributes(1, &start, &end), "");
    ASSERT_EQ(std::pair(start, end), std::pair(0, 2)) << "one run over the whole text, not one of no length";
    // The word at the end of the text froze Qt 6.4's own interface.
    EXPECT_EQ(text->textAtOffset(2, QAccessible::WordBoundary, &start, &end), "15");
    EXPECT_EQ(std::pair(start, end), std::pair(0, 2));

    // The two blanks are deliberate: a run of blanks counts as a piece of its own. "Ada" covers 0
    // to 3, the blanks 3 to 5 and "Blind" 5 to 10.
    box.setText("Ada  Blind");
    struct Case {
        int offset;
        QAccessible::TextBoundaryType type;
        int step;  // -1 before, 0 at, +1 after
        const char* expected;
    };
    // Offset 10 lies behind the last letter: it has no character, but its word is still "Blind".
    // Offsets 11 and -1 lie outside the text and give nothing. A line or a sentence is the whole
    // text, so nothing follows it.
    const Case cases[] = {
        {0, QAccessible::CharBoundary, 0, "A"},         {10, QAccessible::CharBoundary, 0, ""},
        {10, QAccessible::CharBoundary, -1, "d"},       {0, QAccessible::CharBoundary, -1, ""},
        {1, QAccessible::WordBoundary, 0, "Ada"},       {4, QAccessible::WordBoundary, 0, "  "},
        {10, QAccessible::WordBoundary, 0, "Blind"},    {6, QAccessible::WordBoundary, -1, "  "},
        {1, QAccessible::WordBoundary, +1, "  "},       {7, QAccessible::WordBoundary, +1, ""},
        {0, QAccessible::WordBoundary, -1, ""},         {3, QAccessible::LineBoundary, 0, "Ada  Blind"},
        {10, QAccessible::SentenceBoundary, 0, "Ada  Blind"}, {3, QAccessible::LineBoundary, +1, ""},
        {11, QAccessible::WordBoundary, 0, ""},         {-1, QAccessible::WordBoundary, 0, ""},
    };
    for (const Case& c : cases) {
        const QString got = c.step < 0   ? text->textBeforeOffset(c.offset, c.type, &start, &end)
                            : c.step > 0 ? text->textAfterOffset(c.offset, c.type, &start, &end)
                                         : text->textAtOffset(c.offset, c.type, &start, &end);
        EXPECT_EQ(got, c.expected) << "offset " << c.offset << ", boundary " << c.type << ", step " << c.step;
        // For "Blind" the offsets must be 5 and 10. A reader uses them to move on, so wrong ones
        // could make it repeat or skip text.
        EXPECT_EQ(box.text().mid(start, end - start), got) << "the offsets say the same piece";
    }
    // An end of -1 means the end of the text. Offset 4 is the second of the two blanks, so one
    // blank remains in front.
    EXPECT_EQ(text->text(4, -1), " Blind");
}

TEST_F(AccessibleLineEdit, SelectsWhatIsAskedWithinTheTextAndSaysWhetherItCanBeEdited) {
    box.setText("Ada Blind");
    struct Case {
        int from, to;  // as asked
        int start, end;  // as selected
    };
    // The text has nine characters, so every end is held between 0 and 9. The empty request comes
    // right after the one that selects everything, and so also shows that it drops an older
    // selection.
    const Case cases[] = {
        {1, 4, 1, 4},
        {4, 1, 1, 4},    // backwards, as a selection made leftwards reads
        {3, -1, 3, 9},   // to the end
        {-5, 99, 0, 9},  // beyond both ends
        {2, 2, 0, 0},    // nothing
    };
    for (const Case& c : cases) {
        text->setSelection(0, c.from, c.to);
        int start = -1, end = -1;
        text->selection(0, &start, &end);
        EXPECT_EQ(std::pair(start, end), std::pair(c.start, c.end)) << "asked " << c.from << " to " << c.to;
        EXPECT_EQ(text->selectionCount(), c.start == c.end ? 0 : 1);
    }
    text->setSelection(0, 1, 4);
    int start = -1, end = -1;
    // Characters 1 to 4 are still selected as number 0, so the empty answer comes from asking for
    // number 1, which does not exist.
    text->selection(1, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 0)) << "a box has one selection";
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);

    EXPECT_TRUE(accessible->state().editable);
    EXPECT_FALSE(accessible->state().readOnly);
    box.setReadOnly(true);  // as the clock and the mine box are
    EXPECT_FALSE(accessible->state().editable);
    EXPECT_TRUE(accessible->state().readOnly);
    box.setReadOnly(false);
    // Read-only was switched off just before, so only the disabled state can make the box report
    // it here.
    box.setEnabled(false);
    EXPECT_TRUE(accessible->state().readOnly) << "a box that takes no keys";
}

TEST_F(SpokenPlay, ACellOfALargerCubeIsGoneOnceTheCubeShrinks) {
    // Walks along the diagonal to the far corner, column and row index 4, which exists only from
    // edge 5 upwards.
    for (int i = 0; i < 4; ++i) {
        key(Qt::Key_Right);
        key(Qt::Key_Down);
    }
    // Kept across the change of size, as a screen reader may keep it. The object must still answer
    // isValid() after its cell is gone.
    QAccessibleInterface* corner = QAccessible::queryAccessibleInterface(Image1)->focusChild();
    ASSERT_NE(corner, nullptr);
    ASSERT_EQ(corner->text(QAccessible::Name), "Spalte 5, Zeile 5, Ebene 1: verdeckt");
    Mineanz->trigger();
    // With edge 4 the highest index is 3, so the corner at index 4 falls outside the cube.
    ScrollBar2->setValue(0);  // edge 4
    Mineanz->trigger();
    EXPECT_FALSE(corner->isValid());
    // The cursor was at index 4 in both directions and is pulled back to 3, spoken as column 4,
    // row 4.
    EXPECT_EQ(focusedCell(), "Spalte 4, Zeile 4, Ebene 1: verdeckt") << "the cursor stays on the board";
}
