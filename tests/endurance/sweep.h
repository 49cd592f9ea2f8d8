// Running work with each of its allocations failing in turn.

#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace gvf {

// Every allocation is failed in turn when GVF_FAIL_EVERY_ALLOCATION is set, and a stride of them
// otherwise.
inline int64_t AllocationStride() {
  return std::getenv("GVF_FAIL_EVERY_ALLOCATION") ? 1 : GVF_QUICK_STRIDE;
}

// Calls `attempt(successes, wasReached)` for the allocations that share `share` of `shares` owns,
// so that the shares can run side by side. Each attempt lets `successes` allocations succeed, and
// clears `wasReached` when the work needed fewer; that ends the sweep. Stops at the first attempt
// that answers a failure.
template <class Attempt>
void SweepAllocations(int share, int shares, const Attempt& attempt) {
  const int64_t stride = AllocationStride();
  bool wasReached = true;
  for (int64_t successes = share * stride; wasReached; successes += shares * stride) {
    ASSERT_TRUE(attempt(successes, wasReached)) << "after " << successes << " allocations";
  }
}

}  // namespace gvf
