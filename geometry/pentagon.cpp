#include "pentagon.h"

#include <algorithm>
#include <compare>
#include <utility>

namespace {

// A product of two coordinate differences, kept as sign and magnitude. A
// difference of two 32-bit values needs 33 bits with its sign but at most 32
// without, so the magnitude of a product always fits in 64 unsigned bits.
struct SignedProduct
{
    int sign;
    std::uint64_t magnitude;
};

int signOf(std::int64_t v) { return (v > 0) - (v < 0); }

std::uint64_t magnitudeOf(std::int64_t v) { return static_cast<std::uint64_t>(v < 0 ? -v : v); }

SignedProduct multiply(std::int64_t a, std::int64_t b)
{
    return {signOf(a) * signOf(b), magnitudeOf(a) * magnitudeOf(b)};
}

// The sign of l - r.
int compare(SignedProduct l, SignedProduct r)
{
    if (l.sign != r.sign)
        return l.sign > r.sign ? 1 : -1;
    const std::strong_ordering byMagnitude = l.magnitude <=> r.magnitude;
    return l.sign * ((byMagnitude > 0) - (byMagnitude < 0));
}

// The edges in the order they are examined: the first edge, then the others
// going backward around the pentagon.
constexpr std::array<std::pair<int, int>, 5> EdgeOrder{{{0, 1}, {4, 0}, {3, 4}, {2, 3}, {1, 2}}};

} // namespace

int EdgeCross(TPixelPoint A, TPixelPoint B, TPixelPoint P)
{
    const SignedProduct along = multiply(std::int64_t{B.X} - A.X, std::int64_t{P.Y} - A.Y);
    const SignedProduct across = multiply(std::int64_t{B.Y} - A.Y, std::int64_t{P.X} - A.X);
    return compare(along, across);
}

namespace pentagon_detail {

bool exactPointInPentagon(const TVertices &vertices, TPixelPoint p)
{
    bool allZero = true;
    for (const auto &[a, b] : EdgeOrder) {
        const int sign = EdgeCross(vertices[a], vertices[b], p);
        if (sign < 0)
            return false;
        allZero &= sign == 0;
    }
    // Five zero terms mean the corners lie on one line (or one point) and p
    // lies on it too; it belongs only where the corners actually reach.
    return !allZero || withinBoundingBox(vertices, p);
}

bool withinBoundingBox(const TVertices &vertices, TPixelPoint p)
{
    const auto [minX, maxX] = std::minmax_element(
        vertices.begin(), vertices.end(), [](TPixelPoint l, TPixelPoint r) { return l.X < r.X; });
    const auto [minY, maxY] = std::minmax_element(
        vertices.begin(), vertices.end(), [](TPixelPoint l, TPixelPoint r) { return l.Y < r.Y; });
    return minX->X <= p.X && p.X <= maxX->X && minY->Y <= p.Y && p.Y <= maxY->Y;
}

} // namespace pentagon_detail
