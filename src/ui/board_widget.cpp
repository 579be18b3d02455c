// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/board_widget.h"

#include "access/spoken_board.h"
#include "view/board.h"
#include "view/geometry.h"
#include "view/scene.h"
#include "widgets/fonts.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QtMath>

#include <algorithm>

namespace {
Canvas boardCanvas(qreal ratio) {
    Canvas canvas(PictureSize, PictureSize, ratio);
    canvas.setFont(boardFont());
    return canvas;
}

// The focus comes back with its window, or after a menu: it did not move.
bool focusStaysWithWindow(const QFocusEvent& event) {
    return event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason;
}
}  // namespace

BoardWidget::BoardWidget(QWidget* parent) : QWidget(parent), canvas_(boardCanvas(devicePixelRatioF())) {
    const QSizeF size = canvas_.image().deviceIndependentSize();
    setFixedSize(qCeil(size.width()), qCeil(size.height()));
    setAttribute(Qt::WA_OpaquePaintEvent);  // every paint covers every pixel
    // The keys' focus only: a click that showed the cursor would change
    // what a mouse player sees.
    setFocusPolicy(Qt::TabFocus);
}

void BoardWidget::showGame(const GameState& game) {
    game_ = game;
    // A smaller cube keeps the cursor on its board.
    cursorColumn_ = std::min(cursorColumn_, game_.FieldMax);
    cursorRow_ = std::min(cursorRow_, game_.FieldMax);
    redraw();
    // Said once for each change, not at every refresh.
    if (const QString description = describeBoard(game); description != accessibleDescription())
        setAccessibleDescription(description);
    tellCursorCell();
}

void BoardWidget::redraw() {
    draw();
    update();
}

void BoardWidget::draw() {
    if (game_.Paused) return DrawPaused(canvas_, game_);
    DrawBoard(canvas_, game_);
    if (showsCursor()) drawCursor(canvas_, game_, cursorColumn_, cursorRow_);
}

void BoardWidget::paintEvent(QPaintEvent*) {
    // A picture of another ratio would be stretched.
    if (devicePixelRatioF() != canvas_.scale()) {
        canvas_ = boardCanvas(devicePixelRatioF());
        draw();
    }
    QPainter painter(this);
    // The picture ends with its frame, in whole device pixels; a widget of
    // whole logical pixels can reach a device pixel further, which only the
    // window's colour can fill.
    const QImage& picture = canvas_.image();
    const QSizeF size = picture.deviceIndependentSize();
    const QBrush window = palette().window();
    if (size.width() < width()) painter.fillRect(QRectF(size.width(), 0, width() - size.width(), height()), window);
    if (size.height() < height()) painter.fillRect(QRectF(0, size.height(), width(), height() - size.height()), window);
    painter.drawImage(0, 0, picture);
}

void BoardWidget::mousePressEvent(QMouseEvent* event) {
    // The second press of a double click comes here too, through
    // QWidget::mouseDoubleClickEvent: it counts as a press of its own.
    emit pressed(event->button(), event->position().toPoint());
}

void BoardWidget::wheelEvent(QWheelEvent* event) {
    // A notch of a standard wheel is 15 degrees, 120 eighths.
    constexpr int EighthsPerNotch = 120;
    wheelEighths_ += event->angleDelta().y();
    const int notches = wheelEighths_ / EighthsPerNotch;
    wheelEighths_ -= notches * EighthsPerNotch;
    if (notches != 0) emit wheelTurned(notches);
    event->accept();
}

void BoardWidget::keyPressEvent(QKeyEvent* event) {
    // The keypad's modifier comes with its keys; any other makes another key.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return QWidget::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Left: moveCursor(-1, 0); break;
    case Qt::Key_Right: moveCursor(+1, 0); break;
    case Qt::Key_Up: moveCursor(0, -1); break;
    case Qt::Key_Down: moveCursor(0, +1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: playCell(cursor(), PressKind::Open); break;
    case MarkKey: playCell(cursor(), PressKind::Mark); break;
    default: QWidget::keyPressEvent(event); break;
    }
}

void BoardWidget::playCell(CellPos cell, PressKind kind) { emit cellPlayed(cell, kind); }

void BoardWidget::moveCursor(int columns, int rows) {
    // The cursor stops at the board's edge: a player counting key presses
    // knows where it is.
    const int column = std::clamp(cursorColumn_ + columns, 0, game_.FieldMax);
    const int row = std::clamp(cursorRow_ + rows, 0, game_.FieldMax);
    if (column == cursorColumn_ && row == cursorRow_) return;
    cursorColumn_ = column;
    cursorRow_ = row;
    redraw();
    tellCursorCell();
}

void BoardWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (!focusStaysWithWindow(*event)) focusMovedHere_ = true;
    redraw();
    // Qt 6.4 tells that the board has the focus after this event: the
    // cursor's cell takes it over afterwards.
    QMetaObject::invokeMethod(this, &BoardWidget::tellCursorCell, Qt::QueuedConnection);
}

void BoardWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (!focusStaysWithWindow(*event)) focusMovedHere_ = false;
    redraw();
    toldCell_ = {-1, -1, -1};
}

void BoardWidget::tellCursorCell() {
    if (!showsCursor()) return;
    const CellPos cell = cursor();
    const QString name = cellName(game_, cell);
    if (cell == toldCell_ && name == toldName_) return;
    // Another cell, or the same one on another layer, takes the focus; a
    // cell that stays and shows something else changes its name.
    QAccessibleEvent event(this, cell == toldCell_ ? QAccessible::NameChanged : QAccessible::Focus);
    event.setChild(childIndexOf(cell));
    QAccessible::updateAccessibility(&event);
    toldCell_ = cell;
    toldName_ = name;
}

#include "moc_board_widget.cpp"
