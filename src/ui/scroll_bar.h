// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollBar>

#include <functional>

// A scroll bar whose keys and wheel move its position the way its arrow
// buttons do, whatever its orientation: Right and Down add a step, Left and
// Up take one away, Home and End go to the ends, and each notch of the wheel
// turned down or right adds a step. Qt's own bars swap Left and Right.
//
// What a position means to the player (an edge length, a number of mines)
// is what the bar tells a screen reader as its value.
class ScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

    void showValuesAs(std::function<int(int position)> meaning) { meaning_ = std::move(meaning); }
    int shownValue(int position) const { return meaning_ ? meaning_(position) : position; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int wheelAngle_ = 0;  // what a smooth wheel has turned short of a notch
    std::function<int(int)> meaning_;
};
