#pragma once

// The shapes of the filter kernels, and how a kernel that chains others finds them.
//
// A row kernel turns rows by cols source samples, and the margin around them that its radius needs,
// into rows by cols destination samples. `src` is the source sample under the first destination
// sample; the caller guarantees the margin. Steps are in bytes and are rounded toward zero to whole
// samples. A count below 1 writes nothing.

#include <cstddef>
#include <cstdint>

#include "pixels/neighborhood/sample_rows.h"
#include "pixels/routines/environment/environment.h"

namespace gvf {

template <class Sample>
using RowKernel = void(const Sample* src, Sample* dst, int32_t rows, int32_t cols,
                       ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);

// A row kernel with a window length or radius as a seventh argument.
template <class Sample>
using WindowKernel = void(const Sample* src, Sample* dst, int32_t rows, int32_t cols,
                          ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, int32_t window);

struct FilterKernelTable;
extern const FilterKernelTable kFilterKernels;

// A driver takes the table through which it reaches its steps first; its slot in the table binds
// it to the table itself.
template <auto kDriver>
struct OnKernelTable;

template <class... Args, void (*kDriver)(const FilterKernelTable&, Args...)>
struct OnKernelTable<kDriver> {
  static void Run(Args... args) { kDriver(kFilterKernels, args...); }
};

// Between two steps of a chain, so that a cancel takes effect there.
inline void TestAbortBetweenSteps() { kCoreSuite.testAbort(); }

// The rows of a plane as its first sample and a step in bytes.
template <class Sample>
constexpr SampleRows<Sample> RowsOf(Sample* first, ptrdiff_t rowBytes) {
  return {first, rowBytes};
}

// The sample `rows` rows and `cols` samples away.
template <class Sample>
constexpr Sample* SampleAt(Sample* first, ptrdiff_t rowBytes, ptrdiff_t rows, ptrdiff_t cols) {
  return RowAt(first, rows, rowBytes) + cols;
}

}  // namespace gvf
