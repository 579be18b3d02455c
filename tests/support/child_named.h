// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1String>
#include <QObject>

// The child of `root` named `name`, if it is a Control. Found as an object and
// then cast, since Qt 6.8 and later refuse findChild<Control*> for a class
// without a meta-object of its own, as some of the game's controls are.
template <typename Control>
Control* childNamed(const QObject& root, const char* name) {
    return dynamic_cast<Control*>(root.findChild<QObject*>(QLatin1String(name)));
}
