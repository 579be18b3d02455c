// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/scroll_bar.h"

#include <QKeyEvent>
#include <QWheelEvent>

void ScrollBar::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down: triggerAction(SliderSingleStepAdd); break;
    case Qt::Key_Left:
    case Qt::Key_Up: triggerAction(SliderSingleStepSub); break;
    case Qt::Key_Home: triggerAction(SliderToMinimum); break;
    case Qt::Key_End: triggerAction(SliderToMaximum); break;
    default: QScrollBar::keyPressEvent(event); return;
    }
    event->accept();
}

void ScrollBar::wheelEvent(QWheelEvent* event) {
    constexpr int Notch = 120;  // eighths of a degree
    const QPoint turn = event->angleDelta();
    // Turned towards the player (down) or to the right, the delta is negative.
    wheelAngle_ -= turn.y() != 0 ? turn.y() : turn.x();
    for (; wheelAngle_ >= Notch; wheelAngle_ -= Notch) triggerAction(SliderSingleStepAdd);
    for (; wheelAngle_ <= -Notch; wheelAngle_ += Notch) triggerAction(SliderSingleStepSub);
    event->accept();
}
