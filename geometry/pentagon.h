#pragma once

// The pentagon that the main window draws, and the test that decides whether
// a point of the drawing area belongs to it. Free of any window or drawing
// code: only the standard library.

#include <array>
#include <cstdint>

// A point on the drawing area, in pixels from its top-left corner, Y downward.
struct TPixelPoint
{
    std::int32_t X;
    std::int32_t Y;

    friend bool operator==(const TPixelPoint &, const TPixelPoint &) = default;
};

// The corners P1 to P5, in order around the pentagon.
using TVertices = std::array<TPixelPoint, 5>;

// The corners the polygon button loads: left, top, right, lower right, lower
// left. On a Y-down screen this path runs clockwise around a convex shape,
// the order PointInPentagon relies on.
inline constexpr TVertices DefaultVertices{{
    {200, 200},
    {300, 100},
    {400, 200},
    {350, 300},
    {250, 300},
}};

// The sign (-1, 0 or +1) of the edge term
//     (B.X - A.X) * (P.Y - A.Y) - (B.Y - A.Y) * (P.X - A.X)
// for the directed edge A->B, exact for all 32-bit coordinates. Zero means P
// lies on the line through A and B; with the corners in clockwise screen
// order, a point inside the pentagon is on the non-negative side of every
// edge.
int EdgeCross(TPixelPoint A, TPixelPoint B, TPixelPoint P);

// True when P lies inside the pentagon or on its boundary. The corners must
// run clockwise (on screen) around a convex shape; nothing checks that. When
// the corners collapse onto one point or one line, so that every edge term is
// zero, P belongs exactly when it lies within the corners' bounding box.
inline bool PointInPentagon(const TVertices &Vertices, TPixelPoint P);

// ---------------------------------------------------------------------------
// Implementation. The common case is inline: it is a few dozen
// instructions, and a call would cost a good part of that again.

namespace pentagon_detail {

// Coordinates in [-2^30, 2^30) give differences below 2^31 in magnitude,
// products below 2^62 and edge terms below 2^63: plain 64-bit arithmetic is
// then exact. That covers every point a window can report.
inline bool fitsPlainArithmetic(const TVertices &vertices, TPixelPoint p)
{
    // Adding 2^30 maps [-2^30, 2^30) onto [0, 2^31); any value outside sets
    // the top bit. Unsigned arithmetic wraps, never overflows. Written out
    // rather than looped, which GCC does not unroll at -O2.
    constexpr std::uint32_t half = 1u << 30;
    auto bits = [](TPixelPoint q) {
        return (static_cast<std::uint32_t>(q.X) + half) | (static_cast<std::uint32_t>(q.Y) + half);
    };
    const auto &[p1, p2, p3, p4, p5] = vertices;
    return ((bits(p) | bits(p1) | bits(p2) | bits(p3) | bits(p4) | bits(p5)) >> 31) == 0;
}

inline std::int64_t plainEdgeTerm(TPixelPoint a, TPixelPoint b, TPixelPoint p)
{
    return (std::int64_t{b.X} - a.X) * (std::int64_t{p.Y} - a.Y)
           - (std::int64_t{b.Y} - a.Y) * (std::int64_t{p.X} - a.X);
}

// The test through EdgeCross, for coordinates far off any screen.
bool exactPointInPentagon(const TVertices &vertices, TPixelPoint p);

// Whether p lies within the corners' bounding box.
bool withinBoundingBox(const TVertices &vertices, TPixelPoint p);

} // namespace pentagon_detail

inline bool PointInPentagon(const TVertices &Vertices, TPixelPoint P)
{
    using namespace pentagon_detail;
    if (!fitsPlainArithmetic(Vertices, P)) [[unlikely]]
        return exactPointInPentagon(Vertices, P);

    // The edges in the order the exact path examines them. All five terms
    // are computed without branches: the answer is the one that stopping at
    // the first negative term gives, without the cost of predicting where
    // that stop comes.
    const auto &[p1, p2, p3, p4, p5] = Vertices;
    const std::int64_t t12 = plainEdgeTerm(p1, p2, P);
    const std::int64_t t51 = plainEdgeTerm(p5, p1, P);
    const std::int64_t t45 = plainEdgeTerm(p4, p5, P);
    const std::int64_t t34 = plainEdgeTerm(p3, p4, P);
    const std::int64_t t23 = plainEdgeTerm(p2, p3, P);

    // The OR of the terms is zero only when every term is, and negative
    // exactly when one of them is.
    const std::int64_t all = t12 | t51 | t45 | t34 | t23;
    if (all == 0) [[unlikely]]
        return withinBoundingBox(Vertices, P);
    return all >= 0;
}
