#include "foundation/math/fixed.h"

#include <cmath>

namespace gvf {
namespace {

// Bisects a quadratic that starts at or above zero and may dip below it. The curve is held as its
// height at the start of the interval and the two drops between its control values; the height is
// doubled as the interval halves, so that the drops lose no precision.
Fract BisectFallingQuadratic(Wide start, Wide control, Wide end) {
  Wide height = start;
  Wide firstDrop = start - control;
  Wide secondDrop = control - end;
  Fract t = 0;
  for (int bit = 0; bit < kFractBits; ++bit) {
    const Wide middleDrop = (firstDrop + secondDrop) >> 1;
    const Wide excess = middleDrop - height + firstDrop;
    const bool inFirstHalf = firstDrop - height > height || excess > height;
    if (inFirstHalf) {
      height *= 2;
      secondDrop = middleDrop;
      t = 2 * t;
    } else {
      height -= excess;
      if (middleDrop < height && middleDrop + secondDrop < height) return kNoRoot;
      firstDrop = middleDrop;
      t = 2 * t + 1;
    }
  }
  return t;
}

}  // namespace

Fixed DoubleToFixed16(double value) {
  const Fixed whole = LongToFixed(SaturateCast<int16_t>(std::floor(value)));
  return SaturatedSum(whole, RoundToFixed16(value - std::floor(value)));
}

Fixed FixedSquareRoot(uint32_t value) {
  return static_cast<Fixed>(WideSquareRoot(uint64_t{value} << kFixedBits));
}

Fract FractSquareRoot(uint32_t value) {
  return static_cast<Fract>(WideSquareRoot(uint64_t{value} << kFractBits));
}

Fract FractRootBisect(int32_t start, int32_t control, int32_t end) {
  if (start == 0 && end == 0) return kNoRoot;
  const Wide sign = start < 0 || (start == 0 && end > 0) ? -1 : 1;
  const bool staysAbove = sign * end >= 0 && sign * control >= 0;
  const bool staysBelow = start == 0 && sign * control <= 0;
  if (staysAbove || staysBelow) return kNoRoot;
  return BisectFallingQuadratic(sign * start, sign * control, sign * end);
}

}  // namespace gvf
