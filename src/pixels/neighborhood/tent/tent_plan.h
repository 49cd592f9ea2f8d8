// A tent of radius r weighs the sample at offset k by r - |k|, r * r in all. Its second difference
// is +1, -2, +1 at three taps, so two running sums apply it at a cost that does not depend on r.

#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "foundation/math/fixed.h"

namespace gvf {

// The sums of 8.8 samples fit 32 unsigned bits up to this radius.
inline constexpr int32_t kMaxTentRadius = 250;

// The multiplier by which the passes with 8-bit results normalise: scale / r^2 in 12.20.
int32_t TentFactor(int32_t radius, double scale);

// The steps of one pass along one axis. Samples outside the source count as zero, so the steps fall
// into phases by the taps that lie inside it. Each tap walks the source from its first sample.
class TentPassPlan {
 public:
  struct Phase {
    int32_t steps;
    bool lead;
    bool mid;
    bool trail;
    bool writes;
  };

  TentPassPlan() = default;

  // The spans are half-open and in the same coordinates; `radius` is 1 to kMaxTentRadius.
  TentPassPlan(int32_t sourceStart, int32_t sourceEnd, int32_t destinationStart,
               int32_t destinationEnd, int32_t radius, Fixed scale = kFixedOne);

  std::span<const Phase> Phases() const { return std::span(phases_).first(phaseCount_); }
  int32_t Divisor() const { return divisor_; }
  int32_t Multiplier() const { return multiplier_; }

 private:
  std::array<Phase, 8> phases_ = {};
  size_t phaseCount_ = 0;
  int32_t divisor_ = 1;
  int32_t multiplier_ = 0;
};

}  // namespace gvf
