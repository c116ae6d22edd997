#include "label_caption.h"

#include "accessibility.h"

#include <QLabel>

void setCaption(QLabel &label, const QString &caption)
{
    label.setText(caption);
    label.adjustSize();
    if (isLiveRegion(label))
        announce(label);
}
