#pragma once

// The frame a window's user sees around its client area. Qt's frame is the
// window manager's on X11; on Windows it leaves out the resize borders,
// which Windows 10 and later draw invisible, though other Windows looks
// (and Wine) draw them. There the frame is what the Desktop Window Manager
// says it draws, or the whole window where it says nothing.

#include <QMargins>

class QWidget;

// The frame's extents beyond the client area of a top-level window, in
// logical pixels, each rounded up to whole ones.
QMargins drawnFrameMargins(const QWidget &window);
