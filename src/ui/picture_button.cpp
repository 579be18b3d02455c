// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picture_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

// Painting lets the style draw an empty button face, then lays the picture and the text over it.
// Both places follow from the picture's size and the text's width, and both move by the style's
// shift while the button is down.
PictureButton::PictureButton(PictureAtRatio draw, const QString& text, QWidget* parent)
    : QPushButton(text, parent), draw_(std::move(draw)) {}

// Drawn on first use and again once the ratio differs from the cached picture's.
const QPixmap& PictureButton::picture() const {
    if (picture_.isNull() || picture_.devicePixelRatio() != devicePixelRatioF()) picture_ = draw_(devicePixelRatioF());
    return picture_;
}

QPoint PictureButton::pressedShift() const {
    if (!isDown()) return {};
    QStyleOptionButton option;
    initStyleOption(&option);
    return {style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
            style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this)};
}

QRect PictureButton::pictureRect() const {
    const QSize size = picture().deviceIndependentSize().toSize();
    const int unitWidth = size.width() + fontMetrics().horizontalAdvance(text());
    return QRect(QPoint((width() - unitWidth) / 2, (height() - size.height()) / 2) + pressedShift(), size);
}

QRect PictureButton::textRect() const {
    const QRect picture = pictureRect();
    // The sideways shift is already in the picture's place, so only the downward one is added.
    // right() is the last pixel inside: a picture 20 wide at 25 ends at 44, and the text starts at
    // 45.
    return {picture.right() + 1, pressedShift().y(), fontMetrics().horizontalAdvance(text()), height()};
}

void PictureButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);  // the face and the focus frame
    painter.drawPixmap(pictureRect().topLeft(), picture());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(textRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
}
