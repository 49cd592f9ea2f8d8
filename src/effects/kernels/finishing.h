// The last steps from a 16-bit effect plane to coverage.

#pragma once

#include <cstdint>

#include "effects/kernels/fx_plane.h"
#include "foundation/geometry/point.h"
#include "pixels/storage/tile/mask_plane.h"

namespace gvf::fx {

// Scatters the samples that are not 0 by up to half of `amount`. The noise depends only on the
// place in the layer, of which `origin` is the first sample's, so pieces join without seams.
void AddNoise16(SampleRows<uint16_t> samples, GPoint origin, int32_t rows, int32_t cols,
                int32_t amount);

// Satin: the high byte of |a - b|, or of its inverse.
void DifferencePlanes(SampleRows<const uint16_t> a, SampleRows<const uint16_t> b,
                      SampleRows<uint8_t> result, int32_t rows, int32_t cols, bool invert);

// The same between the samples at plus and minus (dx, dy); `plane` has that margin on each side.
void OffsetDifference(SampleRows<const uint16_t> plane, SampleRows<uint8_t> result, int32_t rows,
                      int32_t cols, int32_t dx, int32_t dy, bool invert);

// The planes' first samples go to the mask's top-left corner. Both answer true.
bool ConvertPlane88ToMask(const FXPlane& values, MaskPlane& mask);
bool ToeConvertToMask(int32_t toeThreshold, const FXPlane& values, const FXPlane& limits,
                      MaskPlane& mask);

}  // namespace gvf::fx
