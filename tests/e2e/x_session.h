// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

// The real game under this test run's own X server, driven by real X input.
namespace e2e {

// Runs xdotool with the arguments; true when it succeeded.
bool xdotool(const QStringList& arguments, QString* output = nullptr);

// Presses and lets go keys as a keyboard does, each by its plain key code:
// "F2", "Return", "alt+h", "super+shift+f". xdotool's own "key" looks a
// key up by its symbol and may choose a level that needs a modifier (with
// xkeyboard-config 2.48 it types F2 as Alt+F2).
bool pressKeys(const QString& combination);

// The whole screen as the X server shows it.
QImage screenshot();

// How long a test waits for what it needs (a window, a picture, a file):
// a minute, which a loaded two-core machine meets, where the game has taken
// 13 s to map its window. A test that passes waits no longer for it.
constexpr int PatienceMs = 60'000;
constexpr std::chrono::milliseconds Patience{PatienceMs};

// Polls until the condition holds; false when the time is up.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = Patience);

// Opens a menu of the menu bar by its access key and, once it shows,
// chooses an item by its access key.
bool chooseFromMenu(const QString& menuKey, const QString& itemKey);

// The id of the visible window with exactly this title, or 0.
unsigned long windowNamed(const QString& title);
// A visible window with this title other than `other`, as a message box of
// the game is captioned like its main window; 0 if there is none.
unsigned long otherWindowNamed(const QString& title, unsigned long other);

// The game, started in a folder of the test's choosing.
class RunningGame {
public:
    // Starts the program (the game itself, or a launcher of it) and waits for its board.
    RunningGame(const QString& folder, const QStringList& extraEnvironment = {}, qreal scale = 1,
                const QString& program = QUADERFELD_EXECUTABLE, const QStringList& arguments = {});
    ~RunningGame();

    bool started() const { return started_; }
    QProcess& process() { return process_; }
    // The top-left pixel of the board picture on the screen, drawn at the
    // scale's device pixel ratio; (-1, -1) if none.
    QPoint boardOrigin(const QImage& screen, qreal scale = 1) const;
    // The board as it is on the screen now, in screen pixels.
    QImage board(qreal scale = 1) const;
    void click(int boardX, int boardY, int button = 1) const;

private:
    QProcess process_;
    bool started_ = false;
};

}  // namespace e2e
