// A mouse for a wlroots compositor that has no input devices (a headless
// sway): a pointer device made through the wlroots virtual-pointer
// protocol, alive as long as this program runs, so that clients see a seat
// with a pointer from the start. Commands come one a line on standard input:
//   move X Y WIDTH HEIGHT   the pointer to (X, Y) of a WIDTH x HEIGHT grid
//                           laid over the whole output layout
//   press, release          the left button
// and each is answered "done" on standard output once the compositor has
// handled it, "error ..." when it cannot be understood. The first line out
// is "ready", once the device exists.
//   wayland_pointer
// The protocol's interfaces are written out here as wayland-scanner would
// generate them from wlr-virtual-pointer-unstable-v1.xml, which no Debian
// package ships.

#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>

extern "C" {
extern const wl_interface zwlr_virtual_pointer_v1_interface;
}

namespace {

const wl_interface *pointerTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
const wl_interface *createTypes[] = {&wl_seat_interface, &zwlr_virtual_pointer_v1_interface};
const wl_interface *createWithOutputTypes[] = {
    &wl_seat_interface, &wl_output_interface, &zwlr_virtual_pointer_v1_interface};

const wl_message pointerRequests[] = {
    {"motion", "uff", pointerTypes},
    {"motion_absolute", "uuuuu", pointerTypes},
    {"button", "uuu", pointerTypes},
    {"axis", "uuf", pointerTypes},
    {"frame", "", pointerTypes},
    {"axis_source", "u", pointerTypes},
    {"axis_stop", "uu", pointerTypes},
    {"axis_discrete", "uufi", pointerTypes},
    {"destroy", "", pointerTypes},
};

const wl_message managerRequests[] = {
    {"create_virtual_pointer", "?on", createTypes},
    {"destroy", "", pointerTypes},
    {"create_virtual_pointer_with_output", "2?o?on", createWithOutputTypes},
};

const wl_interface managerInterface = {
    "zwlr_virtual_pointer_manager_v1", 2, 3, managerRequests, 0, nullptr};

enum PointerRequest : uint32_t { MotionAbsolute = 1, Button = 2, Frame = 4, Destroy = 8 };

// Linux's code of the left mouse button (BTN_LEFT).
constexpr uint32_t LeftButton = 0x110;

struct Globals
{
    wl_seat *seat = nullptr;
    wl_proxy *manager = nullptr;
};

void announce(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    auto &globals = *static_cast<Globals *>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals.seat)
        globals.seat =
            static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, managerInterface.name) == 0)
        globals.manager =
            static_cast<wl_proxy *>(wl_registry_bind(registry, name, &managerInterface, 1));
}

void withdraw(void *, wl_registry *, uint32_t) {}

const wl_registry_listener registryListener = {announce, withdraw};

uint32_t milliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint32_t(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

} // namespace

extern "C" {
const wl_interface zwlr_virtual_pointer_v1_interface = {
    "zwlr_virtual_pointer_v1", 2, 9, pointerRequests, 0, nullptr};
}

int main()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "wayland_pointer: cannot connect to the Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.manager) {
        std::fprintf(stderr, "wayland_pointer: the compositor offers no virtual pointers\n");
        return 1;
    }
    auto *pointer = wl_proxy_marshal_flags(
        globals.manager, 0, &zwlr_virtual_pointer_v1_interface, 1, 0, globals.seat, nullptr);
    if (wl_display_roundtrip(display) < 0) {
        std::fprintf(stderr, "wayland_pointer: the compositor refused the pointer\n");
        return 1;
    }
    std::cout << "ready" << std::endl;

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        uint32_t x = 0, y = 0, width = 0, height = 0;
        if (command == "move" && (words >> x >> y >> width >> height) && width && height) {
            wl_proxy_marshal_flags(
                pointer, MotionAbsolute, nullptr, 1, 0, milliseconds(), x, y, width, height);
        } else if (command == "press" || command == "release") {
            wl_proxy_marshal_flags(pointer,
                                   Button,
                                   nullptr,
                                   1,
                                   0,
                                   milliseconds(),
                                   LeftButton,
                                   uint32_t(command == "press" ? WL_POINTER_BUTTON_STATE_PRESSED
                                                               : WL_POINTER_BUTTON_STATE_RELEASED));
        } else {
            std::cout << "error: cannot read '" << line << "'" << std::endl;
            continue;
        }
        wl_proxy_marshal_flags(pointer, Frame, nullptr, 1, 0);
        if (wl_display_roundtrip(display) < 0) {
            std::fprintf(stderr, "wayland_pointer: the connection to the compositor broke\n");
            return 1;
        }
        std::cout << "done" << std::endl;
    }
    wl_proxy_marshal_flags(pointer, Destroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
