// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/board_widget.h"

#include "view/board.h"
#include "view/geometry.h"
#include "view/scene.h"
#include "widgets/fonts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QtMath>

namespace {
Canvas boardCanvas(qreal ratio) {
    Canvas canvas(PictureSize, PictureSize, ratio);
    canvas.setFont(boardFont());
    return canvas;
}
// What the board shows, in words, for a screen reader.
QString describe(const GameState& game) {
    if (game.Paused) return QStringLiteral("Pause: das Spielfeld ist verdeckt");
    const auto count = [](int number, const char* one, const char* many) {
        return QStringLiteral("%1 %2").arg(number).arg(QString::fromUtf8(number == 1 ? one : many));
    };
    return QStringLiteral("Ebene %1 von %2 eines Würfels aus %2 × %2 × %2 Feldern; %3 und %4 übrig")
        .arg(game.Layer + 1)
        .arg(edgeOf(game))
        .arg(count(game.MinesLeft, "Mine", "Minen"), count(game.CellsLeft, "Feld", "Felder"));
}
}  // namespace

BoardWidget::BoardWidget(QWidget* parent) : QWidget(parent), canvas_(boardCanvas(devicePixelRatioF())) {
    const QSizeF size = canvas_.image().deviceIndependentSize();
    setFixedSize(qCeil(size.width()), qCeil(size.height()));
    setAttribute(Qt::WA_OpaquePaintEvent);  // every paint covers every pixel
}

void BoardWidget::showGame(const GameState& game) {
    game_ = game;
    draw();
    update();
    // Said once for each change, not at every refresh.
    if (const QString description = describe(game); description != accessibleDescription())
        setAccessibleDescription(description);
}

void BoardWidget::draw() {
    if (game_.Paused) DrawPaused(canvas_, game_);
    else DrawBoard(canvas_, game_);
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

#include "moc_board_widget.cpp"
