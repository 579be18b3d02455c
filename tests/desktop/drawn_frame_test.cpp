// SPDX-License-Identifier: GPL-3.0-or-later
// The frame the game draws itself where a compositor draws none: its
// buttons stay out of the Tab order and say what they do, its title bar
// tells an active window from another, a button comes back unlit, and the
// border is one device pixel on every side.
#include "desktop/drawn_frame.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {
struct FramedWindow {
    FramedWindow() {
        window.resize(220, 120);
        inside = new QPushButton("OK", &window);
        inside->setGeometry(10, 10, 60, 24);
        drawFrameOurselves(window, FrameButtons::MinimiseAndClose);
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
            if (button != inside) frameButtons.push_back(button);
    }
    bool showActive() {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    QImage titleBar() const {
        return window.findChild<QWidget*>("TitleBar")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    QWidget window;
    QPushButton* inside;
    std::vector<QAbstractButton*> frameButtons;
};
}  // namespace

TEST(DrawnFrame, ItsButtonsTakeNoFocusAndSayWhatTheyDo) {
    FramedWindow framed;
    ASSERT_TRUE(framed.showActive());
    ASSERT_EQ(framed.frameButtons.size(), 2u);
    QStringList names;
    for (QAbstractButton* button : framed.frameButtons) {
        names << QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name);
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(names, (QStringList{"Minimieren", "Schließen"}));
    framed.inside->setFocus();
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), framed.inside) << "Tab stays with the window's own controls";
    }
}

TEST(DrawnFrame, TheTitleBarTellsAnInactiveWindowFromTheActiveOne) {
    FramedWindow framed;
    ASSERT_TRUE(framed.showActive());
    const QImage active = framed.titleBar();
    FramedWindow other;
    ASSERT_TRUE(other.showActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !framed.window.isActiveWindow(); }));
    const QImage inactive = framed.titleBar();
    EXPECT_NE(inactive.pixel(3, 3), active.pixel(3, 3)) << "the bar's colour";
    EXPECT_NE(inactive, active);
    ASSERT_TRUE(framed.showActive());
    EXPECT_EQ(framed.titleBar(), active);
}

TEST(DrawnFrame, AButtonHiddenUnderThePointerComesBackUnlit) {
    FramedWindow framed;
    ASSERT_TRUE(framed.showActive());
    QAbstractButton* minimise = framed.frameButtons.front();
    // Lit, its square is in the palette's mid colour, clear of the glyph.
    const auto lit = [&] { return minimise->grab().toImage().pixel(4, 4) == minimise->palette().color(QPalette::Mid).rgb(); };
    ASSERT_FALSE(lit());
    // From wherever the pointer was, with no button held: the board's tests
    // press without releasing, and a held button drags, entering nothing.
    const QPoint away(5, framed.window.height() - 5);
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        QTest::mouseRelease(&framed.window, button, Qt::NoModifier, away);
    QTest::mouseMove(&framed.window, away);
    QTest::mouseMove(minimise, minimise->rect().center());
    ASSERT_TRUE(QTest::qWaitFor(lit)) << "lit under the pointer";
    framed.window.hide();  // as its own button hides a window with an owner
    // A compositor tells a hidden window no leave: it must come back unlit
    // whatever the pointer did meanwhile.
    EXPECT_FALSE(lit()) << "as it will be shown again";
    QWidget elsewhere;  // where the pointer goes on to, such as the game's menu
    elsewhere.setGeometry(framed.window.geometry().translated(0, framed.window.height() + 50));
    elsewhere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
    QTest::mouseMove(&elsewhere, elsewhere.rect().center());
    framed.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&framed.window));
    EXPECT_FALSE(lit());
}

TEST(DrawnFrame, TheBorderIsOneDevicePixelOnEverySide) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    FramedWindow framed;
    framed.window.move(screens[1]->geometry().topLeft() + QPoint(100, 100));  // the screen at 150 %
    ASSERT_TRUE(framed.showActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return framed.window.devicePixelRatioF() == 1.5; }));
    const QImage picture = framed.window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb border = framed.window.palette().color(QPalette::Dark).rgb();
    const int right = picture.width() - 1, bottom = picture.height() - 1;
    const int across = picture.height() * 2 / 3, along = picture.width() / 2;  // below the title bar
    struct Side {
        const char* name;
        QPoint outermost, inward;
    };
    const Side sides[] = {{"left", {0, across}, {1, across}},
                          {"right", {right, across}, {right - 1, across}},
                          {"bottom", {along, bottom}, {along, bottom - 1}},
                          {"top", {along, 0}, {along, 1}}};
    for (const Side& side : sides) {
        EXPECT_EQ(picture.pixel(side.outermost), border) << side.name;
        EXPECT_NE(picture.pixel(side.inward), border) << side.name << ": one device pixel, not two";
    }
}
