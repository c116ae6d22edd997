#pragma once

// The application's icon for its windows, at every size of app/icons.

#include <QIcon>

// The icon at 256, 128, 64, 48, 32 and 16 pixels, the pixels of
// app/icons/pentagon.ico. They are stored decoded, as the window system
// takes them: reading an image file makes Qt look through every image
// format plugin it has, loading them and the libraries they need, which
// costs more start-up time and memory than the rest of the window.
QIcon applicationIcon();
