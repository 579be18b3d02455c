// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

void installFontSubstitutes() {
    // Liberation Sans has Arial's metrics; DejaVu Sans is on every Debian desktop.
    const QStringList substitutes{"Liberation Sans", "Arimo", "DejaVu Sans"};
    QFont::insertSubstitutions("MS Sans Serif", substitutes);
    QFont::insertSubstitutions("Arial", substitutes);
}

namespace {
// The list of installed families, read once, not hasFamily: that asks
// fontconfig to resolve the name as an alias, which costs more than loading
// the font.
QString installedFamilyFor(const QString& face) {
    static const QStringList installed = QFontDatabase::families();
    // Qt keeps substitutes in lower case; the installed spelling is the one to ask for.
    const auto installedSpelling = [](const QString& family) -> QString {
        const auto found = std::find_if(installed.begin(), installed.end(), [&](const QString& name) {
            return name.compare(family, Qt::CaseInsensitive) == 0;
        });
        return found == installed.end() ? QString() : *found;
    };
    if (const QString name = installedSpelling(face); !name.isEmpty()) return name;
    for (const QString& substitute : QFont::substitutes(face))
        if (const QString name = installedSpelling(substitute); !name.isEmpty()) return name;
    return face;  // Qt finds a stand-in of its own
}
}  // namespace

QFont designFont(const QString& face, int pixelSize, bool bold) {
    QFont font(installedFamilyFor(face));
    font.setStyleHint(QFont::SansSerif, QFont::NoFontMerging);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
