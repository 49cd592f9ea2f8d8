// The small change of 1-bit masks: their sizes, their alignment, and the grid of 1/32 pixel on
// which outlines are handed to them.
#pragma once

#include <algorithm>
#include <cstdint>

#include "foundation/errors/exceptions.h"
#include "foundation/geometry/rect.h"
#include "foundation/geometry/subpixel.h"

namespace gvf {

inline constexpr int kSubpixelShift = 5;
inline constexpr int32_t kBitsPerMaskWord = 32;

// The pixel that holds a point of the fine grid.
constexpr VPoint PixelOf(VPoint point) {
  return {point.v >> kSubpixelShift, point.h >> kSubpixelShift};
}

// The pixels that a rectangle of the fine grid reaches into.
constexpr VRect PixelsCovering(const VRect& rect) {
  const auto roundUp = [](int64_t edge) {
    return (edge + kSubpixelsPerPixel - 1) >> kSubpixelShift;
  };
  return VRect::FromEdges(rect.left >> kSubpixelShift, rect.top >> kSubpixelShift,
                          roundUp(rect.right), roundUp(rect.bottom));
}

// Saturates.
constexpr VRect ScaledRect(const VRect& rect, VPoint factors) {
  const auto scale = [](int64_t edge, int32_t factor) {
    return SaturateCast<int32_t>(edge * factor);
  };
  return {scale(rect.top, factors.v), scale(rect.left, factors.h), scale(rect.bottom, factors.v),
          scale(rect.right, factors.h)};
}

constexpr VRect ToSubpixelRect(const VRect& pixels) {
  return ScaledRect(pixels, {kSubpixelsPerPixel, kSubpixelsPerPixel});
}

// Whether the two meet when their edges count as theirs.
constexpr bool RectsTouch(const VRect& a, const VRect& b) {
  return a.top <= b.bottom && b.top <= a.bottom && a.left <= b.right && b.left <= a.right;
}

constexpr VPoint Transposed(VPoint point) { return {point.h, point.v}; }
constexpr VRect Transposed(const VRect& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}
constexpr void Transpose(VPoint& point) { point = Transposed(point); }

// -1 above the top edge, 1 below the bottom edge, otherwise 0.
constexpr int VerticalSide(int32_t v, const VRect& rect) {
  return (v > rect.bottom) - (v < rect.top);
}

// The first or last `count` bits of a word, from none to all.
constexpr uint32_t LowBits(int count) { return static_cast<uint32_t>((uint64_t{1} << count) - 1); }
constexpr uint32_t HighBits(int count) { return ~LowBits(kBitsPerMaskWord - count); }
constexpr uint8_t LowBitsOfByte(int count) { return static_cast<uint8_t>(LowBits(count)); }

constexpr int32_t WordsForBits(int32_t bits) {
  return static_cast<int32_t>((int64_t{bits} + kBitsPerMaskWord - 1) >> 5);
}

// Widens the rectangle to whole words.
constexpr void AlignMaskColumns(VRect& rect) {
  rect.left &= -kBitsPerMaskWord;
  rect.right = WrappingMultiply(WordsForBits(rect.right), kBitsPerMaskWord);
}

// Grows a band by the reach of the largest marker, and then to multiples of 16 rows and to words.
constexpr void OutsetMaskBand(VRect& rect) {
  rect += VRect(-8, -16, 8 + 15, 16);
  rect.top &= ~15;
  rect.bottom &= ~15;
  AlignMaskColumns(rect);
}

// Room for a band of this size after OutsetMaskBand, wherever it lies.
constexpr int64_t MaskBandBytes(VPoint size) {
  return ((int64_t{size.h} + 94) >> 5) * 4 * ((int64_t{size.v} + 46) & ~15);
}

// For a rectangle that is whole bytes wide.
constexpr int64_t MaskAreaBytes(const VRect& rect) {
  return int64_t{rect.Width() >> 3} * rect.Height();
}

// Answers the rows of this width, at least 8 pixels, that `budget` bytes hold, and cuts the
// rectangle down to them.
constexpr int32_t FitMaskRows(VRect& rect, int32_t budget) {
  Require(rect.Width() >= 8);
  const int32_t rows = budget / (rect.Width() >> 3);
  rect.bottom = rect.top + std::min(rows, rect.Height());
  return rows;
}

}  // namespace gvf
