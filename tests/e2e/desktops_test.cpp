// SPDX-License-Identifier: GPL-3.0-or-later
// The game on the desktops players use, with a name waiting: every button
// and window-menu action leaves each window where it was, above its owner,
// reachable through the game's menu, and the name is stored. Where the
// compositor leaves the frames to the program (weston, GNOME's mutter) the
// game draws them with the window's own buttons only; KWin draws its own;
// openbox minimises a window with its owner.
#include "nested_desktop.h"
#include "qt_printers.h"
#include "won_game.h"

#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

using namespace e2e;
using namespace std::chrono_literals;

namespace {
// The windows' fixed widths with the drawn frame's border of one pixel.
constexpr int MainWidth = 442 + 2, ScoresWidth = 227 + 2, HelpWidth = 266 + 2;

void press(QPoint where) {
    xdotool({"mousemove", QString::number(where.x()), QString::number(where.y()), "click", "1"});
    // Time for the compositor's answer and the game's, for the checks that
    // nothing happened; what should happen is waited for.
    QThread::msleep(300);
}

void drag(QPoint from, QPoint by) {
    const QPoint to = from + by;
    xdotool({"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1", "sleep", "0.2",
             "mousemove", QString::number(from.x() + by.x() / 2), QString::number(from.y() + by.y() / 2), "sleep",
             "0.2", "mousemove", QString::number(to.x()), QString::number(to.y()), "sleep", "0.2", "mouseup", "1"});
}

// Whether the default game's record holds the name.
bool stored(const QString& scores, const std::string& name) {
    const std::vector<unsigned char> record = defaultGamesRecord(scores);
    return !record.empty() && record[4] == name.size() &&
           std::string(record.begin() + 5, record.begin() + 5 + record[4]) == name;
}

class DesktopTest : public WonGameTest {
protected:
    // Starts the desktop and the game on it; false where it is not
    // installed, or where either did not start, which fails the test.
    bool startOn(Desktop kind, const QStringList& extraEnvironment = {}) {
        if (!NestedDesktop::installed(kind)) return false;
        desktop.emplace(kind);
        EXPECT_TRUE(desktop->started()) << "the desktop started";
        if (desktop->started()) start(desktop->clientEnvironment() + extraEnvironment);
        return desktop->started() && game && game->started();
    }

    std::optional<NestedDesktop> desktop;
};

// Where the game draws the frames.
class DrawnFrames : public DesktopTest, public testing::WithParamInterface<Desktop> {
protected:
    std::vector<DrawnFrame> framesOfWidth(int width) const {
        std::vector<DrawnFrame> frames;
        for (const DrawnFrame& frame : drawnFrames(screenshot(), border_))
            if (frame.width == width) frames.push_back(frame);
        return frames;
    }
    // The one frame of this width, once it shows.
    std::optional<DrawnFrame> frameOfWidth(int width) const {
        std::vector<DrawnFrame> frames;
        if (!waitFor([&] { return (frames = framesOfWidth(width)).size() == 1; })) return std::nullopt;
        return frames.front();
    }
    // The one frame of this width, once it shows with its corner there.
    std::optional<DrawnFrame> frameAt(int width, QPoint corner) const {
        std::optional<DrawnFrame> frame;
        waitFor([&] {
            const std::vector<DrawnFrame> frames = framesOfWidth(width);
            if (frames.size() == 1) frame = frames.front();
            return frame && frame->corner == corner;
        });
        return frame;
    }
    bool gone(int width) const {
        return waitFor([&] { return framesOfWidth(width).empty(); });
    }
    // The board sits 8 pixels into the window's client area, inside the border.
    void findBorder() { border_ = screenshot().pixel(game->boardOrigin(screenshot()) - QPoint(8 + 1, 0)); }
    // A press beside the board, which gives the main window the keyboard;
    // the pointer, which a nested compositor draws, then rests.
    void focusMainWindow() {
        board_ = game->boardOrigin(screenshot());
        press(board_ - QPoint(4, 4));
        restPointer();
    }
    // In the main window, where it hides neither the board's corner nor a
    // frame's, and where the window keeps the pointer's focus.
    void restPointer() const {
        xdotool({"mousemove", QString::number(board_.x() - 4), QString::number(board_.y() + 200)});
        QThread::msleep(500);  // until the compositor has passed it on
    }
    // Adds what the game has written of its Wayland traffic
    // (WAYLAND_DEBUG=client) to `traffic`.
    void readTraffic() {
        game->process().setReadChannel(QProcess::StandardError);
        game->process().waitForReadyRead(100);
        traffic += game->process().readAllStandardError();
    }
    // Waits until the traffic shows what is asked for, from `from` on.
    bool trafficShows(const QRegularExpression& wanted, qsizetype from = 0) {
        return waitFor([&] {
            readTraffic();
            return wanted.match(traffic, from).hasMatch();
        });
    }
    QString traffic;

private:
    QRgb border_ = 0;
    QPoint board_;
};

using KWin = DesktopTest;
using WindowMenu = DrawnFrames;
using CompositorKeys = DrawnFrames;
using Openbox = DesktopTest;

// What xprop says of a window's state for the window manager.
QString stateOf(unsigned long window) {
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(window), "WM_STATE"});
    xprop.waitForFinished(5000);
    const QString out = xprop.readAll();
    return out.contains("Iconic") ? "Iconic" : out.contains("Normal") ? "Normal" : "none";
}
}  // namespace

TEST_P(DrawnFrames, EachWindowHasItsOwnButtonsOnlyAndNothingTheyDoLosesAWindowOrTheName) {
    if (!startOn(GetParam())) GTEST_SKIP() << "the desktop is not installed, or did not start";
    findBorder();
    const std::optional<DrawnFrame> main = frameOfWidth(MainWidth);
    ASSERT_TRUE(main) << "the main window's frame is the game's";
    EXPECT_TRUE(showsButton(screenshot(), *main, FrameButton::Close));
    EXPECT_TRUE(showsButton(screenshot(), *main, FrameButton::Minimise));
    EXPECT_FALSE(showsButton(screenshot(), *main, FrameButton::Maximise));

    // The help window has minimise and close; the menu brings it back.
    focusMainWindow();
    ASSERT_TRUE(chooseFromMenu("h", "i"));
    std::optional<DrawnFrame> help = frameOfWidth(HelpWidth);
    ASSERT_TRUE(help);
    EXPECT_TRUE(showsButton(screenshot(), *help, FrameButton::Close));
    EXPECT_FALSE(showsButton(screenshot(), *help, FrameButton::Maximise));
    press(centreOf(*help, FrameButton::Minimise));
    EXPECT_TRUE(gone(HelpWidth));
    focusMainWindow();
    ASSERT_TRUE(chooseFromMenu("h", "i"));
    help = frameOfWidth(HelpWidth);
    ASSERT_TRUE(help) << "back through the menu";
    press(centreOf(*help, FrameButton::Close));
    EXPECT_TRUE(gone(HelpWidth));

    focusMainWindow();
    ASSERT_NO_FATAL_FAILURE(win());
    restPointer();
    std::optional<DrawnFrame> scores = frameOfWidth(ScoresWidth);
    ASSERT_TRUE(scores) << "the win asks for the winner's name";
    for (const FrameButton button : {FrameButton::Close, FrameButton::Minimise, FrameButton::Maximise}) {
        EXPECT_FALSE(showsButton(screenshot(), *scores, button));
        press(centreOf(*scores, button));  // where another frame has one
    }
    // Its title bar moves it, as the compositor moves windows.
    const QPoint before = scores->corner;
    drag(before + QPoint(40, 13), QPoint(150, 100));
    scores = frameAt(ScoresWidth, before + QPoint(150, 100));
    ASSERT_TRUE(scores) << "still there, with the name box";
    EXPECT_EQ(scores->corner, before + QPoint(150, 100));

    pressKeys("alt+h");  // types nothing into the name box
    xdotool({"type", "Rahmen"});
    pressKeys("Return");
    EXPECT_TRUE(waitFor([&] { return stored(scorePath(), "Rahmen"); })) << "the name typed was stored";
    EXPECT_EQ(frameOfWidth(MainWidth)->corner, main->corner) << "the main window never left its place";
    EXPECT_EQ(game->process().state(), QProcess::Running) << game->process().readAllStandardError().toStdString();
}

// Read off the game's Wayland traffic: neither weston nor a bare mutter has
// a window menu to show (GNOME Shell and KWin have).
TEST_P(WindowMenu, ARightPressOnTheTitleBarAsksTheCompositorForItsWindowMenu) {
    if (!startOn(GetParam(), {"WAYLAND_DEBUG=client"})) GTEST_SKIP() << "the desktop is not installed, or did not start";
    findBorder();
    const std::optional<DrawnFrame> main = frameOfWidth(MainWidth);
    ASSERT_TRUE(main);
    const QPoint title = main->corner + QPoint(60, 13);
    const QRegularExpression rightPress(R"(wl_pointer[@#]\d+\.button\((\d+), \d+, 273, 1\))"),
        menuAsked(R"(-> xdg_toplevel[@#]\d+\.show_window_menu\(wl_seat[@#]\d+, (\d+), (\d+), (\d+)\))");
    xdotool({"mousemove", QString::number(title.x()), QString::number(title.y()), "mousedown", "3"});
    // Held until the game has asked: the compositor takes the request only
    // with the serial of the press that brought it.
    const bool asked = trafficShows(menuAsked);
    xdotool({"mouseup", "3"});
    ASSERT_TRUE(asked) << "no show_window_menu in " << traffic.right(3000).toStdString();
    const QRegularExpressionMatch request = menuAsked.match(traffic);
    QRegularExpressionMatch press;
    for (auto presses = rightPress.globalMatch(traffic.left(request.capturedStart())); presses.hasNext();)
        press = presses.next();
    ASSERT_TRUE(press.hasMatch()) << "the right press came before";
    EXPECT_EQ(request.captured(1), press.captured(1)) << "with the press's serial";
    EXPECT_EQ(QPoint(request.captured(2).toInt(), request.captured(3).toInt()), QPoint(60, 13))
        << "at the pointer, in the window";
    EXPECT_EQ(frameOfWidth(MainWidth)->corner, main->corner) << "and nothing moved";
}

// weston's keys put any window in full screen (Super+Shift+F) or maximise it
// (Super+Shift+M); weston 16 maximises it for either. mutter maximises no
// window of fixed size and has no key for full screen.
TEST_P(CompositorKeys, FullScreenLeavesTheWindowWhereThePlayerPutItAndMaximiseAtItsOwnSize) {
    if (!startOn(GetParam(), {"WAYLAND_DEBUG=client"})) GTEST_SKIP() << "the desktop is not installed, or did not start";
    findBorder();
    std::optional<DrawnFrame> main = frameOfWidth(MainWidth);
    ASSERT_TRUE(main);
    const QPoint placed = main->corner + QPoint(30, 80);  // the player's place for it
    drag(main->corner + QPoint(40, 13), QPoint(30, 80));
    main = frameAt(MainWidth, placed);
    ASSERT_TRUE(main);
    ASSERT_EQ(main->corner, placed) << "moved there";
    const QRegularExpression newWindow("-> xdg_surface[@#]\\d+\\.get_toplevel\\(");
    const auto keysThenTraffic = [&](const QString& keys, const QString& wanted) {
        focusMainWindow();
        readTraffic();
        const qsizetype before = traffic.size();
        pressKeys(keys);
        const bool shown = trafficShows(QRegularExpression(wanted), before);
        EXPECT_TRUE(shown) << traffic.mid(before, 3000).toStdString();
        return shown;
    };

    // Left as the same window, which the compositor lets go in its place.
    ASSERT_TRUE(keysThenTraffic("super+shift+f", "-> xdg_toplevel[@#]\\d+\\.unset_(fullscreen|maximized)\\(\\)[\\s\\S]*"
                                                 "xdg_toplevel[@#]\\d+\\.configure\\(0, 0, array\\[4\\]\\)"));
    const std::optional<DrawnFrame> back = frameAt(MainWidth, main->corner);
    EXPECT_TRUE(back && back->corner == main->corner) << "back in its place";
    EXPECT_EQ(traffic.count(newWindow), 1) << "not shown anew";

    // weston 14 lets a maximised window go only after a frame that fills the
    // screen, which a window of fixed size cannot draw: it is shown anew.
    // weston 16 lets it go as it is.
    ASSERT_TRUE(keysThenTraffic("super+shift+m", "-> xdg_toplevel[@#]\\d+\\.unset_maximized\\(\\)[\\s\\S]*"
                                                 "(get_toplevel\\(|xdg_toplevel[@#]\\d+\\.configure\\(0, 0, array\\[4\\]\\))"));
    // Drawn anew once weston has placed it, later on a busy machine, at the
    // size it had before: the last geometry it gives is its first.
    const bool drawn = waitFor([&] { return frameOfWidth(MainWidth).has_value(); }, std::chrono::seconds(30));
    readTraffic();
    EXPECT_TRUE(drawn) << "frames of its width: " << framesOfWidth(MainWidth).size() << "\n"
                       << traffic.right(4000).toStdString();
    const QRegularExpression geometry(R"(-> xdg_surface[@#]\d+\.set_window_geometry\(0, 0, (\d+), (\d+)\))");
    QStringList sizes;
    for (auto given = geometry.globalMatch(traffic); given.hasNext();) {
        const QRegularExpressionMatch size = given.next();
        sizes << size.captured(1) + " x " + size.captured(2);
    }
    ASSERT_FALSE(sizes.isEmpty());
    EXPECT_EQ(sizes.last(), sizes.first()) << "not the maximised size";
    EXPECT_EQ(game->process().state(), QProcess::Running) << "weston ends a program whose maximised frame is too small";
}

const auto desktopName = [](const testing::TestParamInfo<Desktop>& info) {
    return std::string(info.param == Desktop::Weston ? "Weston" : "Mutter");
};
INSTANTIATE_TEST_SUITE_P(Desktops, DrawnFrames, testing::Values(Desktop::Weston, Desktop::Mutter), desktopName);
INSTANTIATE_TEST_SUITE_P(Desktops, WindowMenu, testing::Values(Desktop::Weston, Desktop::Mutter), desktopName);
INSTANTIATE_TEST_SUITE_P(Desktops, CompositorKeys, testing::Values(Desktop::Weston), desktopName);

TEST_F(KWin, FullScreenAndMinimiseFromItsFrameLeaveEveryWindowInPlaceOwnedAndReachable) {
    if (!startOn(Desktop::KWin)) GTEST_SKIP() << "KWin is not installed, or did not start";
    ASSERT_NO_FATAL_FAILURE(win());
    ASSERT_TRUE(waitFor([&] { return desktop->kwinWindow("Highscore").has_value(); })) << "the name is asked for";
    const auto main = desktop->kwinWindow("Quaderfeld");
    ASSERT_TRUE(main);
    EXPECT_FALSE(main->maximizable);
    EXPECT_EQ(desktop->kwinWindow("Highscore")->transientFor, "Quaderfeld");

    // The player puts the main window in a corner and keeps it above the
    // others, then chooses full screen from the window menu.
    const QRect placed = main->frame.translated(QPoint(20, 10) - main->frame.topLeft());
    desktop->kwinDo("Quaderfeld", QString("c.frameGeometry = {x: %1, y: %2, width: %3, height: %4}; c.keepAbove = true")
                                      .arg(placed.x())
                                      .arg(placed.y())
                                      .arg(placed.width())
                                      .arg(placed.height()));
    ASSERT_TRUE(waitFor([&] { return desktop->kwinWindow("Quaderfeld")->frame == placed; }));
    const QPoint scoresOffset = desktop->kwinWindow("Highscore")->frame.topLeft() - placed.topLeft();
    ASSERT_TRUE(desktop->kwinDo("Quaderfeld", "activate(c); c.fullScreen = true", "fullScreenChanged",
                                "!c.fullScreen"))
        << "full screen, and left again as the same window";
    const auto after = desktop->kwinWindow("Quaderfeld");
    EXPECT_EQ(after->frame, placed) << "in its place";
    EXPECT_TRUE(after->keepAbove) << "still kept above the others";
    const auto scores = desktop->kwinWindow("Highscore");
    ASSERT_TRUE(scores);
    EXPECT_EQ(scores->transientFor, "Quaderfeld") << "still owned, so above it";
    EXPECT_EQ(scores->frame.topLeft() - after->frame.topLeft(), scoresOffset) << "where it was beside its owner";

    // Each owned window minimised from its frame comes back through the menu.
    desktop->kwinDo("Quaderfeld", "activate(c)");
    ASSERT_TRUE(chooseFromMenu("h", "i"));
    ASSERT_TRUE(waitFor([&] { return desktop->kwinWindow("Hilfe").has_value(); }));
    const struct {
        QString caption, key;
    } owned[] = {{"Hilfe", "i"}, {"Highscore", "h"}};
    for (const auto& window : owned) {
        const QString& caption = window.caption;
        const QString& key = window.key;
        SCOPED_TRACE(caption.toStdString());
        desktop->kwinDo(caption, "c.minimized = true");
        ASSERT_TRUE(waitFor([&] { return desktop->kwinWindow(caption)->minimized; }));
        desktop->kwinDo("Quaderfeld", "activate(c)");
        ASSERT_TRUE(waitFor([&] { return desktop->kwinWindow("Quaderfeld")->active; })) << "the main window active";
        ASSERT_TRUE(chooseFromMenu("h", key));
        EXPECT_TRUE(waitFor([&] {
            const auto window = desktop->kwinWindow(caption);
            return window && !window->minimized && window->transientFor == "Quaderfeld";
        })) << "back, above its owner";
    }
    // Its frame's close button closes nothing while the name is awaited.
    desktop->kwinDo("Highscore", "c.closeWindow()");
    QThread::msleep(500);
    ASSERT_TRUE(desktop->kwinWindow("Highscore")) << "still there";
    desktop->kwinDo("Highscore", "activate(c)");
    pressKeys("alt+h");
    xdotool({"type", "KWin"});
    pressKeys("Return");
    EXPECT_TRUE(waitFor([&] { return stored(scorePath(), "KWin"); })) << "the name typed was stored";
}

TEST_F(Openbox, MinimisingTheHighScoreWindowMinimisesBothAndTheMainWindowBringsBothBack) {
    if (!startOn(Desktop::Openbox)) GTEST_SKIP() << "openbox is not installed, or did not start";
    const unsigned long main = windowNamed("Quaderfeld");
    ASSERT_NO_FATAL_FAILURE(win(30ms));
    ASSERT_TRUE(nameAsked());
    const unsigned long scores = windowNamed("Highscore");
    // openbox draws a minimise button on every frame.
    xdotool({"windowminimize", QString::number(scores)});
    ASSERT_TRUE(waitFor([&] { return stateOf(scores) == "Iconic"; }));
    QThread::msleep(500);  // time for the game to undo it, as it once did
    EXPECT_EQ(stateOf(scores), "Iconic") << "never the high-score window alone";
    EXPECT_EQ(stateOf(main), "Iconic");
    // The main window's task-bar entry.
    xdotool({"windowactivate", QString::number(main)});
    EXPECT_TRUE(waitFor([&] { return stateOf(main) == "Normal" && stateOf(scores) == "Normal"; }));
    xdotool({"windowfocus", QString::number(scores), "type", "Openbox"});
    pressKeys("Return");
    EXPECT_TRUE(waitFor([&] { return stored(scorePath(), "Openbox"); })) << "the name typed was stored";
}
