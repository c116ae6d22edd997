// Prints, in screen pixels, the frame and the client area of the first
// visible window with the given title and the work area of its monitor, as
// Windows tells them to a program aware of each monitor's DPI:
//   window_frame.exe TITLE
// prints "frame L T R B client L T R B work L T R B dpi DPI" (right and
// bottom exclusive), waiting up to 30 s for the window; exit status 1
// without one. The frame is the whole window: Wine draws all of it.

#include <windows.h>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_frame TITLE\n");
        return 2;
    }
    // Per-monitor aware (version 2), where Windows has it, so that nothing is
    // scaled for this program.
    using SetContext = BOOL(WINAPI *)(HANDLE);
    if (auto set = reinterpret_cast<SetContext>(reinterpret_cast<void *>(
            GetProcAddress(GetModuleHandleA("user32.dll"), "SetProcessDpiAwarenessContext")));
        !set || !set(reinterpret_cast<HANDLE>(-4)))
        SetProcessDPIAware();
    HWND window = nullptr;
    for (int i = 0; i < 300; ++i) {
        window = FindWindowA(nullptr, argv[1]);
        if (window && IsWindowVisible(window))
            break;
        window = nullptr;
        Sleep(100);
    }
    if (!window) {
        std::fprintf(stderr, "window_frame: no visible window titled %s\n", argv[1]);
        return 1;
    }
    RECT frame;
    GetWindowRect(window, &frame);
    RECT client;
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT &work = monitor.rcWork;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    std::printf("frame %ld %ld %ld %ld client %ld %ld %ld %ld work %ld %ld %ld %ld dpi %d\n",
                frame.left,
                frame.top,
                frame.right,
                frame.bottom,
                origin.x,
                origin.y,
                origin.x + client.right,
                origin.y + client.bottom,
                work.left,
                work.top,
                work.right,
                work.bottom,
                dpi);
    return 0;
}
