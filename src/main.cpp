// SPDX-License-Identifier: GPL-3.0-or-later
// Quaderfeld: mines hidden in a cube, found one layer at a time.
#include "artwork/artwork.h"
#include "desktop/termination_signals.h"
#include "ui/accessibility_factory.h"
#include "ui/build_settings.h"
#include "ui/main_window.h"
#include "widgets/error_reporter.h"
#include "widgets/fonts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <csignal>

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // A file size limit must make a save fail with EFBIG, which the error
    // box shows, rather than end the game with a won time unstored.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quaderfeld");
    // Docks and task bars tie the windows to the menu entry by this name
    // (the Wayland app id), and show this icon for every window.
    QApplication::setDesktopFileName(QUADERFELD_APP_ID);
    QApplication::setWindowIcon(programIcons());
    // The game speaks German; so should Qt's own boxes and context menus.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::German, QLocale::Germany), "qtbase", "_",
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    installFontSubstitutes();
    // The toolkit's default face is the design's window font, as on the
    // desktop the game was designed for: menus and boxes use it too, and no
    // second face is loaded only for a line edit's first, empty layout.
    QApplication::setFont(designFont("MS Sans Serif", 11));

    installAccessibleInterfaces();
    MessageBoxReporter reporter;
    TForm1 Form1(reporter);  // creates the help and high-score windows after itself
    // Ended by a signal, the game ends as Alt+X ends it: a waiting name is stored.
    TerminationSignals endRequests;
    QObject::connect(&endRequests, &TerminationSignals::received, &Form1, &TForm1::endFromOutside);
    Form1.show();
    return QApplication::exec();
}
