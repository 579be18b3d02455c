// SPDX-License-Identifier: GPL-3.0-or-later
// Keys pressed through the X server's test extension, in a file of its own:
// Xlib's macros (None, Bool, KeyPress …) would clash with the names of the
// files built with it.
#include "x_session.h"

#include <map>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace e2e {

bool pressKeys(const QString& combination) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    // The modifiers' left keys first, the key last; let go the other way round.
    std::vector<KeyCode> codes;
    for (const QString& part : combination.split('+')) {
        static const std::map<QString, const char*> modifiers = {
            {"alt", "Alt_L"}, {"ctrl", "Control_L"}, {"shift", "Shift_L"}, {"super", "Super_L"}};
        const auto modifier = modifiers.find(part);
        const KeySym symbol = XStringToKeysym(modifier != modifiers.end() ? modifier->second : part.toLatin1().constData());
        const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
        if (code == 0) {
            XCloseDisplay(display);
            return false;
        }
        codes.push_back(code);
    }
    // A few milliseconds apart, as a hand and xdotool press them: a nested
    // compositor may take a key and its modifier that come at once apart.
    constexpr unsigned long Apart = 12;
    for (const KeyCode code : codes) XTestFakeKeyEvent(display, code, True, Apart);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code) XTestFakeKeyEvent(display, *code, False, Apart);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

}  // namespace e2e
