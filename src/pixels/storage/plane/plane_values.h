#pragma once

// The small value functions of the plane engine: 16-bit levels, bit offsets, matte bytes and
// rectangles between the levels of a pyramid.

#include <cstdint>

#include "foundation/geometry/rect.h"

namespace gvf {

// The full scale of a 16-bit level.
inline constexpr int32_t kLevel16Max = 32768;

// A byte on the 0..32768 scale; Level16ToByte takes it back exactly.
constexpr uint16_t Level16FromByte(uint8_t byte) {
  return static_cast<uint16_t>((byte * 257 + 1) >> 1);
}
constexpr uint8_t Level16ToByte(uint16_t level) {
  return static_cast<uint8_t>((level * 255 + 16384) >> 15);
}
constexpr double Level16ToDouble(uint16_t level) { return level * (1.0 / kLevel16Max); }

// The bit at which sample `x` of a row of `depth`-bit samples starts within its byte.
constexpr int32_t BitOffsetOf(int32_t x, int32_t depth) { return (x * depth) & 7; }

// What a plane is matted against.
enum class MatteKind : int32_t { kNone = 0, kBlack = 1, kGray = 2, kWhite = 3 };

// The byte of a matte: black 0, white 255, gray and anything else 128.
constexpr uint8_t MatteByte(int32_t kind) {
  switch (static_cast<MatteKind>(kind)) {
    case MatteKind::kBlack:
      return 0;
    case MatteKind::kWhite:
      return 255;
    default:
      return 128;
  }
}

// Carries a rectangle between levels that are powers of two apart: towards a coarser level the
// edges shift right, the bottom and right rounded up; towards a finer one they shift left.
constexpr VRect ScaleRectBetweenLevels(int16_t toLevel, const VRect& rect, int16_t fromLevel) {
  if (toLevel > fromLevel) {
    const int32_t shift = toLevel - fromLevel;
    const int32_t roundUp = (int32_t{1} << shift) - 1;
    return {rect.top >> shift, rect.left >> shift, (rect.bottom + roundUp) >> shift,
            (rect.right + roundUp) >> shift};
  }
  if (toLevel < fromLevel) {
    const int32_t shift = fromLevel - toLevel;
    const auto up = [shift](int32_t value) {
      return static_cast<int32_t>(static_cast<uint32_t>(value) << shift);
    };
    return {up(rect.top), up(rect.left), up(rect.bottom), up(rect.right)};
  }
  return rect;
}

// Packed 8-bit colours of four bytes.
inline void OpaqueWhitePixel(uint8_t pixel[4]) { pixel[0] = pixel[1] = pixel[2] = pixel[3] = 255; }
inline void OpaqueBlackPixel(uint8_t pixel[4]) {
  pixel[0] = pixel[1] = pixel[2] = 0;
  pixel[3] = 255;
}

}  // namespace gvf
