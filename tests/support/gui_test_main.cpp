// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every test that needs Qt: it runs without a display on the
// offscreen platform unless the caller chose another, and creates the
// application object (with the font substitutes the program uses) before any
// test. The offscreen desktop has two screens, the first at 100 % and one
// beside it at 150 %, so a window can move to a screen of another ratio.
#include "widgets/fonts.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" QUADERFELD_OFFSCREEN_SCREENS);
    QApplication app(argc, argv);
    installFontSubstitutes();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
