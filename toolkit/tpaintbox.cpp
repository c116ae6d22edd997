#include "tpaintbox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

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
    QPainter painter(this);
    painter.drawImage(event->rect(), Canvas.image(), event->rect());
}

void TPaintBox::resizeEvent(QResizeEvent *event)
{
    Canvas.resize(size());
    QWidget::resizeEvent(event);
}
