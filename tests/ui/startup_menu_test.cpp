// SPDX-License-Identifier: GPL-3.0-or-later
// The window at start-up, its menu, New from every phase, the Hinweis
// commands, the help text, and how the status line, the menu's check mark
// and the NEU button look.
#include "engine/cell.h"
#include "help/help_window.h"
#include "main_window_fixture.h"
#include "ui/build_settings.h"

#include <QFontInfo>
#include <QMenuBar>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBlock>
#include <QTextLayout>
#include <QStyleOptionButton>
#include <QWindow>

#include <ostream>

namespace {
// The window elements that only the window decides: which controls the
// settings mode swaps, and its check mark. The clock, Pause and the Spiel
// menu follow the game's own answers, whose table the game's flow tests hold.
struct PhaseView {
    // Rows of the test table fill these by position. All four are plain bools, so swapping two
    // fields would still compile and silently change what every row means.
    bool layerButtons, scrollBars, clockShown, checkMark;
    friend bool operator==(const PhaseView&, const PhaseView&) = default;
};

// isVisibleTo asks whether a control would show if the form did, so this works while the form
// itself is hidden. A pair counts as shown only when both halves are, so one half missing already
// makes the flag false.
PhaseView viewOf(MainWindowTest& t) {
    const TForm1* f = t.form.get();
    return {t.Button1->isVisibleTo(f) && t.Button2->isVisibleTo(f),
            t.ScrollBar1->isVisibleTo(f) && t.ScrollBar2->isVisibleTo(f),
            t.Label1->isVisibleTo(f) && t.Edit1->isVisibleTo(f),
            t.Mineanz->isChecked()};
}

// GoogleTest finds this operator through the namespace of PhaseView, so it has to stay in the same
// one. Without it a failed comparison would print only raw bytes instead of named flags.
std::ostream& operator<<(std::ostream& out, const PhaseView& v) {
    return out << "layer buttons " << v.layerButtons << ", bars " << v.scrollBars << ", clock box " << v.clockShown
               << ", check mark " << v.checkMark;
}
}  // namespace

TEST_F(MainWindowTest, StartsWithAnEmptyEdge5CubeAndItsTwoHiddenWindows) {
    EXPECT_EQ(form->windowTitle(), "Quaderfeld");
    EXPECT_EQ(form->centralWidget()->size(), QSize(442, 388));
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "fixed size";
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(status(), Welcome);
    EXPECT_EQ(Edit1->text(), "0");
    EXPECT_EQ(Edit2->text(), "15");
    EXPECT_FALSE(Edit1->isEnabled() || Edit2->isEnabled()) << "the boxes only display";
    EXPECT_FALSE(Pause1->isEnabled());
    EXPECT_TRUE(Spiel1->menuAction()->isEnabled());
    EXPECT_FALSE(Timer1->isRunning());
    EXPECT_FALSE(ScrollBar1->isVisibleTo(form.get()) || ScrollBar2->isVisibleTo(form.get()));
    // FieldMax is the highest index, not the edge: 4 stands for the indices 0 to 4, which is why
    // the board text below has an edge of 5.
    EXPECT_EQ(game().FieldMax, 4);
    EXPECT_EQ(game().MineCount, 15);
    EXPECT_TRUE(game().FirstClick);
    EXPECT_FALSE(Form2->isVisible() || Form3->isVisible());
    EXPECT_EQ(fileBytes(inFolder()).size(), 1280u) << "the high-score window made the file";
    EXPECT_EQ(BitBtn1->text(), " (F2)");
    EXPECT_EQ(Button1->text(), "/\\");
    EXPECT_EQ(Button2->text(), "\\/");
    EXPECT_EQ(boardText(), uniformBoard(5, '.'));

    // Everything above is checked on a window that was never shown. Only the focus needs a shown
    // and active one, because focusWidget() is null while no window of the application is active.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), Button1);
}

// The captions are compared whole, with the ampersand that marks the access key. In "H&ilfe" the
// key is I, since H already belongs to Highscore in the same list.
TEST_F(MainWindowTest, MenuHasEveryItemWithItsAccessKey) {
    const struct {
        QAction* item;
        const char* caption;
    } items[] = {
        {Spiel1->menuAction(), "&Spiel"}, {Neu1, "&Neu\tF2"},
        {Rckgngig1, "&Rückgängig"},        {Mineanz, "&Einstellungen"},
        {Ende1, "&Ende\tAlt+X"},           {Hinweis1->menuAction(), "&Hinweis"},
        {Highscore1, "&Highscore"},        {Hilfe1, "H&ilfe"},
        {Version1, "&Version"},            {Autor1, "&Autor"},
        {Pause1, "&Pause"},                {Moves1->menuAction(), "Moves"},
        {Hoch1, "Hoch"},                   {Runter1, "Runter"},
    };
    for (const auto& item : items) {
        // The captions are UTF-8 bytes, so the umlauts of Rückgängig need the explicit decoding
        // before they can equal the item's text.
        EXPECT_EQ(item.item->text(), QString::fromUtf8(item.caption));
        // The part after the tab is only drawn as a key hint and binds nothing. So shortcut()
        // stays empty even for Neu and Ende, whose captions name a key.
        EXPECT_TRUE(item.item->shortcut().isEmpty()) << item.caption << ": the key is the menu filter's, not Qt's";
    }
    EXPECT_TRUE(Mineanz->isCheckable());
    EXPECT_FALSE(Mineanz->isChecked());
    // The list is compared in order, so this fixes the sequence in the menu bar as well as its
    // contents. Moves keeps its caption, checked above, but must not turn up here.
    EXPECT_EQ(form->menuBar()->actions(),
              (QList<QAction*>{Spiel1->menuAction(), Hinweis1->menuAction(), Pause1}))
        << "Moves is never shown";
}

// The phases share one window. Each pass ends with a press of the NEU button, so the next one
// starts from the state this pass has just checked.
TEST_F(MainWindowTest, NewStartsAFreshGameFromEveryPhase) {
    const struct {
        const char* phase;
        // The steps are plain function pointers, which only lambdas without captures convert to.
        // They therefore get the test as a parameter instead of capturing this.
        void (*reach)(MainWindowTest&);
    } phases[] = {
        {"ready", [](MainWindowTest&) {}},
        {"running", [](MainWindowTest& t) { t.press(1, 1); }},
        {"paused", [](MainWindowTest& t) { t.press(1, 1), t.Pause1->trigger(); }},
        {"lost", [](MainWindowTest& t) { t.press(2, 2), t.press(0, 0); }},
        {"won", [](MainWindowTest& t) { t.press(0, 4); }},
    };
    for (const auto& phase : phases) {
        SCOPED_TRACE(phase.phase);
        // For the loss a mine at (0, 0) of layer 0; the win needs one region.
        mines(std::string(phase.phase) == "won" ? instantWinMines(4, 15) : minesWithOneOnLayer0({0, 0, 0}));
        // The mine layout has to be given before this call, because the steps include the press
        // that starts the game. For the loss, (2, 2) starts it and (0, 0) then hits the placed
        // mine.
        phase.reach(*this);
        tick();
        QTest::mouseClick(BitBtn1, Qt::LeftButton);  // works even while paused
        EXPECT_EQ(status(), NewGame);
        EXPECT_EQ(Edit1->text(), "0");
        // A new game waits for its first click: until then the clock stands still and Pause has
        // nothing to stop, so both are off together with FirstClick being set.
        EXPECT_FALSE(Timer1->isRunning());
        EXPECT_FALSE(Pause1->isEnabled());
        EXPECT_TRUE(Spiel1->menuAction()->isEnabled());
        // The four flags undo what the phases left behind. The lost phase, for one, ends with
        // Alive false and the paused one with Paused set, and neither may reach the next game.
        EXPECT_TRUE(game().FirstClick && game().Alive && !game().Paused && !game().Cheated);
        EXPECT_EQ(game().Layer, 0);
        EXPECT_EQ(Edit2->text(), "15");
        EXPECT_EQ(boardText(), uniformBoard(5, '.'));
        EXPECT_EQ(invariantViolations(game()), "");
    }
}

TEST_F(MainWindowTest, EveryPhaseShowsItsWindowElements) {
    const struct {
        const char* phase;
        void (*reach)(MainWindowTest&);
        PhaseView view;
        // The first character of the first row is cell (0, 0). With the mine there, a press at (4,
        // 0) opens the other 24 cells and gives ".nnnn" on top; pressing the mine as well turns
        // that dot into r.
        QString board;
    } phases[] = {
        // layer buttons, bars, clock box, check mark; the board
        {"ready", [](MainWindowTest&) {}, {true, false, true, false}, uniformBoard(5, '.')},
        {"running", [](MainWindowTest& t) { t.press(4, 0); }, {true, false, true, false},
         boardRows({".nnnn", "nnnnn", "nnnnn", "nnnnn", "nnnnn"})},
        {"paused", [](MainWindowTest& t) { t.press(4, 0), t.Pause1->trigger(); }, {true, false, true, false},
         uniformBoard(5, '#')},
        {"lost", [](MainWindowTest& t) { t.press(4, 0), t.press(0, 0); }, {true, false, true, false},
         boardRows({"rnnnn", "nnnnn", "nnnnn", "nnnnn", "nnnnn"})},
        {"won", [](MainWindowTest& t) { t.press(0, 4); }, {true, false, true, false}, uniformBoard(5, 'n')},
        {"won after undo", [](MainWindowTest& t) { t.winAfterUndo(); }, {true, false, true, false}, uniformBoard(5, 'n')},
        {"settings", [](MainWindowTest& t) { t.press(4, 0), t.Mineanz->trigger(); }, {false, true, false, true},
         uniformBoard(5, '.')},
    };
    for (const auto& phase : phases) {
        SCOPED_TRACE(phase.phase);
        // Here New comes first in each pass, since the row before may have left the game paused,
        // lost or won. The layout and the presses below count on a game that has not begun.
        Neu1->trigger();
        // The instant win needs every free cell in one region.
        mines(std::string(phase.phase).starts_with("won") ? instantWinMines(4, 15) : minesWithOneOnLayer0({0, 0, 0}));
        phase.reach(*this);
        EXPECT_EQ(viewOf(*this), phase.view);
        // These three are compared with the game's own answers and not with a column of the table,
        // so a change of the game's rules needs no change here as long as the window follows it.
        EXPECT_EQ(Timer1->isRunning(), game().ClockRunning);
        EXPECT_EQ(Pause1->isEnabled(), game().PauseAvailable);
        EXPECT_EQ(Spiel1->menuAction()->isEnabled(), gameMenuAvailable(game()));
        EXPECT_EQ(boardText(), phase.board);
        // The Einstellungen command toggles, so a second trigger leaves settings mode again.
        // Without it a row added below this one would start in the wrong mode.
        if (std::string(phase.phase) == "settings") Mineanz->trigger();
    }
}

TEST_F(MainWindowTest, TheHinweisCommands) {
    Version1->trigger();
    EXPECT_EQ(status(), " Version 1.15");
    Autor1->trigger();
    // Only the beginning is compared, so what follows in the message can change without breaking
    // this test.
    EXPECT_TRUE(status().startsWith(" Mehr vom Autor gibt es unter http"));
    Highscore1->trigger();
    EXPECT_TRUE(Form2->isVisible());
    // The second trigger shows that the command opens the window and does not toggle it: a window
    // already open has to stay open.
    Highscore1->trigger();
    EXPECT_TRUE(Form2->isVisible());
}

TEST_F(MainWindowTest, AMinimisedHighScoreOrHelpWindowComesBack) {
    // The order of steps matters: showing the windows creates their native handles, and
    // windowHandle(), used further down, returns null before that.
    form->show();
    for (QWidget* window : {static_cast<QWidget*>(Form2), static_cast<QWidget*>(Form3)}) {
        EXPECT_EQ(window->parentWidget(), form.get()) << "transient for the main window";
        window->showMinimized();
        // Were the window not really minimised, the checks for its return would pass without
        // proving a thing, so the test stops here instead.
        ASSERT_TRUE(window->isMinimized());
    }
    Highscore1->trigger();
    Hilfe1->trigger();
    EXPECT_FALSE(Form2->isMinimized());
    EXPECT_FALSE(Form3->isMinimized());

    // A win brings it back too: its name box must not wait unseen.
    // What Wayland compositors are told, as the parent of each toplevel.
    for (QWidget* window : {static_cast<QWidget*>(Form2), static_cast<QWidget*>(Form3)})
        EXPECT_EQ(window->windowHandle()->transientParent(), form->windowHandle());

    // The window is minimised a second time because the Highscore command has already brought it
    // back. Now the win alone, reached with the single press at (0, 4), has to do it.
    Form2->showMinimized();
    mines(instantWinMines(4, 15));
    press(0, 4);
    EXPECT_FALSE(Form2->isMinimized());
    EXPECT_TRUE(Form2->isVisible());
}

namespace {
// While it lives, the design's faces resolve as on a system that has only
// this stand-in.
class OnlyStandIn {
public:
    // Qt appends a new substitute to the ones a face already has, so the old list is removed
    // first; otherwise an earlier entry would still win. The list is saved before that, as
    // removing it loses it.
    explicit OnlyStandIn(const QString& face) {
        for (const QString& design : DesignFaces) {
            saved_.push_back(QFont::substitutes(design));
            QFont::removeSubstitutions(design);
            QFont::insertSubstitution(design, face);
        }
    }
    ~OnlyStandIn() {
        for (qsizetype i = 0; i < DesignFaces.size(); ++i) {
            QFont::removeSubstitutions(DesignFaces[i]);
            QFont::insertSubstitutions(DesignFaces[i], saved_[static_cast<std::size_t>(i)]);
        }
    }

private:
    // The order links this list to saved_: the constructor appends one entry per face and the
    // destructor reads it back by the same index.
    inline static const QStringList DesignFaces{"MS Sans Serif", "Arial"};
    std::vector<QStringList> saved_;
};

const char* const StandIns[] = {"Liberation Sans", "DejaVu Sans"};
}  // namespace

TEST_F(MainWindowTest, NoLabelOrButtonCutsItsTextInEitherStandInFace) {
    for (const char* face : StandIns) {
        SCOPED_TRACE(face);
        // The substitution has to be in place before createWindow, because a font that has already
        // been resolved does not follow a later change of the table. It must also outlive the
        // measuring, hence a named object and not a temporary.
        const OnlyStandIn only(face);
        createWindow();
        // The pointers are read after createWindow, so they belong to the window built with this
        // face and not to one from the pass before.
        const std::initializer_list<QWidget*> windows{form.get(), Form2, Form3};
        for (QWidget* window : windows) window->show();  // as the player sees them
        for (QWidget* window : windows) {
            for (const QLabel* label : window->findChildren<QLabel*>()) {
                if (label->text().isEmpty()) continue;
                EXPECT_EQ(QFontInfo(label->font()).family(), face);
                // contentsRect leaves out the frame and margins, so the text is held against the
                // room it can really be drawn in, not against the full width of the label.
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
                    << label->text().toStdString();
            }
            for (QPushButton* button : window->findChildren<QPushButton*>()) {
                // A button's bevel takes part of its width, and how much depends on the style. So
                // the style is asked for the contents rectangle, which needs an option filled in
                // from this very button.
                QStyleOptionButton option;
                option.initFrom(button);
                option.text = button->text();
                const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
                EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), room.width())
                    << button->text().toStdString();
            }
        }
    }
}

TEST_F(MainWindowTest, EachLineOfTheHelpShowsOnOneRowInEitherStandInFaceOnEachScreen) {
    for (const char* face : StandIns) {
        const OnlyStandIn only(face);
        createWindow();
        QPlainTextEdit* text = Form3->Memo1;
        // QPlainTextEdit lays out its blocks lazily, and a block not yet laid out reports no lines
        // at all. ensureBlockLayout forces the layout first. The cast holds because QPlainTextEdit
        // requires this kind of document layout.
        const auto rowsOf = [&](const QTextBlock& block) {
            static_cast<QPlainTextDocumentLayout*>(text->document()->documentLayout())->ensureBlockLayout(block);
            return block.layout()->lineCount();
        };
        for (const QScreen* screen : QGuiApplication::screens()) {
            SCOPED_TRACE(face + (" at " + QString::number(screen->devicePixelRatio())).toStdString());
            // The window is placed on the screen before it is shown, so that its text is laid out
            // for that screen's scale, where rounded glyph widths can move a line break.
            Form3->move(screen->geometry().topLeft() + QPoint(100, 100));
            Hilfe1->trigger();
            // The change of screen may arrive only with later events. Counting rows before the
            // window has taken over the new scale would test the previous screen again.
            ASSERT_TRUE(QTest::qWaitFor([&] { return Form3->devicePixelRatioF() == screen->devicePixelRatio(); }));
            EXPECT_EQ(text->geometry(), QRect(0, 0, 265, 313));
            for (QTextBlock line = text->document()->begin(); line.isValid(); line = line.next())
                EXPECT_EQ(rowsOf(line), 1) << line.text().toStdString();
            // Hidden again so that on the next screen Hilfe opens the window afresh after the
            // move.
            Form3->hide();
        }
        // What a player types past the box's edge still wraps.
        text->appendPlainText("Eine Zeile, die ein Spieler schreibt, länger als der Kasten breit ist.");
        // The counterpart of the check above: one row per line must come from lines that fit, not
        // from wrapping being switched off.
        EXPECT_GT(rowsOf(text->document()->lastBlock()), 1);
    }
}

TEST_F(MainWindowTest, AKeyWithAltTypesNothingIntoTheHelpTextOrTheWinnersName) {
    mines(instantWinMines(4, 15));
    press(0, 4);  // the name box asks for the winner's name
    Hilfe1->trigger();
    // This is the edit box of the high-score window. The Edit1 used elsewhere in these tests is
    // the clock box of the main window.
    auto* name = scoreControl<QLineEdit>("Edit1");
    const struct {
        const char* box;
        QWidget* widget;
        // The two boxes name their text differently, toPlainText and text, so each row carries its
        // own reader. The lambdas capture, which a plain function pointer would not allow.
        std::function<QString()> text;
    } boxes[] = {{"the help text", Form3->Memo1, [&] { return Form3->Memo1->toPlainText(); }},
                 {"the winner's name", name, [&] { return name->text(); }}};
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.box);
        const QString before = box.text();
        // H is an access key in the menu bar, that of Hinweis, while U is none there. Neither may
        // leave a letter behind, whether or not the menu has a use for the key.
        QTest::keyClick(box.widget, Qt::Key_H, Qt::AltModifier);
        QTest::keyClick(box.widget, Qt::Key_U, Qt::AltModifier);
        EXPECT_EQ(box.text(), before);
        // Without this check a box that ignores every key, or never receives one, would pass the
        // two above.
        QTest::keyClick(box.widget, Qt::Key_H);
        EXPECT_NE(box.text(), before) << "a plain key still types";
    }
}

TEST_F(MainWindowTest, HelpShowsItsThirtyLinesInOneWindow) {
    Hilfe1->trigger();
    Hilfe1->trigger();
    EXPECT_TRUE(Form3->isVisible());
    EXPECT_EQ(Form3->windowTitle(), "Hilfe");
    EXPECT_EQ(Form3->size(), QSize(266, 315));
    EXPECT_FALSE(Form3->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(Form3->Memo1->isReadOnly());
    const QStringList lines = Form3->Memo1->toPlainText().split('\n');
    // An ASSERT, because the checks below index up to lines[29] and would read past the end of a
    // shorter list.
    ASSERT_EQ(lines.size(), 30);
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

TEST_F(MainWindowTest, TheStatusLineHasARaisedOuterAndALoweredInnerBevel) {
    // RGB32 gives every pixel full alpha, like the values rgb() returns for the palette, so the
    // two can be compared directly.
    const QImage panel = Panel1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb light = Panel1->palette().color(QPalette::Light).rgb();
    const QRgb dark = Panel1->palette().color(QPalette::Dark).rgb();
    const int w = panel.width(), h = panel.height();
    ASSERT_EQ(QSize(w, h), QSize(441, 17));
    int wrong = 0;
    // The outer ring, light on top and left, dark at the bottom and right. The shift by one leaves
    // out the two corners where the colours meet: the top row is checked for x 0 to 439 and the
    // bottom row for 1 to 440, so (440, 0) and (0, 16) may have either colour.
    for (int x = 0; x < w - 1; ++x) wrong += (panel.pixel(x, 0) != light) + (panel.pixel(x + 1, h - 1) != dark);
    for (int y = 0; y < h - 1; ++y) wrong += (panel.pixel(0, y) != light) + (panel.pixel(w - 1, y + 1) != dark);
    // The inner ring lies one pixel further in with the colours exchanged. Its corners (439, 1)
    // and (1, 15) are left out in the same way.
    for (int x = 1; x < w - 2; ++x) wrong += (panel.pixel(x, 1) != dark) + (panel.pixel(x + 1, h - 2) != light);
    for (int y = 1; y < h - 2; ++y) wrong += (panel.pixel(1, y) != dark) + (panel.pixel(w - 2, y + 1) != light);
    EXPECT_EQ(wrong, 0) << "pixels of the two rings not in their colour";

    // The text stands where a label with a one-pixel frame puts it.
    QLabel framed(Panel1->text());
    framed.setFont(Panel1->font());
    framed.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    framed.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    framed.resize(w, h);
    const QImage expected = framed.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Two pixels are cut off on each side, since the bevels differ from the label's frame by
    // design. The remaining 437 by 13 pixels must match exactly.
    EXPECT_EQ(panel.copy(2, 2, w - 4, h - 4), expected.copy(2, 2, w - 4, h - 4));
}

TEST_F(MainWindowTest, EinstellungenShowsACheckMarkInSettingsModeAndNothingOtherwise) {
    const QPalette original = QApplication::palette();
    QPalette darkPalette = original;
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) darkPalette.setColor(role, QColor(45, 45, 45));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) darkPalette.setColor(role, Qt::white);
    for (const QPalette& palette : {original, darkPalette}) {
        SCOPED_TRACE(&palette == &original ? "the desktop's palette" : "a dark palette");
        QApplication::setPalette(palette);
        for (bool settings : {false, true}) {
            // The command toggles, so it is triggered only when the game is not yet in the wanted
            // mode.
            if (form->game().SettingsMode != settings) Mineanz->trigger();
            Spiel1->popup(QPoint(0, 0));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(Spiel1));
            // A highlighted item is painted on a different background, which would make the two
            // columns differ even without a check mark.
            Spiel1->setActiveAction(nullptr);
            const QImage menu = Spiel1->grab().toImage();
            Spiel1->hide();
            // The column left of the text, in the rows of Einstellungen and
            // of Rückgängig, which can never carry a mark.
            const QRect item = Spiel1->actionGeometry(Mineanz);
            const QRect plain = Spiel1->actionGeometry(Rckgngig1);
            // A square as wide as the row is high, at the item's left end. The same square is then
            // cut out at the height of Rückgängig, so both pieces have equal size and can be
            // compared as images, whatever the style's mark looks like.
            const QRect column(item.left(), item.top(), item.height(), item.height());
            const QImage marked = menu.copy(column), unmarked = menu.copy(column.translated(0, plain.top() - item.top()));
            if (settings) EXPECT_NE(marked, unmarked) << "a check mark in settings mode";
            else EXPECT_EQ(marked, unmarked) << "nothing beside the item in play";
        }
        // The inner loop ends in settings mode; this goes back to play.
        Mineanz->trigger();
    }
    // The palette holds for the whole application, so tests run after this one would otherwise be
    // painted dark.
    QApplication::setPalette(original);
}

TEST_F(MainWindowTest, TheNeuPictureIsDirectlyFollowedByItsTextBothCentred) {
    const QRect picture = BitBtn1->pictureRect(), text = BitBtn1->textRect();
    EXPECT_EQ(picture.size(), QSize(33, 22));
    // QRect::right() is the last column inside the rectangle, so adjoining rectangles differ by
    // one. The right margin below subtracts one from the width for the same reason.
    EXPECT_EQ(text.left(), picture.right() + 1) << "no gap between picture and text";
    const int leftMargin = picture.left(), rightMargin = BitBtn1->width() - 1 - text.right();
    // An odd number of spare pixels cannot be halved: 7 would split into 3 and 4. Hence the
    // tolerance of one.
    EXPECT_LE(std::abs(leftMargin - rightMargin), 1) << "the two centred as one";

    // The red of the letters lies in the picture's box, the dark text in its own.
    const QImage button = BitBtn1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int redInPicture = 0, redElsewhere = 0, textPixels = 0;
    for (int y = 0; y < button.height(); ++y)
        for (int x = 0; x < button.width(); ++x) {
            const QColor c = button.pixelColor(x, y);
            // The limits are wide enough to accept shades near pure red, but not the greys of a
            // button, whose three parts are about equal.
            const bool red = c.red() > 200 && c.green() < 60 && c.blue() < 60;
            (picture.contains(x, y) ? redInPicture : redElsewhere) += red;
            textPixels += text.contains(x, y) && c.lightness() < 100;
        }
    // Lower bounds only, because the number of dark text pixels depends on the font. No red at all
    // is allowed outside the picture.
    EXPECT_GT(redInPicture, 20);
    EXPECT_EQ(redElsewhere, 0);
    EXPECT_GT(textPixels, 10) << "the text is drawn in its box";
}
