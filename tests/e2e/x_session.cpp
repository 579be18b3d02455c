// SPDX-License-Identifier: GPL-3.0-or-later
#include "x_session.h"

#include "view/canvas.h"

#include <algorithm>
#include <cmath>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>

namespace e2e {

bool xdotool(const QStringList& arguments, QString* output) {
    QProcess tool;
    tool.start("xdotool", arguments);
    if (!tool.waitForFinished(PatienceMs)) return false;
    if (output) *output = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

QImage screenshot() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QThread::msleep(20);
    }
    return true;
}

bool chooseFromMenu(const QString& menuKey, const QString& itemKey) {
    const QImage before = screenshot();
    // A nested compositor on a busy machine may drop a key that comes while
    // it passes the keyboard on: where no menu showed, the key goes again.
    constexpr int Tries = 3;
    for (int tries = 0; tries < Tries; ++tries) {
        if (!pressKeys("alt+" + menuKey)) return false;
        if (waitFor([&] { return screenshot() != before; }, Patience / Tries)) return pressKeys(itemKey);
    }
    return false;
}

unsigned long windowNamed(const QString& title) { return otherWindowNamed(title, 0); }

unsigned long otherWindowNamed(const QString& title, unsigned long other) {
    QString ids;
    if (!xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"}, &ids)) return 0;
    for (const QString& id : ids.split('\n', Qt::SkipEmptyParts))
        if (id.toULong() != other) return id.toULong();
    return 0;
}

RunningGame::RunningGame(const QString& folder, const QStringList& extraEnvironment, qreal scale, const QString& program,
                         const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");  // the game draws on the X server, as for a player
    for (const QString& setting : extraEnvironment) environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
    process_.setProcessEnvironment(environment);
    process_.setWorkingDirectory(folder);
    process_.start(program, arguments);
    started_ = process_.waitForStarted(PatienceMs) &&
               waitFor([this, scale] { return boardOrigin(screenshot(), scale).x() >= 0; });
    // No window manager here to give the new window the keyboard: do what it
    // would. A Wayland compositor does it itself.
    if (started_ && !extraEnvironment.contains("QT_QPA_PLATFORM=wayland"))
        started_ = xdotool({"windowfocus", QString::number(windowNamed("Quaderfeld"))});
}

RunningGame::~RunningGame() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QPoint RunningGame::boardOrigin(const QImage& screen, qreal scale) const {
    // The top-left corner of the board's black frame, its lines t pixels
    // wide, with sky inside it.
    // Read by lines, not pixel by pixel: the sanitizers' build of this
    // test scans whole screens many times.
    constexpr QRgb Black = 0xff000000, Aqua = 0xff00ffff;
    const int t = std::max(1, static_cast<int>(std::lround(scale)));
    const auto line = [&](int y) { return reinterpret_cast<const QRgb*>(screen.constScanLine(y)); };
    for (int y = 0; y < screen.height() - t - 1; ++y) {
        const QRgb *top = line(y), *inside = line(y + t), *below = line(y + t + 1);
        for (int x = 0; x < screen.width() - t - 1; ++x)
            if (top[x] == Black && inside[x + t] == Aqua && top[x + t] == Black && inside[x] == Black &&
                below[x + t + 1] == Aqua)
                return {x, y};
    }
    return {-1, -1};
}

QImage RunningGame::board(qreal scale) const {
    const QImage screen = screenshot();
    const QPoint origin = boardOrigin(screen, scale);
    return screen.copy(QRect(origin, Canvas(353, 353, scale).image().size()));
}

void RunningGame::click(int boardX, int boardY, int button) const {
    const QPoint origin = boardOrigin(screenshot());
    // (mousemove --sync would wait for ever when the pointer is there already)
    xdotool({"mousemove", QString::number(origin.x() + boardX), QString::number(origin.y() + boardY), "click",
             QString::number(button)});
}

}  // namespace e2e
