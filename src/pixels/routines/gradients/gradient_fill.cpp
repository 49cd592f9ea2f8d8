#include "pixels/routines/gradients/gradient_fill.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <type_traits>

#include "foundation/math/rounding.h"
#include "pixels/routines/environment/noise.h"
#include "pixels/routines/invariant_division.h"
#include "pixels/routines/sample_math.h"
#include "pixels/routines/vectorized.h"

namespace gvf::routines {
namespace {

using enum GradientGeometry;

// The vector from the start point to the end point.
struct Axis {
  int64_t dy;
  int64_t dx;

  int64_t LengthSquared() const { return dy * dy + dx * dx; }
};

// A shape finds the ramp entries of a run of pixels, the first of which lies (y, x) from the start.

// Linear, reflected and diamond gradients project the pixel on the axis.
template <GradientGeometry kGeometry>
class ProjectedShape {
 public:
  explicit ProjectedShape(Axis axis) : axis_(axis), end_(axis.LengthSquared()) {
    // Keeping 16 bits of the divisor lets the division run in 32.
    const int dropped = std::max(48 - std::countl_zero(static_cast<uint64_t>(end_)), 0);
    const auto divisor = static_cast<uint32_t>(end_ >> dropped);
    leftShift_ = std::max(kRampBits - dropped, 0);
    rightShift_ = std::max(dropped - kRampBits, 0);
    magic_ = ComputeDivisionMagic(divisor);
    bias_ = end_ == 0 && kGeometry != kLinear ? kGradientRampLast : divisor / 2;
  }

  void FindEntries(int32_t y, int32_t x, int32_t count, uint32_t* entries) const {
    int64_t along = y * axis_.dy + x * axis_.dx;
    int64_t across = y * axis_.dx - x * axis_.dy;
    for (int32_t i = 0; i < count; ++i, along += axis_.dx, across -= axis_.dy) {
      const uint64_t distance = std::min(Distance(along, across), end_);
      entries[i] = static_cast<uint32_t>(distance << leftShift_ >> rightShift_) + bias_;
    }
    for (int32_t i = 0; i < count; ++i) entries[i] = magic_.Divide(entries[i]);
  }

 private:
  static constexpr int kRampBits = 12;

  static int64_t Distance(int64_t along, int64_t across) {
    if (kGeometry == kLinear) return std::max<int64_t>(along, 0);
    if (kGeometry == kReflected) return std::abs(along);
    return std::max(std::abs(along), std::abs(across));
  }

  Axis axis_;
  int64_t end_;
  int leftShift_;
  int rightShift_;
  DivisionMagic magic_;
  uint32_t bias_;  // For rounding; for an axis without length, the entry of every pixel.
};

class RadialShape {
 public:
  explicit RadialShape(Axis axis) {
    const double radiusSquared = SumOfSquares(axis.dy, axis.dx);
    if (radiusSquared == 0) return;
    limit_ = radiusSquared;
    scale_ = kLastSquared / radiusSquared;
  }

  void FindEntries(int32_t y, int32_t x, int32_t count, uint32_t* entries) const {
    for (int32_t i = 0; i < count; ++i) {
      const double distanceSquared = SumOfSquares(y, x + i);
      const auto square =
          static_cast<int32_t>(distanceSquared > limit_ ? kLastSquared : distanceSquared * scale_);
      // A float's root is the faster, but may be rounded up to the next integer.
      const auto root = static_cast<int32_t>(std::sqrt(static_cast<float>(square)));
      entries[i] = root * root > square ? root - 1 : root;
    }
  }

 private:
  static constexpr double kLastSquared = kGradientRampLast * kGradientRampLast;

  static double SumOfSquares(double y, double x) { return y * y + x * x; }

  double limit_ = -1;  // Without a radius, even the centre lies outside.
  double scale_ = 0;
};

class AngleShape {
 public:
  explicit AngleShape(Axis axis) : startAngle_(AngleOf(axis.dy, axis.dx)) {}

  void FindEntries(int32_t y, int32_t x, int32_t count, uint32_t* entries) const {
    for (int32_t i = 0; i < count; ++i)
      entries[i] = (AngleOf(y, x + i) - startAngle_) & (kTurn - 1);
  }

 private:
  static constexpr int32_t kTurn = kGradientRampLast;
  static constexpr int32_t kSlopeSteps = 512;
  using Arctangents = std::array<int32_t, kSlopeSteps + 1>;

  // The angles of the slopes 0..1, which stop just short of the diagonal.
  static const Arctangents& ArctangentTable() {
    static const Arctangents table = [] {
      Arctangents angles;
      for (int32_t i = 0; i <= kSlopeSteps; ++i) {
        const double radians = std::atan(i / double{kSlopeSteps});
        angles[i] = std::min(RoundToInt32(radians * (kTurn / 2) / std::numbers::pi), kTurn / 8 - 1);
      }
      return angles;
    }();
    return table;
  }

  int32_t AngleOf(int64_t y, int64_t x) const {
    const int64_t shorter = std::min(std::abs(x), std::abs(y));
    const int64_t longer = std::max({std::abs(x), std::abs(y), int64_t{1}});
    int32_t angle = arctangents_[(kSlopeSteps * shorter + longer / 2) / longer];
    if (std::abs(y) > std::abs(x)) angle = kTurn / 4 - angle;
    if (x < 0) angle = kTurn / 2 - angle;
    return y < 0 ? -angle : angle;
  }

  const int32_t* arctangents_ = ArctangentTable().data();
  int32_t startAngle_;
};

template <GradientGeometry kGeometry>
using ShapeOf = std::conditional_t<
    kGeometry == kRadial, RadialShape,
    std::conditional_t<kGeometry == kAngle, AngleShape, ProjectedShape<kGeometry>>>;

// `fraction` is the 256ths of an output level to add before truncating: noise, or half to round.
template <class Sample>
Sample SampleOfRampValue(uint32_t value, uint32_t fraction) {
  if constexpr (std::is_same_v<Sample, uint8_t>) {
    return (value + fraction) >> 8;
  } else {
    return (value * kFull16 + kFull8 * fraction) / (kFull8 << 8);
  }
}

// `count` pixels from (y, x) on. The look-ups have a loop of their own, so that the arithmetic
// before and after them is vectorised.
template <class Shape, class Sample>
void FillSpan(const Shape shape, int32_t y, int32_t x, int32_t count, const uint16_t* ramp,
              const uint8_t* noise, Sample* dst) {
  Vectorized([=] {
    constexpr int32_t kBatch = 256;
    constexpr uint32_t kHalfLevel = 128;
    uint32_t values[kBatch];
    for (int32_t done = 0; done < count; done += kBatch) {
      const int32_t length = std::min(kBatch, count - done);
      shape.FindEntries(y, x + done, length, values);
#pragma GCC unroll 4
      for (int32_t i = 0; i < length; ++i) values[i] = ramp[values[i]];
      for (int32_t i = 0; i < length; ++i) {
        dst[done + i] = SampleOfRampValue<Sample>(values[i], noise ? noise[done + i] : kHalfLevel);
      }
    }
  });
}

template <class Shape, class Sample>
void FillRow(const Shape& shape, int32_t y, int32_t x, int32_t cols, const uint16_t* ramp,
             bool dither, NoisePlace place, Sample* row) {
  if (!dither) return FillSpan(shape, y, x, cols, ramp, nullptr, row);
  ForEachNoiseRun(place, cols, [&](int32_t first, int32_t count, const uint8_t* noise) {
    FillSpan(shape, y, x + first, count, ramp, noise, row + first);
  });
}

// Far beyond any image, and near enough for the products of two differences to fit 64 bits.
int32_t PinCoordinate(int32_t coordinate) {
  constexpr int32_t kLimit = 1 << 29;
  return std::clamp(coordinate, -kLimit, kLimit);
}

}  // namespace

template <GradientGeometry kGeometry, class Sample>
void FillGradient(Sample* dst, int32_t y0, int32_t x0, int32_t y1, int32_t x1, int32_t rows,
                  int32_t cols, ptrdiff_t rowBytes, const uint16_t ramp[kGradientRampSize],
                  bool dither, NoisePlace place) {
  y0 = PinCoordinate(y0);
  x0 = PinCoordinate(x0);
  const ShapeOf<kGeometry> shape(Axis{PinCoordinate(y1) - y0, PinCoordinate(x1) - x0});
  for (int32_t y = 0; y < rows; ++y) {
    FillRow(shape, y - y0, -x0, cols, ramp, dither, place.Moved(0, y), RowAt(dst, y, rowBytes));
  }
}
template decltype(FillGradient<kLinear, uint8_t>) FillGradient<kLinear, uint8_t>;
template decltype(FillGradient<kRadial, uint8_t>) FillGradient<kRadial, uint8_t>;
template decltype(FillGradient<kAngle, uint8_t>) FillGradient<kAngle, uint8_t>;
template decltype(FillGradient<kReflected, uint8_t>) FillGradient<kReflected, uint8_t>;
template decltype(FillGradient<kDiamond, uint8_t>) FillGradient<kDiamond, uint8_t>;
template decltype(FillGradient<kLinear, uint16_t>) FillGradient<kLinear, uint16_t>;
template decltype(FillGradient<kRadial, uint16_t>) FillGradient<kRadial, uint16_t>;
template decltype(FillGradient<kAngle, uint16_t>) FillGradient<kAngle, uint16_t>;
template decltype(FillGradient<kReflected, uint16_t>) FillGradient<kReflected, uint16_t>;
template decltype(FillGradient<kDiamond, uint16_t>) FillGradient<kDiamond, uint16_t>;

}  // namespace gvf::routines
