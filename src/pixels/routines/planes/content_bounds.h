#pragma once

// The smallest rectangle around what a plane holds.

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/rect.h"
#include "pixels/routines/plane_descriptor.h"

namespace gvf::routines {

// The bounds of the samples unequal to `background`, counted from the plane's first sample. When
// there are none it is the empty (top = rows, left = cols, bottom = 0, right = 0).
template <class Sample>
VRect BoundsOfNonValue(const Sample* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes,
                       Sample background);
inline constexpr auto& BoundsOfNonValue8 = BoundsOfNonValue<uint8_t>;
inline constexpr auto& BoundsOfNonValue16 = BoundsOfNonValue<uint16_t>;
inline constexpr auto& BoundsOfNonValueFloat = BoundsOfNonValue<float>;

// The background is 255 or 0.
VRect BoundsOfNonBackground8(const uint8_t* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes,
                             bool whiteBackground);

// Looks for samples of at least half scale or, with `dark`, for those whose inverse is. `rect`
// comes in as the plane's position and, if any is found, goes out as their bounds.
template <class Sample>
bool ThresholdBounds(const ConstPlaneDescriptor& plane, VRect& rect, bool dark);
inline constexpr auto& ThresholdBounds8 = ThresholdBounds<uint8_t>;
inline constexpr auto& ThresholdBounds16 = ThresholdBounds<uint16_t>;
inline constexpr auto& ThresholdBoundsFloat = ThresholdBounds<float>;

}  // namespace gvf::routines
