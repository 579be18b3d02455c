// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "child_named.h"
#include "engine_support.h"
#include "help/help_window.h"
#include "hiscores/hiscore_window.h"
#include "recording_reporter.h"
#include "temp_folder.h"
#include "ui/board_widget.h"
#include "ui/clock.h"
#include "ui/main_window.h"
#include "ui/picture_button.h"
#include "ui/status_panel.h"
#include "view/colours.h"
#include "view/geometry.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>

// Status line texts that several tests wait for.
inline const QString Welcome = " Viel Spaß mit Quaderfeld!";
inline const QString NewGame = " Neues Spiel, neues Glück...";

// A main window keeping its scores in a fresh folder, with the mines where
// the test says and file failures recorded instead of shown.
class MainWindowTest : public TempFolderTest {
public:
    void SetUp() override {
        TempFolderTest::SetUp();
        createWindow();
    }
    void TearDown() override { form.reset(); }

    void createWindow() {
        form = std::make_unique<TForm1>(reporter, ScoreStore(inFolder()));
        // The controls by their fixed names, as a player's tools see them.
        QWidget* client = form->centralWidget();
        find(client, Image1, "Image1"), find(client, Label1, "Label1"), find(client, Edit1, "Edit1");
        find(client, Edit2, "Edit2"), find(client, BitBtn1, "BitBtn1"), find(client, Button1, "Button1");
        find(client, Button2, "Button2"), find(client, ScrollBar1, "ScrollBar1"), find(client, ScrollBar2, "ScrollBar2");
        find(client, Panel1, "Panel1");
        QObject* window = form.get();
        find(window, Timer1, "Timer1"), find(window, Form2, "Form2"), find(window, Form3, "Form3");
        find(window, Spiel1, "Spiel1"), find(window, Hinweis1, "Hinweis1"), find(window, Moves1, "Moves1");
        find(window, Neu1, "Neu1"), find(window, Rckgngig1, "Rckgngig1"), find(window, Mineanz, "Mineanz");
        find(window, Ende1, "Ende1"), find(window, Highscore1, "Highscore1"), find(window, Hilfe1, "Hilfe1");
        find(window, Version1, "Version1"), find(window, Autor1, "Autor1"), find(window, Pause1, "Pause1");
        find(window, Hoch1, "Hoch1"), find(window, Runter1, "Runter1");
    }
    // The high-score window's control of that name.
    template <typename Control = QPushButton>
    Control* scoreControl(const char* name) const { return childNamed<Control>(*Form2, name); }

    const GameState& game() const { return form->game(); }
    QString status() const { return Panel1->text(); }
    QImage picture() const { return Image1->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // A second of the clock, as its timer reports it.
    void tick() { emit Timer1->tick(); }

    // The next first press places exactly these mines (as many as MineCount).
    void mines(const std::vector<CellPos>& cells) { form->useRandomSource(scriptedDraws(cells)); }

    // A press in the middle of a cell of the shown layer.
    void press(int column, int row, Qt::MouseButton button = Qt::LeftButton) {
        const PixelPos corner = cellTopLeft(game(), column, row);
        QTest::mousePress(Image1, button, Qt::NoModifier, QPoint(corner.x + 15, corner.y + 15));
    }

    // The shown layer as the player reads it: a line a row from the top, a
    // letter a cell: '.' blank, 'n' a count in black, 'r' a mark or a mine in
    // red, '#' covered by the pause, '?' anything else.
    QString boardText() const {
        const QImage board = picture();
        QString text;
        for (int row = 0; row <= game().FieldMax; ++row) {
            for (int column = 0; column <= game().FieldMax; ++column) {
                const PixelPos corner = cellTopLeft(game(), column, row);
                QSet<QRgb> colours;
                for (int y = corner.y + 1; y < corner.y + CellPitch; ++y)
                    for (int x = corner.x + 1; x < corner.x + CellPitch; ++x) colours.insert(board.pixel(x, y));
                const auto only = [&](std::initializer_list<QRgb> these) { return colours == QSet<QRgb>(these); };
                text += only({White}) ? '.' : only({Purple}) ? '#' : only({White, Black}) ? 'n' : only({White, LabelRed}) ? 'r' : '?';
            }
            text += '\n';
        }
        return text;
    }
    // A board as boardText() reads it, row by row.
    static QString boardRows(std::initializer_list<const char*> rows) {
        QString text;
        for (const char* row : rows) text += QString::fromLatin1(row) + '\n';
        return text;
    }
    // A board of an edge whose every cell reads the same.
    static QString uniformBoard(int edge, char cell) { return QString(QString(edge, QChar(cell)) + '\n').repeated(edge); }

    // The mines row by row in the back layer of the cube: with whole rows
    // (15 on edge 5), a press on the bottom-left cell of layer 0 opens every
    // free cell at once.
    static std::vector<CellPos> instantWinMines(int fieldMax, int count) {
        std::vector<CellPos> cells;
        for (int row = 0; static_cast<int>(cells.size()) < count; ++row)
            for (int column = 0; column <= fieldMax && static_cast<int>(cells.size()) < count; ++column)
                cells.push_back({column, row, fieldMax});
        return cells;
    }

    // Fourteen mines in the back of an edge-5 cube and one on layer 0, to
    // step on. Not every free cell is then in one region.
    static std::vector<CellPos> minesWithOneOnLayer0(CellPos mine) {
        std::vector<CellPos> cells = instantWinMines(4, 14);
        cells.push_back(mine);
        return cells;
    }

    // With instantWinMines(4, 15): loses on a mine of the back layer, takes
    // it back and wins. Returns the status line right after the loss.
    QString winAfterUndo() {
        press(2, 4, Qt::RightButton);  // places the mines without opening
        for (int i = 0; i < 4; ++i) QTest::mouseClick(Button1, Qt::LeftButton);
        press(0, 0);
        const QString afterLoss = status();
        Rckgngig1->trigger();
        for (int i = 0; i < 4; ++i) QTest::mouseClick(Button2, Qt::LeftButton);
        press(0, 4);
        return afterLoss;
    }

    RecordingReporter reporter;
    std::unique_ptr<TForm1> form;

    BoardWidget* Image1;
    QLabel* Label1;
    QLineEdit* Edit1;  // the clock box
    QLineEdit* Edit2;  // the mine box
    PictureButton* BitBtn1;
    QPushButton* Button1;
    QPushButton* Button2;
    QScrollBar* ScrollBar1;
    QScrollBar* ScrollBar2;
    StatusPanel* Panel1;
    Clock* Timer1;
    TForm2* Form2;
    TForm3* Form3;
    QMenu* Spiel1;
    QMenu* Hinweis1;
    QMenu* Moves1;
    QAction* Neu1;
    QAction* Rckgngig1;
    QAction* Mineanz;
    QAction* Ende1;
    QAction* Highscore1;
    QAction* Hilfe1;
    QAction* Version1;
    QAction* Autor1;
    QAction* Pause1;
    QAction* Hoch1;
    QAction* Runter1;

private:
    template <typename Control>
    static void find(QObject* root, Control*& control, const char* name) {
        control = childNamed<Control>(*root, name);
        if (!control) throw std::logic_error(std::string("the window has no ") + name);
    }
};

// The main window shown and active, as a player finds it, and played by
// keys alone.
class KeyboardTest : public MainWindowTest {
public:
    void SetUp() override {
        MainWindowTest::SetUp();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // A key to whatever has the focus, as the keyboard sends it.
    static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no control has the focus";
        QTest::keyClick(focus, key, modifiers);
    }
    static void keys(std::initializer_list<Qt::Key> sequence) {
        for (Qt::Key k : sequence) key(k);
    }
    // From the first control, the layer-up button, to the board.
    void tabToBoard() {
        ASSERT_EQ(QApplication::focusWidget(), Button1);
        keys({Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab});
        ASSERT_EQ(QApplication::focusWidget(), Image1);
    }
};
