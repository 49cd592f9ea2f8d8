#include "foundation/math/wide.h"

#include <cmath>
#include <utility>

#include "foundation/math/saturate.h"

namespace gvf {

std::optional<int32_t> WideDivide(Wide dividend, int32_t divisor) {
  if (divisor == 0) return std::nullopt;
  const Wide quotient = divisor == -1 ? WideNegate(dividend) : dividend / divisor;
  if (!std::in_range<int32_t>(quotient)) return std::nullopt;
  return static_cast<int32_t>(quotient);
}

int32_t MultiplyDivide(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return 0;
  // The magnitudes are divided, so a quotient of -2^31 does not fit either.
  const Wide quotient = FloorDivide(WideMultiply(a, b), c);
  return quotient > INT32_MIN && quotient <= INT32_MAX ? static_cast<int32_t>(quotient) : 0;
}

uint32_t WideSquareRoot(uint64_t value) {
  // A double holds 53 bits of the value, which leaves its root within one of the true root.
  uint64_t root = SaturateCast<uint32_t>(std::sqrt(static_cast<double>(value)));
  if (root * root > value) {
    --root;
  } else if (value - root * root > 2 * root) {
    ++root;
  }
  return static_cast<uint32_t>(root);
}

int32_t Hypotenuse(int32_t a, int32_t b) {
  const uint64_t sum =
      static_cast<uint64_t>(WideMultiply(a, a)) + static_cast<uint64_t>(WideMultiply(b, b));
  return SaturateCast<int32_t>(WideSquareRoot(sum));
}

}  // namespace gvf
