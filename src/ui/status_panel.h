// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// The status line: plain text on a panel with a raised outer and a lowered
// inner bevel, one pixel each, in the window's palette. The text keeps the
// place it has in a label with a one-pixel frame.
class StatusPanel : public QLabel {
public:
    explicit StatusPanel(QWidget* parent);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void indentLikeAFramedLabel();
};
