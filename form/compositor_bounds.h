#pragma once

// The room a Wayland compositor gives a window such as the program's: the
// largest window geometry (the client area, and Qt's own decorations where
// it draws them) that it says fits the output it puts a new window on, its
// free area less the decorations the compositor itself draws around the
// window. A program cannot learn those decorations' size otherwise: KWin
// draws its title bar around Qt's window, and says nothing of its height
// but here. xdg-shell gives the room as a toplevel's configure bounds,
// which Qt 6.4 does not ask for (it binds xdg_wm_base at version 2): they
// are asked on a connection of the program's own, through a toplevel that
// is never mapped and that asks for its decorations as Qt's window does.

#include <QSize>

#include <optional>

class QWidget;

// In logical pixels; nothing off Wayland, or where the compositor does not
// say (before xdg_wm_base version 4, or bounds of zero).
std::optional<QSize> compositorBounds(const QWidget &window);
