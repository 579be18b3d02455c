// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program icon as PNG files for the desktop's icon theme:
// make_icons <folder> <size>... writes <folder>/<size>.png for each size.
#include "artwork/artwork.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_icons <folder> <size>...\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const std::string path = std::string(argv[1]) + "/" + argv[i] + ".png";
        if (size <= 0 || !programIcon(size).save(QString::fromStdString(path))) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
