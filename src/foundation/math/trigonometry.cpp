/*
 * Computes sines, cosines and arctangents in fixed point by folding the argument into a small
 * range, evaluating a short polynomial there and undoing the fold. FractSin and FractCos share one
 * octant reduction, while FixedATan2 reduces any point to a tangent of 0 to 1. The slope functions
 * and NormalizeAngle work in double instead.
 */
#include "foundation/math/trigonometry.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace gvf {
namespace {

// Series in the square of their argument, highest power first. Sine and cosine take half the angle.
constexpr Fract kSineSeries[] = {1514941, -27269092, 286327093, -1431643586, 2147477558};
constexpr Fract kCosineSeries[] = {-302987, 6817254, -95442094, 715819763, -2147471468, 1073741824};
constexpr Fract kArctangentSeries[] = {119304647, -153391689, 214748365, -357913941, 1073741824};

// Stretches true radians to those in which pi is kFixedPi.
constexpr Fract kArctangentScale = 1073744869;
constexpr Fract kTangentOfEighthPi = 444758426;

// Slopes are defined by these short constants, not by the exact ones.
constexpr double kSlopeRadiansPerDegree = 0.01745329252;
constexpr double kSlopeDegreesPerRadian = 57.29577951;

Fract EvenSeries(std::span<const Fract> coefficients, Fract argument) {
  const Fract square = FractMultiply(argument, argument);
  Fract sum = 0;
  // Horner's scheme: each pass multiplies the sum so far by the square, so the last coefficient is
  // the constant term.
  for (const Fract coefficient : coefficients) sum = FractMultiply(square, sum) + coefficient;
  return sum;
}

Fract OddSeries(std::span<const Fract> coefficients, Fract argument) {
  return FractMultiply(EvenSeries(coefficients, argument), argument);
}

// The parameter is Wide so that FractCos can add a quarter turn to the largest Fixed without
// overflow. A negative angle is handled as its magnitude plus four octants, since sin(-x) = sin(x
// + pi).
Fract Sine(Wide radians) {
  const uint64_t angle = Magnitude(radians);
  const uint64_t octant = (angle / kFixedQuarterPi + (radians < 0 ? 4 : 0)) % 8;
  auto rest = static_cast<Fixed>(angle % kFixedQuarterPi);
  // Odd octants are measured back from their end, so the series see at most an eighth of a turn.
  // At a quarter turn the octant is 2 and the rest 0, which gives exactly the cosine's constant
  // term.
  if (octant % 2 == 1) rest = kFixedQuarterPi - rest;

  const Fract half = FixedToFract(rest) / 2;
  const bool nearPeak = octant % 4 == 1 || octant % 4 == 2;
  const Fract size = nearPeak ? EvenSeries(kCosineSeries, half) : OddSeries(kSineSeries, half);
  return octant < 4 ? size : -size;
}

Fract ArctangentNearZero(Fract tangent) {
  return FractMultiply(OddSeries(kArctangentSeries, tangent), kArctangentScale);
}

// For tangents of 0..1.
Fract Arctangent(Fract tangent) {
  if (tangent <= kTangentOfEighthPi) return ArctangentNearZero(tangent);
  // The sum reaches 2.0 at 45 degrees, which only an unsigned Fract holds.
  const Fract secant =
      FractSquareRoot(static_cast<uint32_t>(FractMultiply(tangent, tangent)) + kFractOne);
  // Halves the angle by tan(a / 2) = (sec a - 1) / tan a. A tangent of 1 becomes 0.41421, the
  // limit tested above, so the series never gets a larger argument.
  return 2 * ArctangentNearZero(FractDivide(secant - kFractOne, tangent));
}

}  // namespace

double NormalizeAngle(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  const double angle = std::fmod(degrees, 360);
  if (angle <= -180) return angle + 360;
  if (angle > 180) return angle - 360;
  return angle + 0.0;  // Whole negative turns leave -0.
}

Fract FractSin(Fixed radians) { return Sine(radians); }

Fract FractCos(Fixed radians) { return Sine(Wide{radians} + kFixedHalfPi); }

Fixed FixedATan2(int32_t x, int32_t y) {
  if (x == 0 && y == 0) return 0;
  const Wide across = Magnitude(x);
  const Wide up = Magnitude(y);
  const auto tangent = static_cast<Fract>(std::min(across, up) * kFractOne / std::max(across, up));

  Fixed angle = FractToFixed(Arctangent(tangent));
  // The folds are undone in this order. For (-1, -2) the tangent 0.5 gives 26.6 degrees, then
  // 63.4, 116.6 and finally -116.6.
  if (up > across) angle = kFixedHalfPi - angle;
  if (x < 0) angle = kFixedPi - angle;
  return y < 0 ? -angle : angle;
}

Fixed SlopeFromAngle(int16_t degrees) {
  return DoubleToFixed(-std::tan(degrees * kSlopeRadiansPerDegree));
}

int16_t AngleFromSlope(Fixed slope) {
  const int32_t degrees =
      FixedRound(DoubleToFixed(std::atan(-FixedAsDouble(slope)) * kSlopeDegreesPerRadian));
  // The arctangent lies in -90..90, so a slope of 1 gives -45 and becomes 135, while -1 gives 45.
  return static_cast<int16_t>(degrees < 0 ? degrees + 180 : degrees);
}

}  // namespace gvf
