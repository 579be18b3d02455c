// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeyCombination>
#include <QObject>
#include <vector>

class QAction;

// The menu shortcuts of the main window, for every window of the program.
// Qt's own shortcuts will not do: a disabled action lets its key through to
// the focused control, a hidden one never fires, and they are bound to one
// window. Installed on the application, this takes a key before any control
// sees it: the first item with that key (and that state of Shift, Ctrl and
// Alt) owns it, and its command runs only if the item and every menu above
// it are enabled; otherwise the key is swallowed. It steps aside while a
// modal box or an open menu has the keyboard, but keeps Alt from closing an
// open menu, so that Alt with an access key chooses the menu's item.
class MenuShortcuts : public QObject {
public:
    explicit MenuShortcuts(QObject* parent = nullptr);

    // In the order of the menu, depth first.
    void add(QKeyCombination key, QAction* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QKeyCombination key;
        QAction* item;
    };
    std::vector<Entry> entries_;
};
