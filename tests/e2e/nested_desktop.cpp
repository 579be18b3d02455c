// SPDX-License-Identifier: GPL-3.0-or-later
#include "nested_desktop.h"

#include "x_session.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace e2e {

namespace {
const char* const SocketName = "quaderfeld-test";

QString programOf(Desktop desktop) {
    switch (desktop) {
    case Desktop::Weston: return "weston";
    case Desktop::Mutter: return "mutter";
    case Desktop::KWin: return "kwin_wayland";
    case Desktop::Openbox: return "openbox";
    }
    return {};
}

void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}
}  // namespace

bool NestedDesktop::installed(Desktop desktop) { return !QStandardPaths::findExecutable(programOf(desktop)).isEmpty(); }

NestedDesktop::NestedDesktop(Desktop desktop) : desktop_(desktop) {
    if (!runtimeFolder_.isValid() || !installed(desktop)) return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtimeFolder_.path());
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");  // KWin picks its own
    const QString socket = runtimeFolder_.filePath(SocketName);
    const auto socketShows = [&] { return waitFor([&] { return QFileInfo::exists(socket); }); };

    if (desktop == Desktop::Mutter || desktop == Desktop::KWin) {
        // A session bus of its own, which both want.
        const QString bus = "unix:path=" + runtimeFolder_.filePath("bus");
        bus_.start("dbus-daemon", {"--session", "--nofork", "--address=" + bus});
        if (!bus_.waitForStarted(5000) || !waitFor([&] { return QFileInfo::exists(runtimeFolder_.filePath("bus")); }))
            return;
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus);
    }
    compositor_.setProcessEnvironment(environment);
    // KWin prints what its scripts print, which is read; the others' words
    // would fill a pipe nobody reads.
    compositor_.setProcessChannelMode(QProcess::MergedChannels);
    if (desktop != Desktop::KWin) compositor_.setStandardOutputFile(QProcess::nullDevice());
    switch (desktop) {
    case Desktop::Weston: {
        // No on-screen keyboard over the windows, and no idle time: weston
        // would lock its screen after five minutes.
        const QString configuration = runtimeFolder_.filePath("weston.ini");
        QFile file(configuration);
        if (!file.open(QIODevice::WriteOnly) || file.write("[core]\nidle-time=0\n[input-method]\npath=\n") < 0) return;
        file.close();
        compositor_.start("weston", {"--backend=x11-backend.so", "--use-pixman", "--width=1200", "--height=850",
                                     "--config=" + configuration, QString("--socket=") + SocketName});
        started_ = compositor_.waitForStarted(PatienceMs) && socketShows();
        break;
    }
    case Desktop::Mutter:
        environment.insert("MUTTER_DEBUG_DUMMY_MODE_SPECS", "1280x1024");
        compositor_.setProcessEnvironment(environment);
        compositor_.start("mutter", {"--nested", "--wayland", "--wayland-display", SocketName});
        started_ = compositor_.waitForStarted(PatienceMs) && socketShows();
        break;
    case Desktop::KWin: {
        // A copy without the file capability that a container may refuse;
        // it keeps its name, by which KWin finds its own Qt plugins.
        const QString copy = runtimeFolder_.filePath("kwin_wayland");
        if (!QFile::copy(QStandardPaths::findExecutable("kwin_wayland"), copy)) return;
        environment.insert("KWIN_COMPOSE", "Q");  // no OpenGL on Xvfb
        compositor_.setProcessEnvironment(environment);
        compositor_.start(copy, {"--x11-display", qEnvironmentVariable("DISPLAY"), "--width", "1280", "--height", "1024",
                                 "--socket", SocketName});
        started_ = compositor_.waitForStarted(PatienceMs) && socketShows() &&
                   waitFor([&] { return runKWinScript("print('ready');").has_value(); });
        break;
    }
    case Desktop::Openbox:
        compositor_.start("openbox", {});
        started_ = compositor_.waitForStarted(PatienceMs) && waitFor([] {
                       QProcess xprop;
                       xprop.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
                       return xprop.waitForFinished(5000) && xprop.readAll().contains("window id");
                   });
        break;
    }
}

NestedDesktop::~NestedDesktop() {
    stop(compositor_);
    stop(bus_);
}

QStringList NestedDesktop::clientEnvironment() const {
    if (desktop_ == Desktop::Openbox) return {"QT_QPA_PLATFORM=xcb"};
    return {"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=" + runtimeFolder_.path(),
            QString("WAYLAND_DISPLAY=") + SocketName};
}

// Loads, runs and unloads a script; what it printed, without KWin's "js: "
// marks, or nothing where it did not come to its end: the script's last
// line, or where it calls done() itself, that call.
std::optional<QString> NestedDesktop::runKWinScript(const QString& body, bool callsDone) {
    const QString name = QString("quaderfeld%1").arg(++scripts_);
    const QString end = "end of " + name;
    const QString path = runtimeFolder_.filePath(name + ".js");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write((QString("function done() { print('%1'); }\n").arg(end) + body + (callsDone ? "" : "\ndone();\n"))
                   .toUtf8());
    file.close();
    const auto send = [&](const QString& object, const QString& method, const QStringList& arguments = {}) {
        QProcess dbus;
        dbus.setProcessEnvironment(compositor_.processEnvironment());
        dbus.start("dbus-send", QStringList{"--session", "--dest=org.kde.KWin", "--print-reply=literal", object, method} +
                                    arguments);
        dbus.waitForFinished(5000);
        return QString::fromUtf8(dbus.readAllStandardOutput()).trimmed();
    };
    const QString id = send("/Scripting", "org.kde.kwin.Scripting.loadScript", {"string:" + path, "string:" + name})
                           .section(' ', -1);
    if (id.isEmpty()) return {};
    QString printed;
    // KWin 5 names a script's object by its number alone, KWin 6 under /Scripting.
    send("/" + id, "org.kde.kwin.Script.run");
    send("/Scripting/Script" + id, "org.kde.kwin.Script.run");
    const bool ended = waitFor(
        [&] {
            compositor_.waitForReadyRead(100);  // QProcess reads the pipe only when asked, or in an event loop
            printed += QString::fromUtf8(compositor_.readAll());
            return printed.contains(end);
        },
        std::chrono::seconds(5));
    send("/Scripting", "org.kde.kwin.Scripting.unloadScript", {"string:" + name});
    if (!ended) return {};
    QStringList lines;
    for (const QString& line : printed.split('\n'))
        if (line.startsWith("js: ") && !line.contains(end)) lines << line.mid(4);
    return lines.join('\n');
}

namespace {
// KWin 6 names the list of windows and the active one anew.
const QString KWinWindows = R"(
var windows = workspace.windowList ? workspace.windowList() : workspace.clientList();
function activate(c) { if ("activeWindow" in workspace) workspace.activeWindow = c; else workspace.activeClient = c; }
)";
}  // namespace

std::vector<NestedDesktop::KWinWindow> NestedDesktop::kwinWindows() {
    const QString printed = runKWinScript(KWinWindows + R"(
for (var i = 0; i < windows.length; i++) {
    var c = windows[i], g = c.frameGeometry;
    print([c.caption, g.x, g.y, g.width, g.height, c.transientFor ? c.transientFor.caption : "",
           c.minimized, c.fullScreen, c.maximizable, c.active, c.keepAbove].join("|"));
})").value_or(QString());
    std::vector<KWinWindow> windows;
    for (const QString& line : printed.split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split('|');
        if (f.size() != 11) continue;
        windows.push_back({f[0], QRect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt()), f[5], f[6] == "true",
                           f[7] == "true", f[8] == "true", f[9] == "true", f[10] == "true"});
    }
    return windows;
}

std::optional<NestedDesktop::KWinWindow> NestedDesktop::kwinWindow(const QString& caption) {
    for (const KWinWindow& window : kwinWindows())
        if (window.caption == caption) return window;
    return std::nullopt;
}

bool NestedDesktop::kwinDo(const QString& caption, const QString& statement, const QString& signal,
                           const QString& condition) {
    const QString awaited =
        signal.isEmpty() ? "" : QString("c.%1.connect(function () { if (%2) done(); });").arg(signal, condition);
    return runKWinScript(KWinWindows + QString(R"(
for (var i = 0; i < windows.length; i++) {
    var c = windows[i];
    if (c.caption == "%1") { %2 %3; }
})")
                              .arg(caption, awaited, statement),
                         !signal.isEmpty())
        .has_value();
}

namespace {
constexpr int TitleHeight = 26;
}

std::vector<DrawnFrame> drawnFrames(const QImage& screen, QRgb border) {
    // A top-left corner: the border going right and down, the title bar
    // inside it. The frame ends where the border first goes down again, so
    // frames side by side or one below another are told apart.
    const auto at = [&](int x, int y) { return x < screen.width() && y < screen.height() && screen.pixel(x, y) == border; };
    std::vector<DrawnFrame> frames;
    for (int y = 0; y + TitleHeight < screen.height(); ++y)
        for (int x = 0; x + 1 < screen.width(); ++x) {
            if (!at(x, y) || !at(x + 1, y) || !at(x, y + 1) || at(x + 1, y + 1) || !at(x, y + TitleHeight)) continue;
            int right = x + 1;
            while (at(right, y) && !at(right, y + 1)) ++right;
            if (at(right, y) && at(right, y + TitleHeight)) frames.push_back({QPoint(x, y), right - x + 1});
        }
    return frames;
}

QPoint centreOf(const DrawnFrame& frame, FrameButton button) {
    // Buttons of 20 pixels, 2 apart, 3 from the right edge.
    const int fromRight = 3 + 10 + static_cast<int>(button) * (20 + 2);
    return frame.corner + QPoint(frame.width - fromRight, TitleHeight / 2);
}

bool showsButton(const QImage& screen, const DrawnFrame& frame, FrameButton button) {
    // A glyph: any pixel of the button's square that is not the bar's own.
    const QPoint centre = centreOf(frame, button);
    const QRgb bar = screen.pixel(centre + QPoint(0, -11));
    for (int dy = -8; dy <= 8; ++dy)
        for (int dx = -8; dx <= 8; ++dx)
            if (screen.pixel(centre + QPoint(dx, dy)) != bar) return true;
    return false;
}

}  // namespace e2e
