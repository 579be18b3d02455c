// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeyEvent>

// A text box in a window without the main window's menu bar: a key with Alt
// is one of that menu's access keys, so here it does nothing rather than
// type its letter. (AltGr, which types characters such as '@', is no Alt.)
template <typename Box>
class WithoutAccessKeys : public Box {
public:
    using Box::Box;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->modifiers() & Qt::AltModifier) event->ignore();
        else Box::keyPressEvent(event);
    }
};
