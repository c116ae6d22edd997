#pragma once

// A form's layout is fixed, measured in the font it was designed in. Where
// the actual font is wider or taller, texts would run into one another or
// be cut off, so the form takes the largest size of its font, no larger
// than the one it has, at which every text fits.

class QWidget;

// Sets the application font the window's layout was designed in, where it
// is installed; says on standard error when no font at all can be found.
// Part of the start-up; tests and benchmarks that build the window alone
// call it too.
void useDesignFont();

// Gives the form's font, whole, to every control on it: the font the layout
// is measured and fitted in is then the one each control paints with, even
// where the desktop's theme sets fonts of its own for buttons or labels.
void useFormFontEverywhere(QWidget &form);

// Whether every text of the form's direct children fits: each label, at the
// size of its text, stays within the form and at least a space's width clear
// of every other control beside it; each button's caption fits inside the
// button's contents.
bool textsFitLayout(const QWidget &form);

// Shrinks the form's font, in half points, until textsFitLayout holds (or a
// size too small to read, 6 points, is reached). Leaves a form whose texts
// already fit as it is, and a font given in pixels rather than points. Where
// even the smallest size does not fit (a machine with no usable font, whose
// texts are boxes), a label that would run into the control beside it ends
// a space before it, so that nothing covers the verdict.
void fitFontToLayout(QWidget &form);
