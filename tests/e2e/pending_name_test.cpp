// SPDX-License-Identifier: GPL-3.0-or-later
// A real win in the real program, and what becomes of the winner's name when
// the game is ended before it is stored.
#include "won_game.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

using namespace e2e;
using namespace std::chrono_literals;

namespace {
// Sends a signal to the running game, never to process 0 (which would be
// this test's whole process group) once it has ended.
void sendSignal(RunningGame& game, int number) {
    const qint64 pid = game.process().processId();
    if (pid > 0) ::kill(static_cast<pid_t>(pid), number);
}

}  // namespace

// Each signal a test of its own, so that the three games play side by side.
struct Signal {
    const char* name;
    int number;
};
void PrintTo(const Signal& signal, std::ostream* out) { *out << signal.name; }
class EndingBySignal : public testing::TestWithParam<Signal> {};

TEST_P(EndingBySignal, StoresTheWaitingNameFirst) {
    const QStringList midnight = midnightForEver();
    if (midnight.isEmpty()) GTEST_SKIP() << WithoutFaketime;
    QTemporaryDir folder;
    RunningGame game(folder.path(), midnight);
    ASSERT_TRUE(game.started());
    play(game, winningPresses());
    // The win shows the high-score window with the name box ("Gewinner").
    ASSERT_TRUE(waitFor([] { return windowNamed("Highscore") != 0; }, 10s));
    sendSignal(game, GetParam().number);
    ASSERT_TRUE(game.process().waitForFinished(10000));
    EXPECT_EQ(game.process().exitStatus(), QProcess::NormalExit) << "ended as Alt+X ends it";

    const std::vector<unsigned char> file = fileBytes(folder.filePath("qufehisc.dat"));
    ASSERT_EQ(file.size(), 1280u);
    const std::size_t at = DefaultGameRecord;
    const int time = file[at] | file[at + 1] << 8;
    EXPECT_LT(time, 60) << "the won time, not 9999";
    EXPECT_EQ(std::vector<unsigned char>(file.begin() + at + 2, file.begin() + at + 13),
              (std::vector<unsigned char>{0, 0, 8, 'G', 'e', 'w', 'i', 'n', 'n', 'e', 'r'}));
}

INSTANTIATE_TEST_SUITE_P(PendingName, EndingBySignal,
                         testing::Values(Signal{"SIGTERM", SIGTERM}, Signal{"SIGHUP", SIGHUP}, Signal{"SIGINT", SIGINT}),
                         [](const testing::TestParamInfo<Signal>& info) { return std::string(info.param.name); });

TEST(PendingName, ASignalIgnoredWhenTheGameStartedStaysIgnored) {
    QTemporaryDir folder;
    // As `nohup` starts it: the game is to outlive its terminal.
    RunningGame game(folder.path(), {}, 1, "sh", {"-c", "trap '' HUP; exec \"$0\"", QUADERFELD_EXECUTABLE});
    ASSERT_TRUE(game.started());
    sendSignal(game, SIGHUP);
    EXPECT_FALSE(game.process().waitForFinished(1000)) << "SIGHUP ended the game";
    sendSignal(game, SIGTERM);
    EXPECT_TRUE(game.process().waitForFinished(10000));
    EXPECT_EQ(game.process().exitStatus(), QProcess::NormalExit);
}

TEST(PendingName, TheListShowsTheWonGamesLineWhileItsNameIsAskedForAndAfter) {
    const QStringList midnight = midnightForEver();
    if (midnight.isEmpty()) GTEST_SKIP() << WithoutFaketime;
    QTemporaryDir folder;
    RunningGame game(folder.path(), midnight);
    ASSERT_TRUE(game.started());
    play(game, winningPresses());
    unsigned long scoresWindow = 0;
    ASSERT_TRUE(waitFor([&] { return (scoresWindow = windowNamed("Highscore")) != 0; }, 10s));
    QString geometry;
    ASSERT_TRUE(xdotool({"getwindowgeometry", "--shell", QString::number(scoresWindow)}, &geometry));
    const QPoint window(geometry.section("X=", 1).section('\n', 0, 0).toInt(),
                        geometry.section("Y=", 1).section('\n', 0, 0).toInt());
    const auto list = [&] { return screenshot().copy(QRect(window + QPoint(0, 24), QSize(225, 233))); };

    const QImage asked = list();
    xdotool({"type", "Linie"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitFor([&] { return fileBytes(folder.filePath("qufehisc.dat"))[DefaultGameRecord + 4] == 5; }));
    QImage stored;
    EXPECT_TRUE(waitFor([&] { return (stored = list()) != asked; }, 5s)) << "the new entry shows";
    // OK, then the list opened from the menu, at its top.
    xdotool({"mousemove", QString::number(window.x() + 60), QString::number(window.y() + 308), "click", "1"});
    ASSERT_TRUE(waitFor([] { return windowNamed("Highscore") == 0; }));
    xdotool({"windowfocus", QString::number(windowNamed("Quaderfeld"))});
    ASSERT_TRUE(chooseFromMenu("h", "h"));
    ASSERT_TRUE(waitFor([] { return windowNamed("Highscore") != 0; }));
    QThread::msleep(300);
    const QImage top = list();
    EXPECT_TRUE(asked != top) << "while its name is asked for, the won game's line is in view";
    EXPECT_TRUE(stored != top) << "once stored, the new entry is in view";
}
