#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "foundation/geometry/point.h"

namespace gvf {

class SReadStream;
class SWriteStream;

// How much of a duotone ink is printed for each of 13 tones. Both are in thousandths.
struct TransferCurve {
  static constexpr std::array<int16_t, 13> kInputs = {0,   50,  100, 200, 300, 400, 500,
                                                      600, 700, 800, 900, 950, 1000};

  // Samples a smooth curve through at most 16 points whose coordinates are 0..255.
  static TransferCurve FromControlPoints(std::span<const GPoint> points);

  void Read(SReadStream& stream);
  void Write(SWriteStream& stream) const;

  // Leaves a straight line of just its two ends.
  void Reset();
  bool IsStraight() const { return CountBentPoints() == 0; }
  // The points whose value differs from their input.
  int32_t CountBentPoints() const;

  // The smooth curve through the points, on samples: both index and entry have 255 as no ink. With
  // fewer than two points it is straight.
  std::array<uint8_t, 256> MakeTable() const;

  bool operator==(const TransferCurve&) const = default;

  // A negative value means that there is no point at that input.
  std::array<int16_t, kInputs.size()> values{};
};

}  // namespace gvf
