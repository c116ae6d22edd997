#pragma once

// Which points of the integer lattice a closed polygon covers. A press at
// pixel (x, y) is tested as the point (x, y), so the canvas paints pixel
// (x, y) exactly when that point lies inside the polygon or on its boundary;
// sampling pixel centres, as Qt's rasteriser does, would put half the pixels
// of some edges half a pixel off the answer. All arithmetic is exact for
// every pair of 32-bit coordinates.

#include <QList>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <span>

class LatticePolygon
{
public:
    // The corners in order, closed back to the first; Winding picks the
    // non-zero rule over odd-even for the inside. A point on an edge or a
    // corner always belongs, whatever the rule.
    LatticePolygon(const QList<QPoint> &corners, bool winding);

    // The part of the area that can hold covered points: the area within the
    // corners' bounding box; empty for no corners. (The box itself may be
    // wider than a QRect can say.)
    QRect boundsWithin(QRect area) const;

    // Sets row[i] to 1 when the point (first + i, y) is covered, to 0 when
    // it is not.
    void coverRow(int y, int first, std::span<std::uint8_t> row) const;

private:
    QList<QPoint> corners;
    bool winding;
    int left = 0, top = 0, right = -1, bottom = -1; // the corners' bounding box
};
