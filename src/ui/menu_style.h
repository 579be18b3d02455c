// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

// A menu style that draws nothing beside a checkable item while it is not
// checked: the item shows a check mark when checked and nothing otherwise,
// where Qt's styles draw an empty check box.
class CheckMarkOnlyStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};
