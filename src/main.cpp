// SPDX-License-Identifier: GPL-3.0-or-later
// Quaderfeld: mines hidden in a cube, found one layer at a time.
#include "error_reporter.h"
#include "fonts.h"
#include "main_window.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quaderfeld");
    // The game speaks German; so should Qt's own boxes and context menus.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::German, QLocale::Germany), "qtbase", "_",
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    installFontSubstitutes();

    MessageBoxReporter reporter;
    TForm1 Form1(reporter);  // creates the help and high-score windows after itself
    Form1.show();
    return QApplication::exec();
}
