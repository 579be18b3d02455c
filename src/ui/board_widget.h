// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The widget that shows the board.

#include "access/playable_board.h"
#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "view/canvas.h"

#include <QPoint>
#include <QWidget>

// Owns the board picture and shows it unscaled at its own size; reports
// mouse presses and the keys that play a cell to its owner and decides
// nothing itself. The picture is drawn at the screen's device pixel ratio:
// on a screen of another ratio the widget draws the game it last showed anew.
//
// Reached by Tab, it shows a keyboard cursor on a cell of the shown layer:
// the arrow keys move it as the cells lie on the screen, Return and Space
// open its cell and the mark key marks it, as the mouse buttons would. A
// click gives it no focus, so a mouse player never sees the cursor. To a
// screen reader the cells of the shown layer are the widget's children,
// the cursor's cell the one with the focus.
class BoardWidget : public QWidget, public PlayableBoard {
    Q_OBJECT
public:
    explicit BoardWidget(QWidget* parent = nullptr);

    // Draws the game, the covered board while it is paused, and shows it.
    void showGame(const GameState& game);

    const GameState& game() const override { return game_; }
    CellPos cursor() const override { return {cursorColumn_, cursorRow_, game_.Layer}; }
    // The focus was moved here, by a key or a screen reader, and is here
    // now. A board that has the focus only as its window's first control
    // shows no cursor.
    bool showsCursor() const override { return hasFocus() && focusMovedHere_; }
    // Plays a cell as its keys do; a screen reader's action on a cell too.
    void playCell(CellPos cell, PressKind kind) override;

signals:
    void pressed(Qt::MouseButton button, QPoint position);
    // A cell played by its keys or by a screen reader's action.
    void cellPlayed(CellPos cell, PressKind kind);
    // Whole notches of the wheel over the board: positive away from the
    // player. A fine wheel or a touchpad adds up to whole notches.
    void wheelTurned(int notches);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void draw();
    // Draws the picture anew and has it shown, whole.
    void redraw();
    void moveCursor(int columns, int rows);
    // Tells a screen reader where the focus is now, or that the cell it is
    // on shows something else, once.
    void tellCursorCell();

    Canvas canvas_;
    GameState game_;  // the game shown, drawn anew at another ratio
    int wheelEighths_ = 0;  // of a degree, turned since the last whole notch
    int cursorColumn_ = 0;
    int cursorRow_ = 0;
    bool focusMovedHere_ = false;
    // What a screen reader was last told of the cursor's cell.
    CellPos toldCell_{-1, -1, -1};
    QString toldName_;
};
