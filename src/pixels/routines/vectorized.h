#pragma once

// Hot loops, built once for each vector target from one source. A loop is written as plain,
// branch-free C++ in a lambda and run through Vectorized, which calls the lambda's copy for the
// target in use:
//
//   template <class Sample>
//   void FillSamples(Sample* dst, ptrdiff_t count, Sample value) {
//     Vectorized([=] {
//       for (ptrdiff_t i = 0; i < count; ++i) dst[i] = value;
//     });
//   }
//
// - Capture by value. The loop then owns what it holds, so a store to a byte plane cannot oblige
//   the compiler to reload it; a loop that captured by reference would not be vectorised.
// - An output that cannot overlap the inputs is an argument marked __restrict rather than a
//   capture: `Vectorized([=](uint8_t* __restrict out) { ... }, result)`.
// - Each target's copy inlines everything that the loop calls, so keep the lambda to the loop
//   itself, and never let an exception pass through it.
//
// The target is chosen once, at the first call (platform/processor.h); a test may choose another
// with StVectorTarget. Each module holds its loops to their baseline twins in one test
// (`VectorTwins`, from tests/support/vector_twins.h), which runs its routines on the same random
// planes under every target and compares the bytes. A new loop adds a case there that reaches it.

#include "platform/processor.h"

namespace gvf {

// A branch-free loop tells a fuzzer nothing by its compares and counters, and tracing them would
// cost it many times the loop itself: coverage leaves the loops out.
#if defined(__clang__)
#define GVF_LOOP_WITHOUT_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define GVF_LOOP_WITHOUT_COVERAGE
#endif

#if defined(__x86_64__)
template <class Loop, class... Args>
[[gnu::target("avx2"), gnu::flatten]] GVF_LOOP_WITHOUT_COVERAGE decltype(auto) RunForAvx2(
    Loop loop, Args... args) {
  return loop(args...);
}
#endif

template <class Loop, class... Args>
[[gnu::flatten]] GVF_LOOP_WITHOUT_COVERAGE decltype(auto) RunForBaseline(Loop loop, Args... args) {
  return loop(args...);
}

// Returns loop(args...), compiled for the target in use.
template <class Loop, class... Args>
decltype(auto) Vectorized(Loop loop, Args... args) {
#if defined(__x86_64__)
  if (platform::VectorTargetInUse() == platform::VectorTarget::kAvx2) {
    return RunForAvx2(loop, args...);
  }
#endif
  return RunForBaseline(loop, args...);
}

}  // namespace gvf
