/*
 * Turns a source span, a destination span and a radius into at most seven phases, within each of
 * which the same taps lie inside the source. Eight sorted positions bound the phases, and steps
 * before the destination only build up the running sums.
 */
#include "pixels/neighborhood/tent/tent_plan.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "foundation/math/saturate.h"

namespace gvf {

int32_t TentFactor(int32_t radius, double scale) {
  return SaturateCast<int32_t>(scale / (radius * radius) * (1 << 20) + 0.5);
}

TentPassPlan::TentPassPlan(int32_t sourceStart, int32_t sourceEnd, int32_t destinationStart,
                           int32_t destinationEnd, int32_t radius, Fixed scale) {
  Require(radius >= 1 && radius <= kMaxTentRadius);
  divisor_ = radius * radius;
  multiplier_ = TentFactor(radius, FixedAsDouble(scale));
  // An empty destination gets no phases, but its divisor and multiplier are already set.
  if (destinationEnd <= destinationStart) return;

  // The positions at which each tap enters the source.
  const int64_t length = std::max(int64_t{sourceEnd} - sourceStart, int64_t{0});
  const int64_t mid = int64_t{sourceStart} + 1;
  const int64_t lead = mid - radius;
  const int64_t trail = mid + radius;

  std::array<int64_t, 8> changes = {
      lead,           lead + length,    mid,           mid + length, trail,
      trail + length, destinationStart, destinationEnd};
  std::sort(changes.begin(), changes.end());
  // destinationEnd is itself among the positions, so the loop stops before i + 1 can leave the
  // array. Spans of 0 to 5 at radius 3 give steps of 2, 1, 2, 1 and 1, the first two unwritten.
  for (size_t i = 0; changes[i] < destinationEnd; ++i) {
    const int64_t at = changes[i];
    if (at == changes[i + 1]) continue;
    const auto isInside = [at, length](int64_t entry) {
      return at >= entry && at < entry + length;
    };
    phases_[phaseCount_++] = {SaturateCast<int32_t>(changes[i + 1] - at), isInside(lead),
                              isInside(mid), isInside(trail), at >= destinationStart};
  }
}

}  // namespace gvf
