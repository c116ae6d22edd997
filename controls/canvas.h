#pragma once

// A drawing surface with a pen and a brush whose settings persist from one
// use to the next, as the window's handlers expect. It keeps everything drawn
// on it in an image, so the picture survives any repaint of its widget.

#include "graphics_color.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

class LatticePolygon;
class QPainter;
class QPen;
class QWidget;

struct TPen
{
    TGraphicsColor Color = clBlack;
    int Width = 1; // in pixels; ends and joins are always round
};

struct TBrush
{
    TGraphicsColor Color = clWhite; // always solid
};

class TCanvas
{
public:
    // The canvas draws for owner: it resolves clDefault against it, matches
    // its size and asks it to repaint what changed.
    explicit TCanvas(QWidget &owner);

    TPen Pen;
    TBrush Brush;

    // A closed polygon through the points, on the pixel lattice: pixel (x, y)
    // is painted exactly when the point (x, y) lies inside or on the polygon
    // (Winding picks the non-zero rule over odd-even; the boundary always
    // belongs). With a 1-pixel pen, the painted pixels next to an unpainted
    // one (left, right, above or below) are the outline, in the pen's
    // colour, and the rest take the brush's. A wider pen fills every
    // painted pixel with the brush and strokes the edges centred on them.
    void Polygon(const QList<QPoint> &Points, bool Winding = false);

    // A straight line with the pen. A line of no length still leaves a round
    // dot as wide as the pen, as a round-capped pen does.
    void Line(int X1, int Y1, int X2, int Y2);

    // Fills the whole surface with the brush.
    void Erase();

    // What has been drawn; transparent where nothing has.
    const QImage &image() const { return picture; }

    // A rectangle holding everything drawn so far: outside it the picture is
    // transparent and needs no painting.
    QRect drawnArea() const { return drawn; }

    // The picture on a screen of the given device-pixel ratio. One map L
    // from device pixels to lattice points serves both ways: device pixel d
    // shows the colour of point L(d), and a press on d tests L(d). L(d) is
    // the lattice point nearest to d / ratio in each axis, halves rounding
    // up: Qt itself rounds so the positions of presses on X11 and Windows,
    // which reach the program in whole logical pixels, and a fractional
    // position (Wayland) rounds the same way here. At a fractional ratio some
    // points get one device pixel more than others. Device pixels count from
    // the paint box's top-left corner, positions are in its logical pixels.
    static QPoint latticePoint(QPointF position);
    // The device pixels of the area (a rectangle of the owner's device
    // pixels, which shows the picture from the origin below on), at that
    // ratio; its device-pixel ratio is set, so that it paints 1:1.
    QImage deviceImage(QRect deviceArea, qreal ratio) const;

    // Keeps the picture when the owner changes size, growing it as needed.
    void resize(QSize size);

    // The point of the picture the owner shows at its top-left corner, where
    // it shows only a part (scrolled); what changes is repainted there.
    void setOrigin(QPoint origin) { shown = origin; }
    QPoint origin() const { return shown; }

private:
    void begin(QPainter &painter);
    QPen qtPen() const;
    void paintLattice(const LatticePolygon &polygon, QRect area);
    // Repaints the area, widened by half the pen's width for what the pen
    // drew on its border.
    void changed(QRect area, int penWidth = 0);

    QWidget &owner;
    QImage picture;
    QRect drawn;
    QPoint shown;
};
