#pragma once

// The X visual -visual asks for. Qt's X11 platform takes the number as it
// stands and crashes on the first window when the X server has no such
// visual; the start-up asks the server first.

#include <QString>

#include <optional>

// The visual id in -visual's value, read as Qt reads it (decimal, 0x hex or
// 0 octal); nothing where Qt passes over the value.
std::optional<uint> visualId(const QString &value);

// Whether the application runs on an X display that lacks the visual: none
// of the visuals of any depth of any of its screens has the id.
bool xDisplayLacksVisual(uint id);
