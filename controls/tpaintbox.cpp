#include "tpaintbox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>

TPaintBox::TPaintBox(QWidget *parent) : QWidget(parent)
{
    // The picture is anchored at the top-left corner: a larger size only
    // needs the new strip painted.
    setAttribute(Qt::WA_StaticContents);
}

QSize TPaintBox::areaSize() const { return Canvas.image().size().expandedTo(size()); }

void TPaintBox::scrollTo(QPoint position)
{
    const QSize room = areaSize() - size();
    position = QPoint(std::clamp(position.x(), 0, room.width()),
                      std::clamp(position.y(), 0, room.height()));
    if (position == Canvas.origin())
        return;
    Canvas.setOrigin(position);
    update();
}

void TPaintBox::mousePressEvent(QMouseEvent *event)
{
    // The lattice point of the device pixel pressed, as the picture shows it.
    const QPoint at = TCanvas::latticePoint(event->position()) + Canvas.origin();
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
    const QPoint scrolled = Canvas.origin();
    const QRect area = event->rect().translated(scrolled) & Canvas.drawnArea();
    if (area.isEmpty())
        return;
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    if (ratio == 1) {
        painter.drawImage(area.translated(-scrolled), Canvas.image(), area);
        return;
    }
    // Painted at device resolution by the canvas's own map, so that nothing
    // rescales the lattice on the way to the screen: the device pixels of
    // the area's points, in the widget's device coordinates.
    const QRect shown = area.translated(-scrolled);
    const QRect device(
        QPoint(qCeil((shown.left() - 0.5) * ratio), qCeil((shown.top() - 0.5) * ratio)),
        QPoint(qCeil((shown.right() + 0.5) * ratio) - 1,
               qCeil((shown.bottom() + 0.5) * ratio) - 1));
    painter.drawImage(QPointF(device.topLeft()) / ratio, Canvas.deviceImage(device, ratio));
}

void TPaintBox::resizeEvent(QResizeEvent *event)
{
    Canvas.resize(size());
    scrollTo(Canvas.origin());
    QWidget::resizeEvent(event);
}
