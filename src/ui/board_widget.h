// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The widget that shows the board.

#include "engine/game_state.h"
#include "view/canvas.h"

#include <QPoint>
#include <QWidget>

// Owns the board picture and shows it unscaled at its own size; reports
// mouse presses to its owner and decides nothing itself. The picture is
// drawn at the screen's device pixel ratio: on a screen of another ratio
// the widget draws the game it last showed anew.
class BoardWidget : public QWidget {
    Q_OBJECT
public:
    explicit BoardWidget(QWidget* parent = nullptr);

    // Draws the game, the covered board while it is paused, and shows it.
    void showGame(const GameState& game);

signals:
    void pressed(Qt::MouseButton button, QPoint position);
    // Whole notches of the wheel over the board: positive away from the
    // player. A fine wheel or a touchpad adds up to whole notches.
    void wheelTurned(int notches);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void draw();

    Canvas canvas_;
    GameState game_;  // the game shown, drawn anew at another ratio
    int wheelEighths_ = 0;  // of a degree, turned since the last whole notch
};
