// SPDX-License-Identifier: GPL-3.0-or-later
#include "won_game.h"

#include "faked_clock.h"
#include "midnight_games.h"

#include "view/geometry.h"

#include <QFile>

#include <gtest/gtest.h>

namespace e2e {

// The game seeds its mines with the milliseconds since midnight; Qt's
// timers run on the monotonic clock, which goes on.
QStringList midnightForEver() {
    QStringList environment = fakedClock("2026-01-01 00:00:00");
    // An empty list must stay empty: SetUp() takes it as the sign to skip, which a lone setting
    // here would hide.
    if (!environment.isEmpty()) environment << "DONT_FAKE_MONOTONIC=1";
    return environment;
}

// The first press, then each free cell still closed.
std::vector<CellPos> winningPresses() {
    const std::vector<CellPos> presses = MidnightGames().winningPresses({2, 2, 0});
    EXPECT_FALSE(presses.empty()) << "the presses win the game";
    return presses;
}

// In one run of xdotool.
void play(const RunningGame& game, const std::vector<CellPos>& presses, std::chrono::milliseconds pause) {
    const QPoint origin = game.boardOrigin(screenshot());
    GameState shown;
    // Indices count from 0, so an edge of 5 ends at 4.
    shown.FieldMax = 4;
    QStringList commands;
    for (const CellPos& cell : presses) {
        // The layer only ever goes up, so the presses must come sorted by layer; a cell of a lower
        // one would be clicked on the layer then showing.
        for (; shown.Layer < cell.layer; ++shown.Layer)
            commands << "key"
                     << "Prior";
        const PixelPos corner = cellTopLeft(shown, cell.column, cell.row);
        commands << "mousemove" << QString::number(origin.x() + corner.x + 15)
                 << QString::number(origin.y() + corner.y + 15) << "click"
                 << "--delay"
                 << "1"
                 << "1";
        // xdotool takes seconds: 50 ms become "0.05". All pauses together count towards the
        // PatienceMs that xdotool() allows the whole run.
        if (pause.count() > 0) commands << "sleep" << QString::number(pause.count() / 1000.0);
    }
    // A failure here returns from play() alone; a test stops only if it wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(xdotool(commands)) << "xdotool made the presses";
}

std::vector<unsigned char> fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

std::vector<unsigned char> defaultGamesRecord(const QString& path) {
    const std::vector<unsigned char> file = fileBytes(path);
    // 64 records of 20 bytes; the default game's is number 21, bytes 420 to 439. Check for an
    // empty result before indexing.
    if (file.size() != 1280) return {};
    return {file.begin() + DefaultGameRecord, file.begin() + DefaultGameRecord + 20};
}

void WonGameTest::SetUp() {
    midnight_ = midnightForEver();
    if (midnight_.isEmpty())
        GTEST_SKIP() << "needs libfaketime (Debian's faketime package) to know where the mines fall";
    ASSERT_TRUE(folder.isValid());
}

void WonGameTest::start(const QStringList& extraEnvironment) {
    // Later settings replace earlier ones of the same name, so the caller's win over the clock's.
    game.emplace(folder.path(), midnight_ + extraEnvironment);
    ASSERT_TRUE(game->started()) << "the game started and showed its board";
}

bool WonGameTest::nameAsked() {
    return waitFor([] { return windowNamed("Highscore") != 0; });
}

}  // namespace e2e
