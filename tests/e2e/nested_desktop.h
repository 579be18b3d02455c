// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <vector>

// A desktop the players use, drawing into a window of the test's own X
// server, so that screenshots and xdotool reach what it shows: a Wayland
// compositor nested in it (weston, GNOME's mutter, Plasma's KWin), or the
// X11 window manager openbox on it.
namespace e2e {

enum class Desktop { Weston, Mutter, KWin, Openbox };

class NestedDesktop {
public:
    explicit NestedDesktop(Desktop desktop);
    ~NestedDesktop();

    // False where the desktop is not installed.
    static bool installed(Desktop desktop);
    bool started() const { return started_; }
    // What a program's environment needs to show its windows there.
    QStringList clientEnvironment() const;

    // A window as KWin sees it (through its scripting, on its session bus).
    struct KWinWindow {
        QString caption;
        QRect frame;
        QString transientFor;  // the owner's caption; empty for none
        bool minimized, fullScreen, maximizable, active, keepAbove;
    };
    std::vector<KWinWindow> kwinWindows();
    std::optional<KWinWindow> kwinWindow(const QString& caption);
    // Runs a statement on the window with this caption (`c`), as KWin's
    // window menu or task bar would: "c.minimized = true", say, or
    // "activate(c)". Given one of
    // the window's signals, waits until it comes with the condition true
    // ("fullScreenChanged", "!c.fullScreen"); false where it did not.
    bool kwinDo(const QString& caption, const QString& statement, const QString& signal = {},
                const QString& condition = "true");

private:
    std::optional<QString> runKWinScript(const QString& body, bool callsDone = false);

    Desktop desktop_;
    QTemporaryDir runtimeFolder_;
    QProcess bus_;
    QProcess compositor_;
    bool started_ = false;
    int scripts_ = 0;
};

// A frame the game draws itself where the compositor leaves it the frames:
// a border of one pixel around the window, a title bar of 26 pixels.
struct DrawnFrame {
    QPoint corner;
    int width;
};
// The game's frames on the screen, their border in this colour.
std::vector<DrawnFrame> drawnFrames(const QImage& screen, QRgb border);
// The buttons of such a title bar, from the right: close, minimise, and
// where a maximise button would be.
enum class FrameButton { Close, Minimise, Maximise };
QPoint centreOf(const DrawnFrame& frame, FrameButton button);
// Whether the title bar shows a button there.
bool showsButton(const QImage& screen, const DrawnFrame& frame, FrameButton button);

}  // namespace e2e
