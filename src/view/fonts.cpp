// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include <QFont>
#include <QStringList>

void installFontSubstitutes() {
    // Liberation Sans has Arial's metrics; DejaVu Sans is on every Debian desktop.
    const QStringList substitutes{"Liberation Sans", "Arimo", "DejaVu Sans"};
    QFont::insertSubstitutions("MS Sans Serif", substitutes);
    QFont::insertSubstitutions("Arial", substitutes);
}
