#include "tpaintbox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

TPaintBox::TPaintBox(QWidget *parent) : QWidget(parent)
{
    // The picture is anchored at the top-left corner: a larger size only
    // needs the new strip painted.
    setAttribute(Qt::WA_StaticContents);
}

void TPaintBox::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    emit mouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt delivers the second press of a double click as this event instead
    // of a press; it is a press like any other.
    mousePressEvent(event);
}

void TPaintBox::paintEvent(QPaintEvent *event)
{
    // Only what was drawn: blending the transparent rest over the parent
    // would cost more than everything else the window paints.
    const QRect area = event->rect() & Canvas.drawnArea();
    if (area.isEmpty())
        return;
    QPainter painter(this);
    painter.drawImage(area, Canvas.image(), area);
}

void TPaintBox::resizeEvent(QResizeEvent *event)
{
    Canvas.resize(size());
    QWidget::resizeEvent(event);
}
