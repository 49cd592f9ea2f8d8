/*
 * Turns fixed-point sizes into whole pixels and moves the edges of rectangles by them. Sizes are
 * first limited, scaled or widened, then rounded, and the growth functions pass the result to one
 * helper that adds it to the four edges in 64 bits and saturates. The growth functions change the
 * caller's rectangle in place, so calls add up when made one after another.
 */
#include "style/effects/effect_geometry.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "foundation/errors/exceptions.h"
#include "pixels/storage/channel/channel_scanners.h"
#include "style/effects/effect_limits.h"

namespace gvf {
namespace {

// The border that a distance map needs beyond its radius.
constexpr int32_t kDistanceMapMargin = 2;
constexpr int32_t kMaxOffsetLevel = 7;

// Rounds toward positive infinity, not away from zero: at level 2, 5 becomes 2 and -5 becomes -1.
int64_t ShiftRoundingUp(int64_t value, int32_t level) {
  return (value + (int64_t{1} << level) - 1) >> level;
}

// The offsets are 64 bits wide, so each sum is formed without overflow and only then cut to the
// range of a coordinate.
void MoveEdges(GRect& rect, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  rect = {SaturateCast<int32_t>(rect.left + left), SaturateCast<int32_t>(rect.top + top),
          SaturateCast<int32_t>(rect.right + right), SaturateCast<int32_t>(rect.bottom + bottom)};
}

}  // namespace

void CheckLayerFXLogic(bool condition) {
  if (condition) return;
  ThrowOperationFailed(
      "$$$/Err/Tesselwick/LayerFX/BadLayerFXLogic="
      "There was a logic error while processing layer effects.");
}

Fixed RoundAwayToPixel(Fixed value) {
  // Rounds the magnitude up and puts the sign back, so -3.2 pixels become -4. The whole part of a
  // Fixed has 16 bits, hence the saturation before converting back.
  const int64_t pixels = SignOf(value) * ShiftRoundingUp(Magnitude(value), kFixedBits);
  return LongToFixed(SaturateCast<int16_t>(pixels));
}

Fixed ScaleBlurSize(Fixed size, int32_t level) {
  // Widening comes after scaling, so a blur does not vanish at a low resolution: 5 pixels at level
  // 3 are 0.625, and become 2.
  return RoundAwayToPixel(WidenToSmallestBlur(static_cast<Fixed>(ShiftRoundingUp(size, level))));
}

Fixed ScaleToPixel(Fixed value, int32_t level) {
  const int64_t bias = SignOf(value) * ((int64_t{1} << level) - 1);
  return RoundAwayToPixel(SaturateCast<Fixed>((value + bias) >> level));
}

Fixed ScaleToPixelAtLeastOne(Fixed value, int32_t level) {
  const Fixed scaled = ScaleToPixel(value, level);
  if (scaled != 0) return scaled;
  return value >= 0 ? kFixedOne : -kFixedOne;
}

SizeSplit SplitSizeBySpread(Fixed spreadPercent, Fixed size) {
  // The stored values may lie outside the range that can be rendered, so they are limited before
  // any arithmetic.
  const int32_t percent = FixedToLong(LimitForRendering(EffectMeasure::kSpread, spreadPercent));
  const int32_t pixels = FixedToLong(LimitForRendering(EffectMeasure::kBlur, size));
  const int32_t spread = RoundToInt32(percent * 0.01 * pixels);
  // The blur is what the spread leaves over, so the two parts add up to the whole size: 50 percent
  // of 10 pixels gives 5 and 5.
  return {LongToFixed(pixels - spread), LongToFixed(spread)};
}

void GrowRect(GRect& rect, int32_t before, int32_t after) {
  MoveEdges(rect, -int64_t{before}, -int64_t{before}, after, after);
}

void MoveRect(GRect& rect, GPoint offset) {
  MoveEdges(rect, offset.x, offset.y, offset.x, offset.y);
}

void GrowByBlur(GRect& rect, Fixed blur) {
  if (blur <= 0) return;
  // A blur of 1 is widened to 2 and so reaches 1 pixel left and up, and 2 right and down.
  const int32_t pixels = PixelExtent(WidenToSmallestBlur(blur));
  GrowRect(rect, pixels - 1, pixels);
}

void GrowByRadius(GRect& rect, Fixed radius) {
  if (radius <= 0) return;
  const int32_t pixels = PixelExtent(radius);
  GrowRect(rect, pixels, pixels - 1);
}

void GrowByRadiusPlusTwo(GRect& rect, Fixed radius) {
  // Unlike the two functions above, a radius of 0 still grows the rectangle, by the margin of 2.
  if (radius < 0) return;
  const int32_t margin = PixelExtent(radius) + kDistanceMapMargin;
  GrowRect(rect, margin, margin);
}

void GrowBySpread(GRect& rect, Fixed spread) {
  // Checked before the rectangle is touched, so a spread of 1.5 pixels throws and leaves it
  // unchanged.
  CheckLayerFXLogic(spread % kFixedOne == 0);
  const int32_t margin = std::abs(FixedToLong(spread)) + kDistanceMapMargin;
  GrowRect(rect, margin, margin);
}

void GrowByOffset(GRect& rect, int32_t dx, int32_t dy) {
  const int32_t across = Magnitude(static_cast<int16_t>(dx));
  const int32_t down = Magnitude(static_cast<int16_t>(dy));
  MoveEdges(rect, -across, -down, across, down);
}

void PinRectBetween(GRect& rect, const GRect& outer, const GRect& inner) {
  // The order matters: `inner` is added last, so the result covers it even where it sticks out of
  // `outer`.
  rect = rect.Intersect(outer) | inner;
}

void ClipToNonZeroBounds(GRect& rect, const TiledChannel& channel) {
  // An empty rectangle stays as it is, without a search through the channel.
  if (!rect.IsEmpty()) rect = rect & FindNonZeroBounds(channel);
}

GPoint ScalePointUp(GPoint point, int32_t level) {
  return {static_cast<int32_t>(ShiftRoundingUp(point.x, level)),
          static_cast<int32_t>(ShiftRoundingUp(point.y, level))};
}

DoublePoint ScalePointOffset(DoublePoint base, DoublePoint direction, int32_t level) {
  Require(level >= 0 && level <= kMaxOffsetLevel);
  return base + direction * (1.0 / (1 << level));
}

Fixed RangeToSlope(int32_t& low, int32_t& high) {
  if (low > high) std::swap(low, high);
  if (low == high) {
    // Capping at 254 leaves room for the upper end within a byte: 255 and 255 become 254 and 255,
    // while 10 and 10 become 10 and 11. It also keeps the division below from dividing by zero.
    low = std::min(low, 254);
    high = low + 1;
  }
  return DoubleToFixed(255.0 / (high - low));
}

}  // namespace gvf
