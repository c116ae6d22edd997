#pragma once

// The program's own messages on standard error: each one line, "pentagon: "
// and the text. Arguments and Qt's messages may carry newlines and other
// control characters; they are written escaped, as \n, \t or \x1b, so that
// the message stays on its line and a terminal shows it as text.

#include <QString>

QString withControlsEscaped(const QString &text);

// Writes "pentagon: TEXT" and a newline to standard error, TEXT escaped.
void sayInOneLine(const QString &text);
