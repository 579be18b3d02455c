// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window_frame.h"

#include "desktop/drawn_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindowStateChangeEvent>
#include <QWidget>
#include <QWindow>

namespace {
// Shows a window anew, in the normal state, and after it the windows it owns
// that are shown: on Wayland a window shown anew is a new surface, which the
// windows it owned no longer name as their owner.
void showAnew(QWidget& window) {
    window.hide();
    window.setWindowState(Qt::WindowNoState);
    // Qt from 6.8 on takes the size a compositor configures for a maximised
    // window as the window's own, past its maximum; shown anew with it, the
    // game would stand in a window as large as the screen.
    window.resize(window.size().boundedTo(window.maximumSize()).expandedTo(window.minimumSize()));
    window.show();
    for (QWidget* owned : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (owned->isWindow() && owned->isVisible()) {
            owned->hide();
            owned->show();
        }
}

// On Wayland a compositor's frame, window menu or keys (KWin's menu,
// weston's keys) may still ask for states the window cannot take, whatever
// its flags say: nothing tells a Wayland compositor which buttons a window
// has. The window keeps its size and asks at once to leave such a state as
// the same window, which keeps its place, the windows it owns beside it and
// the states the player gave it (keep above). A compositor takes a state
// from the first frame after its configure: the window draws one in the
// full-screen state, which may be smaller than the screen, before it asks,
// and one once it is back. A maximised window must fill the configured size
// (weston ends the program whose frame does not), so it draws nothing there;
// a compositor that lets it go only after such a frame (weston) gets it
// shown anew after a moment, which starts it in the normal state where the
// compositor places it.
class FrameStateKeeper : public QObject {
public:
    FrameStateKeeper(QWidget& window, FrameButtons buttons) : QObject(&window), window_(window), buttons_(buttons) {
        window.installEventFilter(this);
        watch();
        stillHeld_.setSingleShot(true);
        stillHeld_.setInterval(1000);
        connect(&stillHeld_, &QTimer::timeout, this, [this] {
            if (window_.isVisible()) showAnew(window_);
            window_.setUpdatesEnabled(true);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_) {
            if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange) watch();
            // A frame without buttons closes nothing; the window's own
            // buttons and the program still may.
            if (event->type() == QEvent::Close && event->spontaneous() && buttons_ == FrameButtons::None) {
                event->ignore();
                return true;
            }
        } else if (event->type() == QEvent::WindowStateChange && event->spontaneous()) {
            const Qt::WindowStates states = native_->windowStates();
            if (states & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
                const bool maximised = states & Qt::WindowMaximized;
                if (maximised) window_.setUpdatesEnabled(false);
                // Not while Qt is still taking the compositor's state as its own.
                QMetaObject::invokeMethod(
                    this,
                    [this, maximised] {
                        if (!maximised) window_.repaint();
                        window_.setWindowState(Qt::WindowNoState);
                    },
                    Qt::QueuedConnection);
                stillHeld_.start();
            } else if (stillHeld_.isActive()) {
                stillHeld_.stop();
                window_.setUpdatesEnabled(true);
                window_.update();
            }
        }
        return false;
    }

private:
    // The native window is made when the widget is first shown, and made
    // anew should it ever be destroyed.
    void watch() {
        QWindow* native = window_.windowHandle();
        if (!native || native == native_) return;
        native_ = native;
        native->installEventFilter(this);
    }

    QWidget& window_;
    FrameButtons buttons_;
    QPointer<QWindow> native_;
    QTimer stillHeld_;  // runs while the window waits to leave such a state
};

void keepFrameButtons(QWidget& window, FrameButtons buttons) {
    if (compositorLeavesFramesToUs()) drawFrameOurselves(window, buttons);
    new FrameStateKeeper(window, buttons);
}
}  // namespace

#ifdef QUADERFELD_X11
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
// The Motif window manager hints, which X11 window managers read for the
// decorations and functions of a frame.
struct MotifHints {
    std::uint32_t flags, functions, decorations;
    std::int32_t inputMode;
    std::uint32_t status;
};
constexpr std::uint32_t HintFunctions = 1u << 0, HintDecorations = 1u << 1;
constexpr std::uint32_t FunctionMove = 1u << 2, FunctionMinimise = 1u << 3, FunctionClose = 1u << 5;
constexpr std::uint32_t DecorationBorder = 1u << 1, DecorationTitle = 1u << 3, DecorationMenu = 1u << 4,
                        DecorationMinimise = 1u << 5;

MotifHints hintsFor(FrameButtons buttons) {
    if (buttons == FrameButtons::None)
        return {HintFunctions | HintDecorations, FunctionMove, DecorationBorder | DecorationTitle, 0, 0};
    return {HintFunctions | HintDecorations, FunctionMove | FunctionMinimise | FunctionClose,
            DecorationBorder | DecorationTitle | DecorationMenu | DecorationMinimise, 0, 0};
}


xcb_connection_t* x11Connection() {
    // Only the xcb platform has frames; offscreen, say, may still answer
    // the X11 interface, for its own purposes.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, std::strlen(name), name), nullptr);
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

void writeFrameHints(xcb_connection_t* connection, xcb_window_t window, FrameButtons buttons) {
    const xcb_atom_t motifHints = atomNamed(connection, "_MOTIF_WM_HINTS");
    if (motifHints == XCB_ATOM_NONE) return;
    const MotifHints hints = hintsFor(buttons);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, motifHints, motifHints, 32, 5, &hints);
    // KWin ties a window to its menu entry by this name (Qt writes it only
    // on Wayland, as the app id), and takes the entry's icon and name.
    const QByteArray entry = QGuiApplication::desktopFileName().toUtf8();
    const xcb_atom_t desktopFile = atomNamed(connection, "_KDE_NET_WM_DESKTOP_FILE");
    const xcb_atom_t utf8 = atomNamed(connection, "UTF8_STRING");
    if (!entry.isEmpty() && desktopFile != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, desktopFile, utf8, 8,
                            static_cast<std::uint32_t>(entry.size()), entry.constData());
    xcb_flush(connection);
}

// Qt writes its own hints when it makes the native window, and never again
// unless the flags change: these replace them then, before the window is
// first mapped. A window never shown gets no native window at all.
class FrameHintsWriter : public QObject {
public:
    FrameHintsWriter(QWidget& window, FrameButtons buttons) : QObject(&window), window_(window), buttons_(buttons) {
        window.installEventFilter(this);
        if (window.testAttribute(Qt::WA_WState_Created)) write();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WinIdChange && window_.internalWinId()) write();
        return false;
    }

private:
    void write() {
        if (xcb_connection_t* connection = x11Connection())
            writeFrameHints(connection, static_cast<xcb_window_t>(window_.internalWinId()), buttons_);
    }

    QWidget& window_;
    FrameButtons buttons_;
};
}  // namespace

void setFrameButtons(QWidget& window, FrameButtons buttons) {
    if (x11Connection()) new FrameHintsWriter(window, buttons);
    keepFrameButtons(window, buttons);
}

namespace {
// Qt deletes WM_TRANSIENT_FOR whenever it shows a window that is no dialog,
// right after the show event: the owner is named again once that is done.
class TransientForKeeper : public QObject {
public:
    TransientForKeeper(QWidget& window, QWidget& owner) : QObject(&window), window_(window), owner_(owner) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) QMetaObject::invokeMethod(this, [this] { nameOwner(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void nameOwner() {
        xcb_connection_t* connection = x11Connection();
        if (!connection) return;
        const auto ownerId = static_cast<xcb_window_t>(owner_.winId());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window_.winId()),
                            XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
        xcb_flush(connection);
    }

    QWidget& window_;
    QWidget& owner_;
};
}  // namespace

void setTransientFor(QWidget& window, QWidget& owner) {
    if (x11Connection()) new TransientForKeeper(window, owner);
}
#else
void setFrameButtons(QWidget& window, FrameButtons buttons) { keepFrameButtons(window, buttons); }
void setTransientFor(QWidget&, QWidget&) {}
#endif

void bringToFront(QWidget& window) {
    // On Wayland the program is never told that a window was minimised, and
    // Qt 6.4 asks the compositor to activate the window that has the focus
    // instead of the one it names: a window other than the active one is
    // shown anew, as a new window is, above its owner, where the compositor
    // places it.
    if (QGuiApplication::platformName() == QLatin1String("wayland") && window.isVisible() && !window.isActiveWindow())
        window.hide();
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}
