// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/wayland_requests.h"

#include <QGuiApplication>
#include <QPoint>
#include <QWindow>

#ifdef QUADERFELD_WAYLAND
#include <cstdint>
#include <cstring>
#include <wayland-client.h>
#endif
#ifdef QUADERFELD_WINDOW_MENU
#include <qpa/qplatformnativeinterface.h>
#endif

#ifdef QUADERFELD_WAYLAND
// Asked on a connection of our own: Qt 6.4 gives no way to ask its own.
bool compositorOffersFrames() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return true;  // nothing to ask: leave frames as Qt makes them
    bool offered = false;
    static const wl_registry_listener listener = {
        [](void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
            if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) *static_cast<bool*>(data) = true;
        },
        [](void*, wl_registry*, std::uint32_t) {},
    };
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &offered);
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return offered;
}
#else
bool compositorOffersFrames() { return true; }
#endif

#ifdef QUADERFELD_WINDOW_MENU
// On Qt's own connection: the compositor takes the request only with the
// serial of the press, which only Qt's connection knows. Qt hands out the
// window's xdg_toplevel, the seat and the latest input's serial (the
// press's while the button is down) through its platform interface.
void showCompositorWindowMenu(QWindow& window, QPoint position) {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (QGuiApplication::platformName() != QLatin1String("wayland") || !native || !window.handle()) return;
    auto* toplevel = static_cast<wl_proxy*>(native->nativeResourceForWindow("xdg_toplevel", &window));
    auto* seat = static_cast<wl_seat*>(native->nativeResourceForIntegration("wl_seat"));
    const auto serial =
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(native->nativeResourceForIntegration("serial")));
    if (!toplevel || !seat) return;
    // xdg_toplevel.show_window_menu(seat, serial, x, y): request 4 of the
    // stable xdg-shell protocol, whose numbers never change.
    constexpr std::uint32_t ShowWindowMenu = 4;
    wl_proxy_marshal_flags(toplevel, ShowWindowMenu, nullptr, wl_proxy_get_version(toplevel), 0, seat, serial,
                           position.x(), position.y());
}
#else
void showCompositorWindowMenu(QWindow&, QPoint) {}
#endif
