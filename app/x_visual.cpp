#include "x_visual.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <climits>

std::optional<uint> visualId(const QString &value)
{
    bool isNumber = false;
    const uint id = value.toLocal8Bit().toUInt(&isNumber, 0);
    // UINT_MAX is Qt's own mark for "none asked for".
    return isNumber && id != UINT_MAX ? std::optional<uint>(id) : std::nullopt;
}

bool xDisplayLacksVisual(uint id)
{
    // Only Qt's X11 platform reads -visual.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(x11->connection()));
         screen.rem;
         xcb_screen_next(&screen)) {
        for (xcb_depth_iterator_t depth = xcb_screen_allowed_depths_iterator(screen.data);
             depth.rem;
             xcb_depth_next(&depth)) {
            for (xcb_visualtype_iterator_t visual = xcb_depth_visuals_iterator(depth.data);
                 visual.rem;
                 xcb_visualtype_next(&visual)) {
                if (visual.data->visual_id == id)
                    return false;
            }
        }
    }
    return true;
}
