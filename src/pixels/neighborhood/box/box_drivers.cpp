#include "pixels/neighborhood/box/box_drivers.h"

#include <algorithm>
#include <cstdlib>

#include "pixels/neighborhood/filter_kernel_table.h"
#include "pixels/neighborhood/kernel_parameters.h"
#include "pixels/routines/routine_table.h"

namespace gvf {
namespace {

// A plane, as one pass reads or writes it.
template <class Sample>
struct Plane {
  Sample* first;
  ptrdiff_t rowBytes;

  Plane At(ptrdiff_t rows, ptrdiff_t cols) const {
    return {SampleAt(first, rowBytes, rows, cols), rowBytes};
  }
};

// What is left of the plan after pass i: the margin that the later passes still need.
int32_t MarginAfter(const KernelParameters& plan, int32_t pass) {
  int32_t margin = 0;
  for (int32_t i = pass + 1; i < plan.passCount; ++i) margin += plan.radii[i];
  return margin;
}

// Runs the passes of the plan along one axis. `along` moves a plane by samples of that axis.
template <class Sample, class Along>
void RunOneAxis(WindowKernel<Sample>* box, const Sample* src, Sample* dst, int32_t rows,
                int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, bool acrossRows,
                Along along) {
  if (rows < 1 || cols < 1) return;
  const KernelParameters& plan = KernelParams();
  Plane<Sample> from{const_cast<Sample*>(src), srcRowBytes};
  Plane<Sample> to{dst, dstRowBytes};
  for (int32_t pass = 0; pass < plan.passCount; ++pass) {
    TestAbortBetweenSteps();
    const int32_t r = plan.radii[pass];
    const int32_t later = MarginAfter(plan, pass);
    const Plane<Sample> in = along(from, -(later + r));
    const Plane<Sample> out = along(to, -later);
    box(in.first, out.first, acrossRows ? rows : rows + 2 * later,
        acrossRows ? cols + 2 * later : cols, in.rowBytes, out.rowBytes, 2 * r + 1);
    std::swap(from, to);
  }
  if (plan.passCount % 2 == 0) {
    kPixelRoutines.copyPlane(from.first, dst, rows, cols * static_cast<int32_t>(sizeof(Sample)),
                             from.rowBytes, dstRowBytes);
  }
}

}  // namespace

template <class Sample>
void RunPlannedBoxPasses(const FilterKernelTable& kernels, const Sample* src, Sample* dst,
                         int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  if (rows < 1 || cols < 1) return;
  const KernelParameters& plan = KernelParams();
  const int32_t total = plan.radiusSum;
  const Plane<Sample> widened{dst, dstRowBytes};
  // The scratch buffer's first sample lies at the corner of the widest intermediate.
  const Plane<Sample> scratch =
      Plane<Sample>{static_cast<Sample*>(plan.scratch[0]), std::min(srcRowBytes, dstRowBytes)}.At(
          total, total);
  Plane<Sample> from{const_cast<Sample*>(src), srcRowBytes};
  for (int32_t pass = 0; pass < plan.passCount; ++pass) {
    TestAbortBetweenSteps();
    const int32_t later = MarginAfter(plan, pass);
    const int32_t passesLeft = plan.passCount - pass;
    const Plane<Sample> to = passesLeft % 2 == 1 ? widened : scratch;
    const Plane<Sample> out = to.At(-later, -later);
    const Plane<Sample> in = from.At(-later, -later);
    BoxPassOf<Sample>(kernels)(in.first, out.first, rows + 2 * later, cols + 2 * later, in.rowBytes,
                               out.rowBytes, plan.radii[pass]);
    from = to;
  }
}

template <class Sample>
void RunPlannedRowBoxes(const FilterKernelTable& kernels, const Sample* src, Sample* dst,
                        int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  RunOneAxis(RowBoxOf<Sample>(kernels), src, dst, rows, cols, srcRowBytes, dstRowBytes, true,
             [](Plane<Sample> plane, int32_t by) { return plane.At(0, by); });
}

template <class Sample>
void RunPlannedColumnBoxes(const FilterKernelTable& kernels, const Sample* src, Sample* dst,
                           int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                           ptrdiff_t dstRowBytes) {
  RunOneAxis(ColumnBoxOf<Sample>(kernels), src, dst, rows, cols, srcRowBytes, dstRowBytes, false,
             [](Plane<Sample> plane, int32_t by) { return plane.At(by, 0); });
}

template <class Sample>
void RunRowBoxOfLength(const FilterKernelTable& kernels, const Sample* src, Sample* dst,
                       int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  const auto extent = static_cast<int32_t>(std::abs(KernelParams().p2));
  RowBoxOf<Sample>(kernels)(src - extent / 2, dst, rows, cols, srcRowBytes, dstRowBytes,
                            extent + 1);
}

template <class Sample>
void RunColumnBoxOfLength(const FilterKernelTable& kernels, const Sample* src, Sample* dst,
                          int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                          ptrdiff_t dstRowBytes) {
  const auto extent = static_cast<int32_t>(std::abs(KernelParams().p1));
  ColumnBoxOf<Sample>(kernels)(SampleAt(src, srcRowBytes, -(extent / 2), 0), dst, rows, cols,
                               srcRowBytes, dstRowBytes, extent + 1);
}

#define GVF_BOX_DRIVERS(Sample)                                                                 \
  template void RunPlannedBoxPasses<Sample>(const FilterKernelTable&, const Sample*, Sample*,   \
                                            int32_t, int32_t, ptrdiff_t, ptrdiff_t);            \
  template void RunPlannedRowBoxes<Sample>(const FilterKernelTable&, const Sample*, Sample*,    \
                                           int32_t, int32_t, ptrdiff_t, ptrdiff_t);             \
  template void RunPlannedColumnBoxes<Sample>(const FilterKernelTable&, const Sample*, Sample*, \
                                              int32_t, int32_t, ptrdiff_t, ptrdiff_t);          \
  template void RunRowBoxOfLength<Sample>(const FilterKernelTable&, const Sample*, Sample*,     \
                                          int32_t, int32_t, ptrdiff_t, ptrdiff_t);              \
  template void RunColumnBoxOfLength<Sample>(const FilterKernelTable&, const Sample*, Sample*,  \
                                             int32_t, int32_t, ptrdiff_t, ptrdiff_t);
GVF_BOX_DRIVERS(uint8_t)
GVF_BOX_DRIVERS(uint16_t)
GVF_BOX_DRIVERS(float)
#undef GVF_BOX_DRIVERS

}  // namespace gvf
