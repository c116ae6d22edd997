#pragma once

// Qt ends a program whose window system cannot be used (an unreachable
// display, an unknown platform) with several lines of advice and an abort.
// While one of these lives, the application object is starting: Qt's
// messages are held back, and if the start fails the program says in one
// line what it could not use and exits with status 1. Once the start has
// succeeded, the held messages go out as they would have.

#include <QtGlobal>

class StartupMessageHold
{
public:
    StartupMessageHold();
    ~StartupMessageHold();
    StartupMessageHold(const StartupMessageHold &) = delete;
    StartupMessageHold &operator=(const StartupMessageHold &) = delete;

private:
    QtMessageHandler previous;
};
