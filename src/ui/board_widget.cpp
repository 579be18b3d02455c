// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/board_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

BoardWidget::BoardWidget(std::shared_ptr<const QImage> picture, QWidget* parent)
    : QWidget(parent), picture_(std::move(picture)) {
    const QSizeF size = picture_->deviceIndependentSize();
    setFixedSize(qCeil(size.width()), qCeil(size.height()));
    setAttribute(Qt::WA_OpaquePaintEvent);  // every paint covers every pixel
}

void BoardWidget::setPicture(std::shared_ptr<const QImage> picture) {
    picture_ = std::move(picture);
    update();
}

void BoardWidget::paintEvent(QPaintEvent*) {
    // A picture of another ratio would be stretched: ask for one of ours,
    // whose setPicture paints again.
    if (devicePixelRatioF() != picture_->devicePixelRatio()) emit devicePixelRatioChanged(devicePixelRatioF());
    QPainter painter(this);
    // The picture ends with its frame, in whole device pixels; a widget of
    // whole logical pixels can reach a device pixel further, which only the
    // window's colour can fill.
    const QSizeF size = picture_->deviceIndependentSize();
    const QBrush window = palette().window();
    if (size.width() < width()) painter.fillRect(QRectF(size.width(), 0, width() - size.width(), height()), window);
    if (size.height() < height()) painter.fillRect(QRectF(0, size.height(), width(), height() - size.height()), window);
    painter.drawImage(0, 0, *picture_);
}

void BoardWidget::mousePressEvent(QMouseEvent* event) {
    // The second press of a double click comes here too, through
    // QWidget::mouseDoubleClickEvent: it counts as a press of its own.
    emit pressed(event->button(), event->position().toPoint());
}
