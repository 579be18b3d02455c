// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollBar>

// A scroll bar whose keys and wheel move its position the way its arrow
// buttons do, whatever its orientation: Right and Down add a step, Left and
// Up take one away, Home and End go to the ends, and each notch of the wheel
// turned down or right adds a step. Qt's own bars swap Left and Right.
class ScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int wheelAngle_ = 0;  // what a smooth wheel has turned short of a notch
};
