/*
 * Splits a Gaussian's variance into whole box radii and leaves them, largest first, in the shared
 * kernel parameters, replacing the previous plan. Budgets are kept as three times the variance, so
 * the splitting is integer arithmetic. Each pass takes the largest radius that fits its share and
 * hands the remainder on.
 */
#include "pixels/neighborhood/box/box_plan.h"

#include "pixels/neighborhood/kernel_parameters.h"

namespace gvf {
namespace {

constexpr int32_t kUsualPasses = 3;
constexpr int32_t kFinePasses = 5;
// From the eighth pass on, a radius rounds to the nearer fit.
constexpr int32_t kRoundingFromPass = 7;
constexpr Fixed kConvolutionLimit = 2 * kFixedOne;

constexpr int32_t Variance3(int32_t r) { return r * (r + 1); }

// The largest radius from 1 to 127 whose r(r + 1) fits q; 0 when q is below 2.
int32_t LargestFittingRadius(int32_t q) {
  if (q < 2) return 0;
  int32_t r = 1;
  while (r < kMaxBoxRadius && Variance3(r + 1) <= q) ++r;
  return r;
}

// The sum stays the same, but large radii in front leave smaller margins for the passes to
// compute.
void SortLargestFirst(KernelParameters& plan) {
  for (int32_t end = plan.passCount; end > 1; --end) {
    for (int32_t i = 0; i + 1 < end; ++i) {
      if (plan.radii[i] < plan.radii[i + 1]) std::swap(plan.radii[i], plan.radii[i + 1]);
    }
  }
}

}  // namespace

int32_t PlanGaussianBoxes(Fixed radius, bool fewerPasses) {
  KernelParameters& plan = KernelParams();
  // A negative radius would square to a positive target.
  int32_t target = radius > 0 ? FixedMultiply(radius, FixedMultiply(radius, 3)) : 0;
  int32_t passesLeft = fewerPasses ? kUsualPasses : kFinePasses;
  plan.passCount = 0;
  plan.radiusSum = 0;
  // Radius 10 with fewer passes has a target of 300: the shares 100, 105 and 120 give 9, 9 and 10,
  // and the 10 left over gives 2, 1 and 1.
  while (plan.passCount < kMaxBoxPasses && target > 0) {
    const int32_t share = passesLeft > 1 ? target / passesLeft : target;
    int32_t r = LargestFittingRadius(share);
    if (plan.passCount >= kRoundingFromPass && r > 0 && r < kMaxBoxRadius &&
        2 * (target - Variance3(r)) >= r) {
      ++r;
    }
    if (r > 0) {
      plan.radii[plan.passCount++] = static_cast<int16_t>(r);
      plan.radiusSum += r;
      target -= Variance3(r);
    } else if (passesLeft < 2) {
      // The share was the whole remainder, and 1 is too little for any box.
      break;
    }
    --passesLeft;
  }
  SortLargestFirst(plan);
  return plan.radiusSum;
}

int32_t PlanSingleBox(int32_t r) {
  KernelParameters& plan = KernelParams();
  plan.passCount = 1;
  plan.radii[0] = static_cast<int16_t>(r);
  plan.radiusSum = r;
  return r;
}

Fixed GetGaussianConvolutionLimit() { return kConvolutionLimit; }

}  // namespace gvf
