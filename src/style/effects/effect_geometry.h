// The rounding and growth rules that effect bounds and effect renderers share. Rectangles and sizes
// saturate. A level is the number of times that the resolution has been halved.

#pragma once

#include <cstdint>

#include "foundation/geometry/double_point.h"
#include "foundation/geometry/rect.h"
#include "foundation/math/fixed.h"

namespace gvf {

class TiledChannel;

// Throws the logic error of the layer effects unless `condition` holds.
void CheckLayerFXLogic(bool condition);

// --- Sizes

// The pixels that a positive size touches; a single 1/65536 beyond a whole number does not count.
constexpr int32_t PixelExtent(Fixed size) {
  return static_cast<int32_t>((int64_t{size} + kFixedOne - 2) >> kFixedBits);
}

// A soft blur cannot be narrower than two pixels, unless it is none at all.
constexpr Fixed WidenToSmallestBlur(Fixed blur) {
  return blur > 0 && blur < 2 * kFixedOne ? 2 * kFixedOne : blur;
}

constexpr int32_t KernelWidthOfRadius(Fixed radius) {
  return radius > 0 ? 2 * PixelExtent(radius) + 1 : 0;
}

// These four give whole pixels, rounded away from zero.
Fixed RoundAwayToPixel(Fixed value);
Fixed ScaleBlurSize(Fixed size, int32_t level);
Fixed ScaleToPixel(Fixed value, int32_t level);
Fixed ScaleToPixelAtLeastOne(Fixed value, int32_t level);

// Both in whole pixels.
struct SizeSplit {
  Fixed blur;
  Fixed spread;
};

// Divides the size of a shadow or glow into a solid and a blurred part. Takes the stored values,
// and limits them for rendering.
SizeSplit SplitSizeBySpread(Fixed spreadPercent, Fixed size);

// --- Rectangles

// Moves the left and top edges out by `before`, the right and bottom ones by `after`.
void GrowRect(GRect& rect, int32_t before, int32_t after);
void MoveRect(GRect& rect, GPoint offset);

// A soft blur reaches one pixel further right and down than left and up, so its source lies one
// further left and up. The first is the reach, and widens the blur; the second is the source.
void GrowByBlur(GRect& rect, Fixed blur);
void GrowByRadius(GRect& rect, Fixed radius);

// For a distance map, which reaches alike in both directions. Nothing for a negative radius.
void GrowByRadiusPlusTwo(GRect& rect, Fixed radius);

// The same for a spread or choke. One that is not whole pixels is a logic error.
void GrowBySpread(GRect& rect, Fixed spread);
inline void GrowBySpreadReverse(GRect& rect, Fixed spread) { GrowBySpread(rect, spread); }

// Grows on both sides of each axis. Only the low 16 bits of the offset count.
void GrowByOffset(GRect& rect, int32_t dx, int32_t dy);

// Limits the rectangle to `outer`, then extends it to include `inner`.
void PinRectBetween(GRect& rect, const GRect& outer, const GRect& inner);

void ClipToNonZeroBounds(GRect& rect, const TiledChannel& channel);

// --- Points and numbers

// Rounds up.
GPoint ScalePointUp(GPoint point, int32_t level);

// base + direction / 2^level, for a level of 0..7.
DoublePoint ScalePointOffset(DoublePoint base, DoublePoint direction, int32_t level);

// Of the low 16 bits.
constexpr int32_t TwiceAbs16(int32_t value) { return 2 * Magnitude(static_cast<int16_t>(value)); }

// Orders the ends of a range of bytes and parts them by at least 1, then gives the slope that
// stretches the range to 0..255.
Fixed RangeToSlope(int32_t& low, int32_t& high);

}  // namespace gvf
