// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/status_panel.h"

#include <QEvent>
#include <QPainter>

namespace {
// One ring of a bevel: `topLeft` along the top and left edge, `bottomRight`
// along the bottom and right one.
void drawRing(QPainter& painter, const QRect& ring, const QColor& topLeft, const QColor& bottomRight) {
    painter.setPen(topLeft);
    painter.drawLine(ring.topLeft(), ring.topRight() - QPoint(1, 0));
    painter.drawLine(ring.topLeft(), ring.bottomLeft() - QPoint(0, 1));
    painter.setPen(bottomRight);
    painter.drawLine(ring.bottomLeft(), ring.bottomRight());
    painter.drawLine(ring.topRight(), ring.bottomRight());
}
}  // namespace

StatusPanel::StatusPanel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Where a one-pixel frame would put the text: one pixel in.
    setContentsMargins(1, 1, 1, 1);
    indentLikeAFramedLabel();
}

void StatusPanel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) indentLikeAFramedLabel();
}

void StatusPanel::indentLikeAFramedLabel() {
    // A framed label indents its text by half an "x"; this one draws its own
    // frame, so it must say so.
    setIndent(fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2);
}

void StatusPanel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    QPainter painter(this);
    const QPalette& colours = palette();
    drawRing(painter, rect(), colours.color(QPalette::Light), colours.color(QPalette::Dark));
    drawRing(painter, rect().adjusted(1, 1, -1, -1), colours.color(QPalette::Dark), colours.color(QPalette::Light));
}
