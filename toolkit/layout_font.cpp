#include "layout_font.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace {

constexpr double SmallestPointSize = 6;

QRect textBox(const QWidget &control)
{
    if (qobject_cast<const QLabel *>(&control))
        return QRect(control.pos(), control.sizeHint());
    return control.geometry();
}

bool captionFits(const QAbstractButton &button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect contents =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const QSize caption = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    return caption.width() <= contents.width() && caption.height() <= contents.height();
}

void resizeLabels(QWidget &form)
{
    for (QLabel *label : form.findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        label->adjustSize();
}

} // namespace

bool textsFitLayout(const QWidget &form)
{
    const QList<QWidget *> controls = form.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    const QRect inside(QPoint(0, 0), form.size());
    for (const QWidget *control : controls) {
        if (const auto *button = qobject_cast<const QAbstractButton *>(control)) {
            if (!captionFits(*button))
                return false;
        }
        if (!qobject_cast<const QLabel *>(control))
            continue;
        const QRect box = textBox(*control);
        if (!inside.contains(box))
            return false;
        // Text that reaches its neighbour's would read as one run: keep a
        // space's width between a label and the controls beside it.
        const int space = control->fontMetrics().horizontalAdvance(QLatin1Char(' '));
        const QRect clearance = box.adjusted(-space, 0, space, 0);
        for (const QWidget *other : controls)
            if (other != control && clearance.intersects(textBox(*other)))
                return false;
    }
    return true;
}

void fitFontToLayout(QWidget &form)
{
    QFont font = form.font();
    while (!textsFitLayout(form) && font.pointSizeF() - 0.5 >= SmallestPointSize) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        form.setFont(font);
        resizeLabels(form);
    }
}
