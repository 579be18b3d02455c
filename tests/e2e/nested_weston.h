// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

// A Wayland compositor (weston) drawing into a window of the test's own X
// server, so that screenshots and xdotool reach the frames Qt draws itself
// for its windows on Wayland, as on GNOME's Wayland session.
namespace e2e {

class NestedWeston {
public:
    NestedWeston();
    ~NestedWeston();

    bool started() const { return started_; }
    // What a program's environment needs to show its windows there.
    QStringList clientEnvironment() const;

private:
    QTemporaryDir runtimeFolder_;
    QProcess weston_;
    bool started_ = false;
};

// Qt's own frame around a window of the game on Wayland: its top-left
// corner, found from a point in its left border.
QPoint waylandFrameCorner(const QImage& screen, QPoint leftBorder);

// The program's icon in the title bar of a frame whose corner is known.
QImage frameIcon(const QImage& screen, QPoint corner);

// The corners of the frames that show this icon in their title bars.
std::vector<QPoint> waylandFrameCorners(const QImage& screen, const QImage& icon);

// The buttons on the right of a frame's title bar, and where to press one
// on a frame of this width.
enum class FrameButton { Close, Maximise, Minimise };
QPoint centreOf(QPoint corner, int frameWidth, FrameButton button);

}  // namespace e2e
