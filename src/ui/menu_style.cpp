// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/menu_style.h"

#include <QStyleOptionMenuItem>

// Hands drawing on to the base style, but an unchecked checkable menu item goes there as a copy
// marked not checkable.
void CheckMarkOnlyStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuItem && item && item->checkType != QStyleOptionMenuItem::NotCheckable && !item->checked) {
        // The caller's option is const, so the change is made in a copy.
        QStyleOptionMenuItem unchecked = *item;
        unchecked.checkType = QStyleOptionMenuItem::NotCheckable;
        return QProxyStyle::drawControl(element, &unchecked, painter, widget);
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}
