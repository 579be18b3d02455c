// SPDX-License-Identifier: GPL-3.0-or-later
// A real win in the real program, and what becomes of the winner's name when
// the game is ended before it is stored.
#include "engine/actions.h"
#include "engine/cell.h"
#include "engine/mines.h"
#include "view/geometry.h"
#include "x_session.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

using namespace e2e;
using namespace std::chrono_literals;

namespace {
// A clock that stands still at midnight UTC: the game seeds its mines with
// the milliseconds since midnight, so there it seeds them with 0 and the
// test knows where they fall. Qt's timers run on the monotonic clock, which
// goes on.
QStringList midnightForEver() {
    QDirIterator libraries("/usr/lib", {"libfaketime.so.1"}, QDir::Files, QDirIterator::Subdirectories);
    if (!libraries.hasNext()) return {};
    // AddressSanitizer wants its own library loaded first; this one only
    // answers for the clock.
    return {"LD_PRELOAD=" + libraries.next(), "FAKETIME=2026-01-01 00:00:00", "DONT_FAKE_MONOTONIC=1",
            "ASAN_OPTIONS=" + qEnvironmentVariable("ASAN_OPTIONS") + ":verify_asan_link_order=0"};
}

constexpr CellPos FirstPress{2, 2, 0};

// The presses that win the default game (edge 5, 15 mines) seeded with 0,
// layer by layer: the first one, then each free cell still closed.
std::vector<CellPos> winningPresses() {
    GameState game;
    game.FieldMax = 4;
    game.MineCount = 15;
    ResetGame(game);
    PlaceMines(game, FirstPress, makeSeededRandom(0));
    std::vector<CellPos> presses{FirstPress};
    MoveResult result = OpenCell(game, FirstPress);
    for (int layer = 0; layer <= game.FieldMax; ++layer)
        for (int row = 0; row <= game.FieldMax; ++row)
            for (int column = 0; column <= game.FieldMax && result == MoveResult::InPlay; ++column) {
                const CellPos cell{column, row, layer};
                const std::int32_t value = fieldAt(game, cell);
                if (isMine(value) || stateOf(value) == CellState::Open) continue;
                presses.push_back(cell);
                result = OpenCell(game, cell);
            }
    EXPECT_EQ(result, MoveResult::Won);
    return presses;
}

// Plays the presses through X, in one run of xdotool: Page Up to each
// layer, a click in the middle of each cell.
void play(const RunningGame& game, const std::vector<CellPos>& presses) {
    const QPoint origin = game.boardOrigin(screenshot());
    GameState shown;
    shown.FieldMax = 4;
    QStringList commands;
    for (const CellPos& cell : presses) {
        for (; shown.Layer < cell.layer; ++shown.Layer) commands << "key" << "Prior";
        const PixelPos corner = cellTopLeft(shown, cell.column, cell.row);
        commands << "mousemove" << QString::number(origin.x() + corner.x + 15)
                 << QString::number(origin.y() + corner.y + 15) << "click" << "--delay" << "1" << "1";
    }
    ASSERT_TRUE(xdotool(commands));
}

// Sends a signal to the running game, never to process 0 (which would be
// this test's whole process group) once it has ended.
void sendSignal(RunningGame& game, int number) {
    const qint64 pid = game.process().processId();
    if (pid > 0) ::kill(static_cast<pid_t>(pid), number);
}

std::vector<unsigned char> fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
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
    if (midnight.isEmpty()) GTEST_SKIP() << "needs libfaketime (Debian's faketime package) to know where the mines fall";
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
    const std::size_t at = 20 * (16 + 5);  // edge 5, 15 mines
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
