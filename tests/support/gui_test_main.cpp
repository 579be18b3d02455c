// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every test that needs Qt: it runs without a display on the
// offscreen platform unless the caller chose another, and creates the
// application object (with the font substitutes the program uses) before any
// test. The offscreen desktop has two screens, the first at 100 % and one
// beside it at 150 %, so a window can move to a screen of another ratio.
#include "widgets/fonts.h"

#include <QApplication>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace {
// The offscreen platform reads its screens from a file. Their ratios are
// Qt's own scale factors, as on an X11 desktop scaled to 150 %: a ratio in
// the file reaches the windows on Qt 6.4, but not from Qt 6.6 on, where a
// platform window has a ratio of its own.
constexpr char Screens[] = R"({"screens": [
  {"name": "a-100%", "x": 0, "y": 0, "width": 1920, "height": 1080},
  {"name": "b-150%", "x": 1920, "y": 0, "width": 1920, "height": 1080}
]})";
}  // namespace

int main(int argc, char** argv) {
    QTemporaryFile screens;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && screens.open() && screens.write(Screens) > 0 &&
        screens.flush()) {
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
        qputenv("QT_SCREEN_SCALE_FACTORS", "a-100%=1;b-150%=1.5");
    }
    QApplication app(argc, argv);
    installFontSubstitutes();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
