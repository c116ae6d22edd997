#include "canvas.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QWidget>

TCanvas::TCanvas(QWidget &owner) : owner(owner) {}

void TCanvas::begin(QPainter &painter)
{
    resize(owner.size());
    painter.begin(&picture);
    // Aliased, like the pixel-exact drawing of a classic canvas.
    painter.setRenderHint(QPainter::Antialiasing, false);
}

QPen TCanvas::qtPen() const
{
    return QPen(toQColor(Pen.Color, owner), Pen.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void TCanvas::changed(QRect area, int penWidth)
{
    const int margin = penWidth / 2 + 1;
    area = area.adjusted(-margin, -margin, margin, margin) & picture.rect();
    drawn |= area;
    owner.update(area);
}

void TCanvas::Polygon(const QList<QPoint> &Points, bool Winding)
{
    QPainter painter;
    begin(painter);
    painter.setPen(qtPen());
    painter.setBrush(toQColor(Brush.Color, owner));
    const QPolygon polygon(Points);
    painter.drawPolygon(polygon, Winding ? Qt::WindingFill : Qt::OddEvenFill);
    painter.end();
    changed(polygon.boundingRect(), Pen.Width);
}

void TCanvas::Line(int X1, int Y1, int X2, int Y2)
{
    QPainter painter;
    begin(painter);
    if (X1 == X2 && Y1 == Y2) {
        // Qt's raster engine draws nothing for a line of no length, where a
        // round-capped pen leaves a dot. Draw the dot row by row: every pixel
        // whose centre lies within half the pen's width of the point's.
        const QColor color = toQColor(Pen.Color, owner);
        const double radius = Pen.Width / 2.0;
        const int reach = Pen.Width / 2;
        for (int dy = -reach; dy <= reach; ++dy) {
            int dx = reach;
            while (dx > 0 && dx * dx + dy * dy > radius * radius)
                --dx;
            painter.fillRect(X1 - dx, Y1 + dy, 2 * dx + 1, 1, color);
        }
    } else {
        painter.setPen(qtPen());
        painter.drawLine(X1, Y1, X2, Y2);
    }
    painter.end();
    changed(QRect(QPoint(X1, Y1), QPoint(X2, Y2)).normalized(), Pen.Width);
}

void TCanvas::Erase()
{
    QPainter painter;
    begin(painter);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(picture.rect(), toQColor(Brush.Color, owner));
    painter.end();
    changed(picture.rect());
}

void TCanvas::resize(QSize size)
{
    if (picture.width() >= size.width() && picture.height() >= size.height())
        return;
    QImage grown(size.expandedTo(picture.size()), QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    QPainter painter(&grown);
    painter.drawImage(QPoint(0, 0), picture);
    painter.end();
    picture = std::move(grown);
}
