#pragma once

// A window keeps its designed place on the screen it opens on as long as its
// whole frame fits that screen's available area; otherwise it moves by the
// least that makes it fit, so that no control is out of reach.

#include <QPoint>
#include <QRect>

class QWidget;

// The top-left corner for a window frame on an available area: its own when
// it fits; otherwise, along each axis, moved by the least that brings it
// inside, or to the area's start where the frame is larger than the area.
QPoint fittedPosition(QRect frame, QRect available);

// Applies fittedPosition to a top-level window when it first appears on the
// screen, as soon as its frame (the window manager's decorations) is known.
void keepOnScreen(QWidget &window);
