// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <memory>

// Shows the board picture unscaled at its own size and reports mouse presses
// to its owner; it decides nothing itself. It shares the picture with its
// owner, who draws into it, and keeps it alive while it shows it. The picture is
// drawn at the screen's device pixel ratio; when the widget finds itself on
// a screen of another ratio, it asks for the picture anew.
class BoardWidget : public QWidget {
    Q_OBJECT
public:
    explicit BoardWidget(std::shared_ptr<const QImage> picture, QWidget* parent = nullptr);

    // Shows the picture (again, after the owner has drawn into it).
    void setPicture(std::shared_ptr<const QImage> picture);

signals:
    void pressed(Qt::MouseButton button, QPoint position);
    void devicePixelRatioChanged(qreal ratio);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<const QImage> picture_;
};
