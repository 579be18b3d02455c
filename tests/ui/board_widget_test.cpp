// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/cell.h"
#include "ui/board_widget.h"
#include "view/board.h"
#include "view/colours.h"
#include "view/geometry.h"
#include "widgets/fonts.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// A new game of edge 5: every cell hidden, the shown layer 0.
GameState newGame() {
    GameState game;
    ResetGame(game);
    return game;
}

// How many pixels of a colour the square of a cell holds (at the image's
// own ratio).
int pixelsOf(const QImage& picture, QRgb colour, const GameState& game, int column, int row) {
    const PixelPos corner = cellTopLeft(game, column, row);
    const qreal ratio = picture.devicePixelRatio();
    int count = 0;
    for (int y = qRound((corner.y + 1) * ratio); y < qRound((corner.y + CellPitch) * ratio); ++y)
        for (int x = qRound((corner.x + 1) * ratio); x < qRound((corner.x + CellPitch) * ratio); ++x)
            count += picture.pixel(x, y) == colour;
    return count;
}

QImage shown(QWidget& widget) {
    QImage picture = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    return picture;
}
}  // namespace

TEST(BoardWidget, ShowsTheGameItIsGivenUnscaledAndReportsEveryPress) {
    BoardWidget widget;
    GameState game = newGame();
    widget.showGame(game);
    EXPECT_EQ(widget.size(), QSize(353, 353));
    const int cellArea = (CellPitch - 1) * (CellPitch - 1);
    EXPECT_EQ(pixelsOf(shown(widget), White, game, 2, 3), cellArea) << "a hidden cell, blank";

    fieldAt(game, {2, 3, 0}) = cellValue(0, CellState::Marked);
    widget.showGame(game);
    EXPECT_GT(pixelsOf(shown(widget), LabelRed, game, 2, 3), 0) << "its mark";
    game.Paused = true;
    widget.showGame(game);
    EXPECT_EQ(pixelsOf(shown(widget), Purple, game, 2, 3), cellArea) << "covered while paused";

    QSignalSpy presses(&widget, &BoardWidget::pressed);
    QTest::mousePress(&widget, Qt::RightButton, Qt::NoModifier, QPoint(40, 50));
    QTest::mouseDClick(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(7, 9));
    ASSERT_EQ(presses.size(), 2);
    EXPECT_EQ(presses[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(presses[0][1].toPoint(), QPoint(40, 50));
    EXPECT_EQ(presses[1][0].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(presses[1][1].toPoint(), QPoint(7, 9));
}

TEST(BoardWidget, OnAScreenOfAnotherRatioDrawsTheGameAnewAtThatRatio) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    // In a window, as in the game: Qt 6.8 keeps a top-level window's size in
    // device pixels on a screen of another scale factor.
    QWidget window;
    BoardWidget widget(&window);
    GameState game = newGame();
    fieldAt(game, {2, 3, 0}) = cellValue(0, CellState::Marked);
    widget.showGame(game);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(shown(widget).devicePixelRatio(), 1);

    window.move(screens[1]->geometry().topLeft());  // moved to the screen at 150 %
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget.devicePixelRatioF() == 1.5; }));
    EXPECT_EQ(widget.size(), QSize(353, 353)) << "the widget keeps its logical size";
    // What the canvas draws at that ratio, lines of one width (the view's
    // tests hold that), not the 1x picture stretched.
    Canvas atRatio(PictureSize, PictureSize, 1.5);
    atRatio.setFont(boardFont());
    DrawBoard(atRatio, game);
    QImage expected = atRatio.image().copy(0, 0, 530, 530);  // the widget's 353 logical pixels
    QImage picture = shown(widget);
    expected.setDevicePixelRatio(1), picture.setDevicePixelRatio(1);
    EXPECT_EQ(picture, expected);
}
