// SPDX-License-Identifier: GPL-3.0-or-later
#include "nested_weston.h"

#include "x_session.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace e2e {

namespace {
const char* const SocketName = "quaderfeld-test";
}

NestedWeston::NestedWeston() {
    if (!runtimeFolder_.isValid()) return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtimeFolder_.path());
    environment.remove("WAYLAND_DISPLAY");
    weston_.setProcessEnvironment(environment);
    // No on-screen keyboard over the windows, and no idle time: weston
    // would lock its screen after five minutes.
    const QString configuration = runtimeFolder_.filePath("weston.ini");
    QFile file(configuration);
    if (!file.open(QIODevice::WriteOnly) || file.write("[core]\nidle-time=0\n[input-method]\npath=\n") < 0) return;
    file.close();
    weston_.start("weston", {"--backend=x11-backend.so", "--use-pixman", "--width=1200", "--height=850",
                             "--config=" + configuration, QString("--socket=") + SocketName});
    started_ = weston_.waitForStarted(10000) &&
               waitFor([this] { return QFileInfo::exists(runtimeFolder_.filePath(SocketName)); });
}

NestedWeston::~NestedWeston() {
    if (weston_.state() == QProcess::NotRunning) return;
    weston_.terminate();
    if (!weston_.waitForFinished(5000)) {
        weston_.kill();
        weston_.waitForFinished(5000);
    }
}

QStringList NestedWeston::clientEnvironment() const {
    return {"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=" + runtimeFolder_.path(),
            QString("WAYLAND_DISPLAY=") + SocketName};
}

// Qt's frame: a border of three pixels and a title bar of thirty, in the
// window's own colour, with round corners; the icon at (8, 4), 22 pixels.
QPoint waylandFrameCorner(const QImage& screen, QPoint leftBorder) {
    const QRgb border = screen.pixel(leftBorder);
    int top = leftBorder.y();
    while (top > 0 && screen.pixel(leftBorder.x(), top - 1) == border) --top;
    // The round corner leaves the border's colour a pixel below the top.
    return {leftBorder.x() - 1, top - 1};
}

namespace {
const QPoint IconOffset(8, 4);
}

QImage frameIcon(const QImage& screen, QPoint corner) { return screen.copy(QRect(corner + IconOffset, QSize(22, 22))); }

std::vector<QPoint> waylandFrameCorners(const QImage& screen, const QImage& icon) {
    // Compared line by line in place: the screen is scanned often.
    const auto rowsMatch = [&](int x, int y) {
        for (int row = 0; row < icon.height(); ++row)
            if (std::memcmp(reinterpret_cast<const QRgb*>(screen.constScanLine(y + row)) + x, icon.constScanLine(row),
                            static_cast<std::size_t>(icon.width()) * sizeof(QRgb)) != 0)
                return false;
        return true;
    };
    const QRgb first = icon.pixel(0, 0);
    std::vector<QPoint> corners;
    for (int y = 0; y + icon.height() <= screen.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        for (int x = 0; x + icon.width() <= screen.width(); ++x)
            if (line[x] == first && rowsMatch(x, y)) corners.push_back(QPoint(x, y) - IconOffset);
    }
    return corners;
}

QPoint centreOf(QPoint corner, int frameWidth, FrameButton button) {
    // Buttons of 18 pixels, 5 apart, 8 from the right edge.
    const int fromRight = 8 + 9 + static_cast<int>(button) * (18 + 5);
    return corner + QPoint(frameWidth - fromRight, 15);
}

}  // namespace e2e
