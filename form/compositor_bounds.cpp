#include "compositor_bounds.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef PENTAGON_WAYLAND
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

#include <poll.h>

#include <chrono>
#include <cstring>
#include <memory>

namespace {

// What the compositor announces and answers, on the connection's one queue.
struct Probe
{
    wl_compositor *compositor = nullptr;
    xdg_wm_base *shell = nullptr;
    zxdg_decoration_manager_v1 *decorations = nullptr;
    QSize bounds;
    bool configured = false;
};

void announce(
    void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    auto &probe = *static_cast<Probe *>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0 && !probe.compositor) {
        probe.compositor = static_cast<wl_compositor *>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 1));
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0 && !probe.shell
               && version >= XDG_TOPLEVEL_CONFIGURE_BOUNDS_SINCE_VERSION) {
        probe.shell = static_cast<xdg_wm_base *>(wl_registry_bind(
            registry, name, &xdg_wm_base_interface, XDG_TOPLEVEL_CONFIGURE_BOUNDS_SINCE_VERSION));
    } else if (std::strcmp(interface, zxdg_decoration_manager_v1_interface.name) == 0
               && !probe.decorations) {
        probe.decorations = static_cast<zxdg_decoration_manager_v1 *>(
            wl_registry_bind(registry, name, &zxdg_decoration_manager_v1_interface, 1));
    }
}
void withdraw(void *, wl_registry *, uint32_t) {}
const wl_registry_listener registryListener = {announce, withdraw};

void ping(void *, xdg_wm_base *shell, uint32_t serial) { xdg_wm_base_pong(shell, serial); }
const xdg_wm_base_listener shellListener = {ping};

void surfaceConfigure(void *data, xdg_surface *, uint32_t)
{
    static_cast<Probe *>(data)->configured = true;
}
const xdg_surface_listener surfaceListener = {surfaceConfigure};

void configure(void *, xdg_toplevel *, int32_t, int32_t, wl_array *) {}
void closeAsked(void *, xdg_toplevel *) {}
void configureBounds(void *data, xdg_toplevel *, int32_t width, int32_t height)
{
    static_cast<Probe *>(data)->bounds = QSize(width, height);
}
void capabilities(void *, xdg_toplevel *, wl_array *) {}
const xdg_toplevel_listener toplevelListener = {
    configure, closeAsked, configureBounds, capabilities};

// Waits for the events the compositor has sent until DONE holds, for a
// second at most: a compositor that never answers costs the program no
// more.
bool dispatchUntil(wl_display *display, const bool &done)
{
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::seconds(1);
    while (!done) {
        if (wl_display_dispatch_pending(display) < 0)
            return false;
        if (done)
            break;
        wl_display_flush(display);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd readable = {wl_display_get_fd(display), POLLIN, 0};
        if (poll(&readable, 1, static_cast<int>(left.count())) <= 0)
            return false;
        if (wl_display_prepare_read(display) == 0 && wl_display_read_events(display) < 0)
            return false;
    }
    return true;
}

template <typename Proxy, void (*Destroy)(Proxy *)> struct Destroyer
{
    void operator()(Proxy *proxy) const
    {
        if (proxy)
            Destroy(proxy);
    }
};
template <typename Proxy, void (*Destroy)(Proxy *)>
using Owned = std::unique_ptr<Proxy, Destroyer<Proxy, Destroy>>;

} // namespace

std::optional<QSize> compositorBounds(const QWidget &window)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return std::nullopt;
    // The compositor Qt connected to, as libwayland finds it.
    const Owned<wl_display, wl_display_disconnect> display(wl_display_connect(nullptr));
    if (!display)
        return std::nullopt;
    Probe probe;
    const Owned<wl_registry, wl_registry_destroy> registry(wl_display_get_registry(display.get()));
    wl_registry_add_listener(registry.get(), &registryListener, &probe);
    wl_display_roundtrip(display.get());
    const Owned<wl_compositor, wl_compositor_destroy> compositor(probe.compositor);
    const Owned<xdg_wm_base, xdg_wm_base_destroy> shell(probe.shell);
    const Owned<zxdg_decoration_manager_v1, zxdg_decoration_manager_v1_destroy> decorations(
        probe.decorations);
    if (!compositor || !shell)
        return std::nullopt;
    xdg_wm_base_add_listener(shell.get(), &shellListener, &probe);
    const Owned<wl_surface, wl_surface_destroy> surface(
        wl_compositor_create_surface(compositor.get()));
    const Owned<xdg_surface, xdg_surface_destroy> role(
        xdg_wm_base_get_xdg_surface(shell.get(), surface.get()));
    xdg_surface_add_listener(role.get(), &surfaceListener, &probe);
    const Owned<xdg_toplevel, xdg_toplevel_destroy> toplevel(xdg_surface_get_toplevel(role.get()));
    xdg_toplevel_add_listener(toplevel.get(), &toplevelListener, &probe);
    // Decorations asked for as Qt asks for its window's: the compositor's
    // choice, none for a frameless window; and the title and application
    // the compositor's window rules may name.
    const Owned<zxdg_toplevel_decoration_v1, zxdg_toplevel_decoration_v1_destroy> decoration(
        decorations && !(window.windowFlags() & Qt::FramelessWindowHint)
            ? zxdg_decoration_manager_v1_get_toplevel_decoration(decorations.get(), toplevel.get())
            : nullptr);
    xdg_toplevel_set_title(toplevel.get(), window.windowTitle().toUtf8().constData());
    QString application = QGuiApplication::desktopFileName();
    if (application.endsWith(QLatin1String(".desktop")))
        application.chop(8);
    if (!application.isEmpty())
        xdg_toplevel_set_app_id(toplevel.get(), application.toUtf8().constData());
    wl_surface_commit(surface.get());
    if (!dispatchUntil(display.get(), probe.configured) || probe.bounds.isEmpty())
        return std::nullopt;
    return probe.bounds;
}

#else

std::optional<QSize> compositorBounds(const QWidget &) { return std::nullopt; }

#endif
