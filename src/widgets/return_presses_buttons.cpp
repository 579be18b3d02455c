// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/return_presses_buttons.h"

#include <QAbstractButton>
#include <QDialog>
#include <QKeyEvent>

// Turns a plain Return or Enter on a focused, enabled button outside dialogs into a click and
// swallows the key; returning false lets other events through.
bool ReturnPressesButtons::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // The keypad's Enter arrives with KeypadModifier set, so that bit must not count.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !button->hasFocus() || !button->isEnabled() || qobject_cast<QDialog*>(button->window()))
        return false;
    button->animateClick();
    return true;
}
