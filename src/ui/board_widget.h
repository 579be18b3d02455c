// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

// Shows the board picture unscaled at its own size and reports mouse presses
// to its owner; it decides nothing itself. It keeps its own copy of the
// picture (a shared one until the owner draws the next). The picture is
// drawn at the screen's device pixel ratio; when the widget finds itself on
// a screen of another ratio, it asks for the picture anew.
class BoardWidget : public QWidget {
    Q_OBJECT
public:
    explicit BoardWidget(const QImage& picture, QWidget* parent = nullptr);

    // Shows a new picture of the same size.
    void setPicture(const QImage& picture);

signals:
    void pressed(Qt::MouseButton button, QPoint position);
    void devicePixelRatioChanged(qreal ratio);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage picture_;
};
