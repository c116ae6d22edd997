#pragma once

// A window keeps its designed place and size on the screen it opens on as
// long as its whole frame fits that screen's available area. Otherwise it
// takes the largest size that fits, frame included, no larger than designed,
// and moves by the least that makes it fit, so that no control is out of
// reach. Where the window system places windows itself (Wayland), the size
// rule still holds.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The top-left corner for a window frame on an available area: its own when
// it fits; otherwise, along each axis, moved by the least that brings it
// inside, or to the area's start where the frame is larger than the area.
QPoint fittedPosition(QRect frame, QRect available);

// The client size for a window whose frame adds the margins: its own where
// the frame fits the available area, otherwise, along each axis, the most
// that fits.
QSize fittedSize(QSize client, QMargins frame, QRect available);

// Applies both to a top-level window when it first appears on the screen, as
// soon as its frame (the window manager's decorations) is known, and again
// whenever the window manager changes the frame's extents.
void keepOnScreen(QWidget &window);
