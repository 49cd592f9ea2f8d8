/*
 * Maps coordinates, points and rectangles from a source frame to a destination frame by integer
 * ratios. MapRect goes through MapPoint to MapCoordinate, which takes the distance from the source
 * origin, scales it in ScaleOffset and adds the destination origin. The double versions take the
 * same path without rounding. StartStepping maps one unit this way and hands what the rounding
 * left over to steppers, which reach the following units without dividing.
 */
#include "foundation/geometry/rect_mapping.h"

#include <algorithm>
#include <utility>

#include "foundation/errors/exceptions.h"
#include "foundation/math/wide.h"

namespace gvf {
namespace {

// What to add to twice the product so that the floor of the quotient rounds as asked.
Wide RoundingBias(MapRounding rounding, Wide denominator, Wide numerator) {
  // With a remainder of 1 over 2 the caller takes the floor of (2 + bias) / 4: half up and ceiling
  // give 1, half down and floor give 0. The biases count on a positive denominator.
  switch (rounding) {
    case MapRounding::kHalfUp:
      return denominator;
    case MapRounding::kCeiling:
      return 2 * denominator - 1;
    case MapRounding::kUnitCenter:
      // The middle of a unit is value + 1/2, and that half times the numerator, doubled, is the
      // numerator. From size 3 to 5, unit 1 goes to floor(15 / 6) = 2, where kFloor gives 1.
      return numerator;
    case MapRounding::kHalfDown:
      return denominator - 1;
    case MapRounding::kFloor:
      break;
  }
  return 0;
}

// MulDivRound for a value of up to 33 bits: the distance between any two coordinates.
int32_t ScaleOffset(Wide value, int32_t denominator, int32_t numerator, MapRounding rounding) {
  if (denominator == 0) {
    if (numerator == 0 || value == 0) return SaturateCast<int32_t>(value);
    return value > 0 ? INT32_MAX : INT32_MIN;
  }
  // Twice the product could pass 64 bits, so only the remainder is doubled.
  const Wide product = value * numerator;
  // This truncates and leaves a negative remainder for a negative product, which the floor below
  // corrects. With kFloor, -1 * 1 / 2 has whole 0 and rest -1, and floor(-2 / 4) makes it -1.
  const Wide whole = product / denominator;
  const Wide twiceRest =
      2 * (product % denominator) + RoundingBias(rounding, denominator, numerator);
  const Wide rounded = whole + FloorDivide(twiceRest, 2 * Wide{denominator});
  return std::max(SaturateCast<int32_t>(rounded), -INT32_MAX);
}

// The stepper of one axis, standing `offset` units from the source's origin.
LineStepState StartLine(Wide offset, int32_t sourceSize, int32_t destinationSize, int32_t reached) {
  // In half units, because it follows the middle of each unit.
  const Wide denominator = 2 * Wide{sourceSize};
  // What is left of the mapped middle beyond `reached`, in units of 1 / denominator. From size 3
  // to 5, offset 0 leaves 5 of 6; with quotient 1 and remainder 4, the first step moves by 2 and
  // leaves 3. The products can pass 64 bits, hence Wide128.
  const Wide128 error =
      Wide128Multiply(2 * offset + 1, destinationSize) - Wide128Multiply(reached, denominator);
  const Wide quotient = FloorDivide(destinationSize, sourceSize);
  return {.quotient = static_cast<int32_t>(quotient),
          .remainder = SaturateCast<int32_t>(2 * (destinationSize - quotient * sourceSize)),
          .error = static_cast<int32_t>(std::clamp<Wide128>(error, INT32_MIN, INT32_MAX)),
          .denominator = SaturateCast<int32_t>(denominator)};
}

VRect RectAt(VPoint origin, VPoint size) { return VRect(0, 0, size.v, size.h) + origin; }

}  // namespace

int32_t MulDivRound(int32_t value, int32_t denominator, int32_t numerator, MapRounding rounding) {
  return ScaleOffset(value, denominator, numerator, rounding);
}

int32_t RectMapping::MapCoordinate(int32_t coordinate, bool horizontal,
                                   MapRounding rounding) const {
  const auto axis = horizontal ? &VPoint::h : &VPoint::v;
  // Wide, since the distance can pass 32 bits; adding the destination origin afterwards wraps.
  const int32_t offset = ScaleOffset(Wide{coordinate} - sourceOrigin_.*axis, sourceSize_.*axis,
                                     destinationSize_.*axis, rounding);
  return WrappingAdd(offset, destinationOrigin_.*axis);
}

VPoint RectMapping::MapPoint(VPoint point, MapRounding rounding) const {
  return {MapCoordinate(point.v, false, rounding), MapCoordinate(point.h, true, rounding)};
}

VRect RectMapping::MapRect(const VRect& rect, CornerRounding rounding) const {
  const auto mapCorners = [&](MapRounding first, MapRounding second, VPoint inset = {}) {
    const VPoint start = MapPoint(rect.TopLeft(), first);
    // With an inset the last pixel is mapped, not the edge after it. From size 4 to 2, the pixel
    // from 0 to 1 becomes 0 to 1, while kFloor on both edges gives 0 to 0.
    const VPoint end = MapPoint(VPoint(rect.bottom, rect.right) - inset, second) + inset;
    return VRect(start.v, start.h, end.v, end.h);
  };
  constexpr VPoint kOnePixel(1, 1);
  switch (rounding) {
    case CornerRounding::kUnitCenter:
      return mapCorners(MapRounding::kUnitCenter, MapRounding::kUnitCenter, kOnePixel);
    case CornerRounding::kUnitFloor:
      return mapCorners(MapRounding::kFloor, MapRounding::kFloor, kOnePixel);
    case CornerRounding::kOutward:
      return mapCorners(MapRounding::kFloor, MapRounding::kCeiling);
    case CornerRounding::kInward:
      return mapCorners(MapRounding::kCeiling, MapRounding::kFloor);
    default:
      // The cast relies on the first five values of both enums staying the same.
      return mapCorners(static_cast<MapRounding>(rounding), static_cast<MapRounding>(rounding));
  }
}

double RectMapping::MapCoordinateDouble(double coordinate, bool horizontal) const {
  const auto axis = horizontal ? &VPoint::h : &VPoint::v;
  return ScaleDouble(coordinate - sourceOrigin_.*axis, sourceSize_.*axis, destinationSize_.*axis) +
         destinationOrigin_.*axis;
}

DoublePoint RectMapping::MapDoublePoint(DoublePoint point) const {
  return {MapCoordinateDouble(point.v, false), MapCoordinateDouble(point.h, true)};
}

DoubleRect RectMapping::MapDoubleRect(const DoubleRect& rect) const {
  const DoublePoint start = MapDoublePoint(rect.TopLeft());
  const DoublePoint end = MapDoublePoint(rect.BottomRight());
  return {start.v, start.h, end.v, end.h};
}

void RectMapping::GetRects(VRect& source, VRect& destination) const {
  source = RectAt(sourceOrigin_, sourceSize_);
  destination = RectAt(destinationOrigin_, destinationSize_);
}

void RectMapping::GetSizes(VPoint& sourceSize, VPoint& destinationSize) const {
  sourceSize = sourceSize_;
  destinationSize = destinationSize_;
}

bool RectMapping::operator==(const RectMapping& other) const {
  const auto sameRatio = [&](int32_t VPoint::*axis) {
    // Products are compared crosswise, so 2 to 4 equals 3 to 6. Without the zero tests, a size of
    // 0 to 0 would match any ratio.
    return sourceSize_.*axis != 0 && other.sourceSize_.*axis != 0 &&
           CompareProducts(sourceSize_.*axis, other.destinationSize_.*axis, destinationSize_.*axis,
                           other.sourceSize_.*axis) == 0;
  };
  return sameRatio(&VPoint::v) && sameRatio(&VPoint::h) && sourceOrigin_ == other.sourceOrigin_ &&
         destinationOrigin_ == other.destinationOrigin_;
}

void RectMapping::Invert() {
  std::swap(sourceOrigin_, destinationOrigin_);
  std::swap(sourceSize_, destinationSize_);
}

void RectMapping::ScaleDestination(VPoint factor) {
  // Origin and size scale together, which scales the mapped result about 0.
  for (VPoint* point : {&destinationOrigin_, &destinationSize_}) {
    *point = {WrappingMultiply(point->v, factor.v), WrappingMultiply(point->h, factor.h)};
  }
}

RectMapping::Stepping RectMapping::StartStepping(VPoint unit) const {
  // Comes first because StartLine divides by the source size.
  Require(sourceSize_.v > 0 && sourceSize_.h > 0);
  const VPoint start = MapPoint(unit, MapRounding::kUnitCenter);
  const VPoint reached = start - destinationOrigin_;
  const auto startAxis = [&](int32_t VPoint::*axis) {
    return StartLine(Wide{unit.*axis} - sourceOrigin_.*axis, sourceSize_.*axis,
                     destinationSize_.*axis, reached.*axis);
  };
  return {start, startAxis(&VPoint::h), startAxis(&VPoint::v)};
}

}  // namespace gvf
