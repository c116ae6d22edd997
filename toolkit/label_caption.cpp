#include "label_caption.h"

#include <QLabel>

void setCaption(QLabel &label, const QString &caption)
{
    label.setText(caption);
    label.adjustSize();
}
