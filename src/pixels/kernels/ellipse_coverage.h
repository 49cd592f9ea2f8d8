#pragma once

#include <cstddef>
#include <cstdint>

namespace gvf {

// Writes the anti-aliased coverage of the ellipse that fills a box, which must not be empty. `top`
// and `left` place the plane in the box; it may overhang by less than half the box on each side.
void RenderEllipseCoverage8(uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t dstRowBytes,
                            int32_t boxHeight, int32_t boxWidth, int32_t top, int32_t left);

}  // namespace gvf
