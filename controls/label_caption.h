#pragma once

// Labels size themselves to their text: whenever the window sets a label's
// text, the label takes the size of that text in its actual font, keeping
// its top-left corner. A live region is announced to screen readers.

class QLabel;
class QString;

void setCaption(QLabel &label, const QString &caption);
