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

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void draw();

    Canvas canvas_;
    GameState game_;  // the game shown, drawn anew at another ratio
};
