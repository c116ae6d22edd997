#include "layout_font.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <cstdio>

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

// The controls to the right of a label whose text reaches into them end the
// label a space before the nearest.
void clipLabelsAtNeighbours(QWidget &form)
{
    const QList<QWidget *> controls = form.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QLabel *label : form.findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        const QRect box = textBox(*label);
        const int space = label->fontMetrics().horizontalAdvance(QLatin1Char(' '));
        int end = form.width();
        for (const QWidget *other : controls) {
            const QRect theirs = textBox(*other);
            if (other != label && theirs.left() > box.left() && theirs.top() <= box.bottom()
                && theirs.bottom() >= box.top())
                end = std::min(end, theirs.left() - space);
        }
        if (box.right() >= end)
            label->resize(std::max(0, end - box.left()), box.height());
    }
}

} // namespace

void useFormFontEverywhere(QWidget &form)
{
    QFont font = form.font();
    font.setResolveMask(QFont::AllPropertiesResolved);
    form.setFont(font);
}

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
    if (!textsFitLayout(form))
        clipLabelsAtNeighbours(form);
}

// The window's fixed layout was measured in a 9-point font of Arial's
// metrics (the Windows default). Arial itself, or Liberation Sans, made to
// its metrics, keeps the layout exactly as designed where it is installed;
// elsewhere the form shrinks the desktop's font until its texts fit.
void useDesignFont()
{
#ifdef Q_OS_WIN
    // Windows has Arial; Liberation Sans where a Qt platform brings its own fonts.
    const QString families[] = {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
#else
    const QString families[] = {QStringLiteral("Liberation Sans")};
#endif
    for (const QString &family : families) {
        const QFont design(family, 9);
        // One match answers: where the family is missing, the font matched
        // for it is another. (hasFamily() holds for any name fontconfig can
        // substitute, and listing every family is slow.)
        if (QFontInfo(design).family() == family) {
            QApplication::setFont(design);
            return;
        }
    }
    // Where no font at all can be matched, the match has no family.
    if (QFontInfo(QApplication::font()).family().isEmpty())
        std::fputs("pentagon: no font was found; the window's texts cannot be shown\n", stderr);
}
