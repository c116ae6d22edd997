// libFuzzer target: arbitrary corners and point, compared with the 128-bit
// reference. Any difference aborts, and the sanitizers catch undefined
// arithmetic on the way.

#include "pentagon.h"
#include "support/reference_geometry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::int32_t values[12] = {};
    std::memcpy(values, data, std::min(size, sizeof values));
    // A byte after the coordinates shrinks them all, so that the fuzzer
    // reaches the plain arithmetic of on-screen coordinates as easily as the
    // exact path of the far ones.
    if (size > sizeof values)
        for (std::int32_t &v : values)
            v >>= data[sizeof values] % 32;
    TVertices v;
    for (std::size_t i = 0; i < 5; ++i)
        v[i] = {values[2 * i], values[2 * i + 1]};
    const TPixelPoint p{values[10], values[11]};

    if (PointInPentagon(v, p) != reference::pointInPentagon(v, p))
        std::abort();
    for (std::size_t i = 0; i < 5; ++i)
        if (EdgeCross(v[i], v[(i + 1) % 5], p) != reference::edgeSign(v[i], v[(i + 1) % 5], p))
            std::abort();
    return 0;
}
