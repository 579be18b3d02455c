// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QPushButton>

#include <functional>

// A push button showing a picture directly followed by its text, with no
// gap between them (the text's own leading blank is the only space), the two
// centred on the button as one. Qt's buttons put a gap of their own between
// icon and text.
class PictureButton : public QPushButton {
public:
    // The picture is drawn by `draw` at the screen's device pixel ratio.
    using PictureAtRatio = std::function<QPixmap(qreal ratio)>;
    PictureButton(PictureAtRatio draw, const QString& text, QWidget* parent);

    // Where the picture and the text stand, in the button's coordinates.
    QRect pictureRect() const;
    QRect textRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint pressedShift() const;
    // The picture for the widget's present device pixel ratio.
    const QPixmap& picture() const;
    PictureAtRatio draw_;
    mutable QPixmap picture_;
};
