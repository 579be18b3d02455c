// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/menu_shortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

namespace {
// The item and the menus above it up to the menu bar, all enabled.
bool enabledUpToTheMenuBar(QAction* item) {
    for (QAction* level = item; level;) {
        if (!level->isEnabled()) return false;
        QAction* parentMenu = nullptr;
        for (QObject* holder : level->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(holder)) parentMenu = menu->menuAction();
        level = parentMenu;
    }
    return true;
}
}  // namespace

MenuShortcuts::MenuShortcuts(QObject* parent) : QObject(parent) {}

void MenuShortcuts::add(QKeyCombination key, QAction* item) { entries_.push_back({key, item}); }

bool MenuShortcuts::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Alt pressed in an open menu would close it, and the access key that
    // follows with Alt held would be lost; the menu takes Alt+letter as it
    // takes the plain letter.
    if (qobject_cast<QMenu*>(QApplication::activePopupWidget()) && key->key() == Qt::Key_Alt) return true;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;

    const Qt::KeyboardModifiers modifiers =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const QKeyCombination pressed(modifiers, static_cast<Qt::Key>(key->key()));
    for (const Entry& entry : entries_) {
        if (entry.key != pressed) continue;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();  // no Qt shortcut may take it; the key press comes to us
        } else if (enabledUpToTheMenuBar(entry.item)) {
            entry.item->trigger();
        }
        return true;
    }
    return false;
}
