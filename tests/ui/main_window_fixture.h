// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine_support.h"
#include "recording_reporter.h"
#include "scores/hiscore_window.h"
#include "temp_folder.h"
#include "ui/board_widget.h"
#include "ui/main_window.h"
#include "ui/picture_button.h"
#include "ui/status_panel.h"
#include "view/board.h"
#include "view/geometry.h"
#include "view/scene.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <memory>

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

    void createWindow() { form = std::make_unique<TForm1>(reporter, ScoreStore(inFolder())); }
    // The high-score window's control of that name.
    template <typename Control = QPushButton>
    Control* scoreControl(const char* name) const { return form->Form2->findChild<Control*>(name); }

    const GameState& game() const { return form->game(); }
    QString status() const { return form->Panel1->text(); }
    QImage picture() const { return form->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The next first press places exactly these mines (as many as MineCount).
    void mines(const std::vector<CellPos>& cells) { form->useRandomSource(scriptedDraws(cells)); }

    // A press in the middle of a cell of the shown layer.
    void press(int column, int row, Qt::MouseButton button = Qt::LeftButton) {
        const PixelPos corner = cellTopLeft(game(), column, row);
        QTest::mousePress(form->Image1, button, Qt::NoModifier, QPoint(corner.x + 15, corner.y + 15));
    }

    // What the board must show for the game state as it is.
    QImage expectedPicture() const {
        Canvas canvas(PictureSize, PictureSize);
        canvas.setFont(boardFont());
        if (game().Paused) DrawPaused(canvas, game());
        else DrawBoard(canvas, game());
        return canvas.image();
    }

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
        for (int i = 0; i < 4; ++i) form->Button1Click();
        press(0, 0);
        const QString afterLoss = status();
        form->Rckgngig1->trigger();
        for (int i = 0; i < 4; ++i) form->Button2Click();
        press(0, 4);
        return afterLoss;
    }

    RecordingReporter reporter;
    std::unique_ptr<TForm1> form;
};
