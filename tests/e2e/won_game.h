// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/cell.h"
#include "x_session.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

// A real win in the real program: the default game (edge 5, 15 mines) with
// its mines where the test knows them.
namespace e2e {

// The environment that stops the game's clock at midnight UTC, so that it
// seeds its mines with 0; empty without libfaketime.
QStringList midnightForEver();

// The presses that win that game, layer by layer.
std::vector<CellPos> winningPresses();

// Plays the presses through X: Page Up to each layer, a click in each cell,
// and a pause after each, where a window manager replays the clicks it
// looks at first (openbox drops one now and then when they come at once).
void play(const RunningGame& game, const std::vector<CellPos>& presses,
          std::chrono::milliseconds pause = std::chrono::milliseconds(0));

// The bytes of a file, empty if it cannot be read.
std::vector<unsigned char> fileBytes(const QString& path);

// Where the record of the default game starts in the high-score file.
constexpr std::size_t DefaultGameRecord = 20 * (16 + 5);
// That record's 20 bytes; none while the file is not whole.
std::vector<unsigned char> defaultGamesRecord(const QString& path);

// A test that wins the default game in the real program, started in a
// folder of its own; skipped without libfaketime.
class WonGameTest : public testing::Test {
protected:
    void SetUp() override;
    // Starts the game, on X unless the environment says otherwise.
    void start(const QStringList& extraEnvironment = {});
    // Plays the win.
    void win(std::chrono::milliseconds pause = std::chrono::milliseconds(0)) { play(*game, winningPresses(), pause); }
    // Waits until the high-score window asks for the winner's name (on X).
    static bool nameAsked();
    QString scorePath() const { return folder.filePath("qufehisc.dat"); }

    QTemporaryDir folder;
    std::optional<RunningGame> game;

private:
    QStringList midnight_;
};

}  // namespace e2e
