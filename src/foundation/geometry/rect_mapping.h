#pragma once

#include <cstdint>

#include "foundation/geometry/double_rect.h"
#include "foundation/geometry/rect.h"

namespace gvf {

enum class MapRounding : int32_t {
  kFloor = 0,
  kHalfUp = 1,
  kCeiling = 2,
  kUnitCenter = 3,  // The floor of where the middle of the unit goes.
  kHalfDown = 4,
};

// The first five round both corners as MapRounding does.
enum class CornerRounding : int32_t {
  kFloor = 0,
  kHalfUp = 1,
  kCeiling = 2,
  kUnitCenter = 3,  // Maps the first and the last pixel, so one pixel never vanishes.
  kHalfDown = 4,
  kOutward = 5,
  kInward = 6,
  kUnitFloor = 7,  // As kUnitCenter, by each pixel's top left.
};

// value * numerator / denominator, exactly rounded and saturated at a magnitude of 2^31 - 1. Note
// that the denominator comes first. With a zero denominator the result is the range's end on the
// value's side, except that 0 stays 0 and that a ratio of 0 / 0 counts as 1.
int32_t MulDivRound(int32_t value, int32_t denominator, int32_t numerator, MapRounding rounding);

constexpr double ScaleDouble(double value, int32_t denominator, int32_t numerator) {
  return numerator * value / denominator;
}
constexpr double MulDivDouble(int32_t value, int32_t denominator, int32_t numerator) {
  return ScaleDouble(value, denominator, numerator);
}

// Follows one axis of a RectMapping from unit to unit without dividing.
struct LineStepState {
  int32_t quotient = 0;
  int32_t remainder = 0;
  int32_t error = 0;
  int32_t denominator = 0;

  // How far the mapped coordinate moves with the next source unit.
  constexpr int32_t Step() {
    const int32_t room = denominator - remainder;
    const bool carries = error >= room;
    error += carries ? -room : remainder;
    return quotient + (carries ? 1 : 0);
  }
};

// Maps one rectangle onto another, each axis by its own exact ratio. Sizes should be from 0 to
// below 2^30. The default mapping leaves integer coordinates as they are.
class RectMapping {
 public:
  struct Stepping {
    VPoint start;
    LineStepState horizontal;
    LineStepState vertical;
  };

  constexpr RectMapping() = default;
  constexpr RectMapping(VPoint sourceSize, VPoint destinationSize)
      : sourceSize_(sourceSize), destinationSize_(destinationSize) {}
  constexpr RectMapping(const VRect& from, const VRect& to)
      : sourceOrigin_(from.TopLeft()),
        destinationOrigin_(to.TopLeft()),
        sourceSize_(from.Size()),
        destinationSize_(to.Size()) {}

  int32_t MapCoordinate(int32_t coordinate, bool horizontal, MapRounding rounding) const;
  VPoint MapPoint(VPoint point, MapRounding rounding) const;
  VRect MapRect(const VRect& rect, CornerRounding rounding) const;

  // Without rounding. These need a source size that is not zero.
  double MapCoordinateDouble(double coordinate, bool horizontal) const;
  DoublePoint MapDoublePoint(DoublePoint point) const;
  DoublePoint MapPointToDouble(VPoint point) const { return MapDoublePoint(DoublePoint(point)); }
  DoubleRect MapDoubleRect(const DoubleRect& rect) const;
  DoubleRect MapRectToDouble(const VRect& rect) const { return MapDoubleRect(DoubleRect(rect)); }

  void GetRects(VRect& source, VRect& destination) const;
  void GetSizes(VPoint& sourceSize, VPoint& destinationSize) const;

  constexpr bool IsIdentity() const {
    return sourceOrigin_ == destinationOrigin_ && sourceSize_ == destinationSize_;
  }

  // The same origins and the same ratios. One with a zero source size equals none, not even itself.
  bool operator==(const RectMapping& other) const;

  // Exchanges source and destination.
  void Invert();

  void ScaleDestination(VPoint factor);

  // Where the middle of a source unit goes, and steppers for the units after it. Throws
  // AssertionFailedException when the source is empty.
  Stepping StartStepping(VPoint unit) const;

 private:
  VPoint sourceOrigin_;
  VPoint destinationOrigin_;
  VPoint sourceSize_;
  VPoint destinationSize_;
};

}  // namespace gvf
