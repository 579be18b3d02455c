// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

// Shows the board picture unscaled at its own size and reports mouse presses
// to its owner; it decides nothing itself.
class BoardWidget : public QWidget {
    Q_OBJECT
public:
    BoardWidget(const QImage& picture, QWidget* parent = nullptr);

signals:
    void pressed(Qt::MouseButton button, QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const QImage& picture_;
};
