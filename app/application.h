#pragma once

// The program's start-up: the application object, the main window built
// from its form description, the event loop until the window is closed.
// Returns the process's exit code: 0 after the window was closed, 1 when the
// window could not be built (its message on standard error, no window shown).
int runApplication(int argc, char *argv[]);
