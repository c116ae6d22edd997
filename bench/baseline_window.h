#pragma once

// The in-process yardstick, the same window in plain Qt, and how the
// benchmarks bring up either window.

#include "reference_window.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

// Shows a window and runs the event loop until it is exposed and painted.
inline void showAndPaint(QWidget &window)
{
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}
