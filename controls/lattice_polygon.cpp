#include "lattice_polygon.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The exact quotient of a coordinate step along an edge. A row y within the
// edge's vertical reach gives |y - from.Y| <= |to.Y - from.Y| < 2^32 and
// |to.X - from.X| < 2^32, so the product of the magnitudes fits in 64
// unsigned bits and the division is exact: no wider type is needed.
struct RowPoint
{
    std::int64_t floor; // the largest integer not right of the point
    bool exact;         // the point is a lattice point
};

RowPoint pointAtRow(QPoint from, QPoint to, int y)
{
    const std::int64_t dx = std::int64_t{to.x()} - from.x();
    const auto rise = static_cast<std::uint64_t>(std::abs(std::int64_t{to.y()} - from.y()));
    const auto climbed = static_cast<std::uint64_t>(std::abs(std::int64_t{y} - from.y()));
    const std::uint64_t run = climbed * static_cast<std::uint64_t>(dx < 0 ? -dx : dx);
    const auto whole = static_cast<std::int64_t>(run / rise);
    const bool exact = run % rise == 0;
    if (dx >= 0)
        return {from.x() + whole, exact};
    return {from.x() - whole - (exact ? 0 : 1), exact};
}

// Where an edge crosses a row, for the inside rule: every lattice point of
// the row at or right of x has the crossing on its left (a point exactly on
// the crossing lies on the boundary and belongs anyway), and direction is +1
// for an edge running down the screen, -1 for one running up.
struct Crossing
{
    std::int64_t x;
    int direction;
};

} // namespace

LatticePolygon::LatticePolygon(const QList<QPoint> &corners, bool winding)
    : corners(corners), winding(winding)
{
    if (corners.isEmpty())
        return;
    left = right = corners.first().x();
    top = bottom = corners.first().y();
    for (const QPoint corner : corners) {
        left = std::min(left, corner.x());
        right = std::max(right, corner.x());
        top = std::min(top, corner.y());
        bottom = std::max(bottom, corner.y());
    }
}

QRect LatticePolygon::boundsWithin(QRect area) const
{
    const QPoint from(std::max(left, area.left()), std::max(top, area.top()));
    const QPoint to(std::min(right, area.right()), std::min(bottom, area.bottom()));
    if (from.x() > to.x() || from.y() > to.y())
        return {};
    return QRect(from, to);
}

void LatticePolygon::coverRow(int y, int first, std::span<std::uint8_t> row) const
{
    std::fill(row.begin(), row.end(), std::uint8_t{0});
    const std::int64_t last = std::int64_t{first} + static_cast<std::int64_t>(row.size()) - 1;
    auto mark = [&](std::int64_t from, std::int64_t to) {
        from = std::max(from, std::int64_t{first});
        to = std::min(to, last);
        if (from <= to)
            std::fill(
                row.begin() + (from - first), row.begin() + (to - first) + 1, std::uint8_t{1});
    };

    // The inside: each edge that crosses the row, counted half-open so that
    // an edge ending on the row and the next one starting there cross it
    // once between them, and a horizontal edge not at all.
    std::vector<Crossing> crossings;
    const qsizetype n = corners.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QPoint from = corners[i], to = corners[(i + 1) % n];
        if ((from.y() <= y) == (to.y() <= y))
            continue;
        const RowPoint at = pointAtRow(from, to, y);
        crossings.push_back({at.exact ? at.floor : at.floor + 1, to.y() > from.y() ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end(), [](const Crossing &l, const Crossing &r) {
        return l.x < r.x;
    });
    int turns = 0; // the winding number, or the parity of the crossings, so far
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
        turns += crossings[i].direction;
        if (winding ? turns != 0 : turns % 2 != 0)
            mark(crossings[i].x, crossings[i + 1].x - 1);
    }

    // The boundary: the lattice points on each edge at this row, corners
    // and edges of no length included.
    for (qsizetype i = 0; i < n; ++i) {
        const QPoint from = corners[i], to = corners[(i + 1) % n];
        if (y < std::min(from.y(), to.y()) || y > std::max(from.y(), to.y()))
            continue;
        if (from.y() == to.y()) {
            mark(std::min(from.x(), to.x()), std::max(from.x(), to.x()));
        } else if (const RowPoint at = pointAtRow(from, to, y); at.exact) {
            mark(at.floor, at.floor);
        }
    }
}
