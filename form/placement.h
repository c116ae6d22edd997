#pragma once

// A window keeps its designed place and size on the screen it opens on as
// long as its whole frame fits that screen's available area. Otherwise it
// takes the largest size that fits, frame included, no larger than designed,
// and moves by the least that makes it fit, so that no control is out of
// reach. Its layout gives way only as far as the size makes it:
// - at its designed size or larger, every control keeps its designed place;
// - smaller (opened so, or made so by the user), the controls below the
//   drawing area keep their distance from the window's bottom edge, those of
//   them in its right half their distance from the right edge too, the
//   controls above stay, and the drawing area shows what fits and scrolls,
//   its coordinates unchanged.
// Where the window system places windows itself (Wayland), the size rule
// still holds.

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
// whenever the window manager changes the frame's extents; and lays the
// window out as described above for every size it takes. Call it on a form
// whose controls stand at their designed places.
void keepOnScreen(QWidget &window);
