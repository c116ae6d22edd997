#pragma once

// A form's layout gives way only as far as its size makes it:
// - at its designed size or larger, every control keeps its designed place;
// - smaller (opened so on a small screen, or made so by the user), the
//   controls below the drawing area keep their distance from the form's
//   bottom edge, those of them in its right half their distance from the
//   right edge too, the controls above stay, and the drawing area shows what
//   fits and scrolls, its coordinates unchanged.

class QWidget;

// Lays the form out so for every size it takes from now on. Call it on a
// form whose controls stand at their designed places.
void keepReachable(QWidget &form);
