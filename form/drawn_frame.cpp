#include "drawn_frame.h"

#include <QGuiApplication>
#include <QRect>
#include <QWidget>

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <dwmapi.h>

#include <cmath>
#endif

namespace {

QMargins qtFrameMargins(const QWidget &window)
{
    const QRect frame = window.frameGeometry(), client = window.geometry();
    return {client.left() - frame.left(),
            client.top() - frame.top(),
            frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

#ifdef Q_OS_WIN
// In device pixels, as the process is aware of each monitor's DPI.
bool windowsFrame(HWND handle, RECT &frame, RECT &client)
{
    if (FAILED(DwmGetWindowAttribute(handle, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof frame))
        && !GetWindowRect(handle, &frame))
        return false;
    POINT origin = {0, 0};
    if (!GetClientRect(handle, &client) || !ClientToScreen(handle, &origin))
        return false;
    OffsetRect(&client, origin.x, origin.y);
    return true;
}
#endif

} // namespace

QMargins drawnFrameMargins(const QWidget &window)
{
#ifdef Q_OS_WIN
    // Only Windows' own platform has Windows' windows (not Qt's offscreen one).
    RECT frame, client;
    if (QGuiApplication::platformName() == QLatin1String("windows")
        && windowsFrame(reinterpret_cast<HWND>(window.winId()), frame, client)) {
        const qreal ratio = window.devicePixelRatioF();
        const auto logical = [ratio](LONG extent) {
            return int(std::ceil(qMax(0L, extent) / ratio));
        };
        return {logical(client.left - frame.left),
                logical(client.top - frame.top),
                logical(frame.right - client.right),
                logical(frame.bottom - client.bottom)};
    }
#endif
    return qtFrameMargins(window);
}
