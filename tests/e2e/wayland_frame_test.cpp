// SPDX-License-Identifier: GPL-3.0-or-later
// On Wayland Qt draws each window's frame itself, with every button; the
// game outlives whatever those buttons ask of the compositor.
#include "nested_weston.h"
#include "won_game.h"

#include <QThread>

#include <gtest/gtest.h>

using namespace e2e;
using namespace std::chrono_literals;

namespace {
// The frame widths: each window's fixed size and Qt's borders of 3 pixels.
constexpr int MainFrameWidth = 442 + 6, ScoresFrameWidth = 227 + 6;

void press(QPoint where) {
    xdotool({"mousemove", QString::number(where.x()), QString::number(where.y()), "click", "1"});
    // The compositor's answer, and the game's to it.
    QThread::msleep(300);
}
}  // namespace

using OnWayland = WonGameTest;

TEST_F(OnWayland, TheFramesButtonsNeitherEndTheGameNorLoseAWaitingName) {
    NestedWeston weston;
    ASSERT_TRUE(weston.started());
    start(weston.clientEnvironment());
    // The board sits 8 pixels into the window, which has a border of 3.
    const QPoint board = game->boardOrigin(screenshot());
    const QPoint boardInFrame = board - waylandFrameCorner(screenshot(), board - QPoint(10, 0));
    const QImage icon = frameIcon(screenshot(), board - boardInFrame);
    // Windows may be placed anew: each is found again where it shows.
    const auto mainCorner = [&] { return game->boardOrigin(screenshot()) - boardInFrame; };
    const auto scoresCorners = [&] {
        std::vector<QPoint> corners = waylandFrameCorners(screenshot(), icon);
        std::erase(corners, mainCorner());
        return corners;
    };
    const auto pressOnScores = [&](FrameButton button) {
        std::vector<QPoint> corners;
        ASSERT_TRUE(waitFor([&] { return (corners = scoresCorners()).size() == 1; })) << "the high-score window shows";
        press(centreOf(corners.front(), ScoresFrameWidth, button));
    };

    win();
    ASSERT_TRUE(waitFor([&] { return scoresCorners().size() == 1; })) << "the win asks for the winner's name";
    press(centreOf(mainCorner(), MainFrameWidth, FrameButton::Maximise));
    for (const FrameButton button : {FrameButton::Maximise, FrameButton::Close, FrameButton::Minimise})
        pressOnScores(button);
    ASSERT_TRUE(waitFor([&] { return scoresCorners().size() == 1; })) << "back, with the name box";
    xdotool({"type", "Wayland"});
    xdotool({"key", "Return"});

    const QString scores = scorePath();
    ASSERT_TRUE(waitFor([&] {
        return fileBytes(scores).size() == 1280 && fileBytes(scores)[DefaultGameRecord + 4] == 7;
    })) << "the name typed was stored";
    const std::vector<unsigned char> file = fileBytes(scores);
    EXPECT_EQ(std::string(file.begin() + DefaultGameRecord + 5, file.begin() + DefaultGameRecord + 12), "Wayland");
    // Browsing, the high-score window has no close button either.
    pressOnScores(FrameButton::Close);
    EXPECT_EQ(scoresCorners().size(), 1u);
    EXPECT_EQ(game->process().state(), QProcess::Running) << game->process().readAllStandardError().toStdString();
}
