/*
 * Runs the passes of the current plan over blocks of samples and leaves the averaging to the
 * kernels of the given table. Each pass covers the wanted outputs grown by the radii still to
 * come, so the block shrinks until the last pass fills just those outputs. The drivers differ in
 * where intermediates live: source and destination by turns, the destination's margin and scratch
 * buffer 0, or heap blocks clipped to the picture. The plan sits in the shared kernel parameters,
 * so it must be made before a driver or the cost estimate runs and must not change meanwhile.
 */
#include "pixels/neighborhood/box/box_drivers.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "pixels/neighborhood/filter_kernel_table.h"
#include "pixels/neighborhood/kernel_parameters.h"
#include "pixels/routines/routine_table.h"

namespace gvf {
namespace {

// A plane, as one pass reads or writes it.
template <class Sample>
struct Plane {
  Sample* first;
  // A step in bytes, not samples, whatever the depth.
  ptrdiff_t rowBytes;

  Plane At(ptrdiff_t rows, ptrdiff_t cols) const {
    return {SampleAt(first, rowBytes, rows, cols), rowBytes};
  }
};

// What is left of the plan after pass i: the margin that the later passes still need.
int32_t MarginAfter(const KernelParameters& plan, int32_t pass) {
  // With radii 3, 2, 2 the margin is 4 after pass 0, 2 after pass 1 and 0 after the last.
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
  // The cast lets the two buffers trade places after a pass; the second pass already writes into
  // the source buffer, so it must be writable then.
  Plane<Sample> from{const_cast<Sample*>(src), srcRowBytes};
  Plane<Sample> to{dst, dstRowBytes};
  for (int32_t pass = 0; pass < plan.passCount; ++pass) {
    TestAbortBetweenSteps();
    const int32_t r = plan.radii[pass];
    const int32_t later = MarginAfter(plan, pass);
    // The one-axis boxes take the first sample of the window, not its centre, so the input starts
    // r before the output. With radii 3, 2, 2 pass 0 reads from -7 and writes from -4.
    const Plane<Sample> in = along(from, -(later + r));
    const Plane<Sample> out = along(to, -later);
    box(in.first, out.first, acrossRows ? rows : rows + 2 * later,
        acrossRows ? cols + 2 * later : cols, in.rowBytes, out.rowBytes, 2 * r + 1);
    std::swap(from, to);
  }
  // After the last swap `from` names the latest result: the destination after an odd number of
  // passes, the source buffer after an even one, which must then be copied over. A plan without
  // passes counts as even and copies the source unchanged.
  if (plan.passCount % 2 == 0) {
    kPixelRoutines.copyPlane(from.first, dst, rows, cols * static_cast<int32_t>(sizeof(Sample)),
                             from.rowBytes, dstRowBytes);
  }
}

// A stretch of one axis, [start, end).
struct Span {
  // Places are in picture coordinates, so a negative one lies before the picture's first row or
  // column.
  int32_t start = 0;
  int32_t end = 0;

  int32_t Length() const { return end - start; }
  Span Grown(int32_t by) const { return {start - by, end + by}; }
  // Spans that do not overlap meet in one whose end is not past its start. Nearest needs at least
  // one place, because std::clamp requires its lower bound not to exceed its upper one.
  Span Meet(Span other) const { return {std::max(start, other.start), std::min(end, other.end)}; }
  // The place in the span nearest to `i`.
  int32_t Nearest(int32_t i) const { return std::clamp(i, start, end - 1); }
};

// The result of a pass over the picture: where it lies along both axes, and its rows.
template <class Sample>
struct SpanBlock {
  Span rows;
  Span cols;
  // The sample at (rows.start, cols.start), so a place becomes an offset by subtracting the
  // starts; those of a pass's result may be negative.
  const Sample* first;
  ptrdiff_t rowBytes;
};

// Where a pass works along one axis: what the later passes read of its result, within the picture
// grown by what the passes up to it reach. Beyond that its result repeats its edge.
Span PassSpan(const KernelParameters& plan, int32_t pass, Span picture, Span outputs) {
  // The sum of all radii less the later ones is what the passes up to this one reach. With radii
  // 3, 2, 2 and picture and outputs both [0, 10), pass 0 works on [-3, 13), not on the [-4, 14)
  // that later passes read; pass 1 works on [-2, 12) and pass 2 on [0, 10).
  const int32_t later = MarginAfter(plan, pass);
  return picture.Grown(plan.radiusSum - later).Meet(outputs.Grown(later));
}

// Fills `rows` by `cols` of `to` with the samples of `from` at the nearest places that it holds.
template <class Sample>
void CopyNearest(const SpanBlock<Sample>& from, Span rows, Span cols, Sample* to,
                 ptrdiff_t toRowBytes) {
  // Splits a row into repeats of the left edge, held samples and repeats of the right edge.
  // Filling [-3, 7) from a block of [0, 4) gives 3, 4 and 3. The clamps keep the parts adding up
  // to the length even where the two spans do not overlap.
  const int32_t before = std::clamp(from.cols.start - cols.start, 0, cols.Length());
  const int32_t after = std::clamp(cols.end - from.cols.end, 0, cols.Length() - before);
  const int32_t inside = cols.Length() - before - after;
  for (int32_t y = rows.start; y < rows.end; ++y) {
    const Sample* in = SampleAt(from.first, from.rowBytes, from.rows.Nearest(y) - from.rows.start,
                                from.cols.Nearest(cols.start) - from.cols.start);
    Sample* out = SampleAt(to, toRowBytes, y - rows.start, 0);
    std::fill_n(out, before, *in);
    std::copy_n(in, inside, out + before);
    // With nothing inside, `in` already points at the nearest edge sample, so the index must stay
    // at 0 rather than become -1.
    std::fill_n(out + before + inside, after, in[std::max(inside - 1, 0)]);
  }
}

// Needs a picture of at least one sample. A float picture that starts with a NaN is never of one
// value, since NaN differs from itself.
template <class Sample>
bool IsOneValue(const EdgeRepeatedPicture<Sample>& picture) {
  const Sample value = *picture.first;
  for (int32_t y = 0; y < picture.rows; ++y) {
    const Sample* row = SampleAt(picture.first, picture.rowBytes, y, 0);
    if (!std::all_of(row, row + picture.cols, [value](Sample s) { return s == value; })) {
      return false;
    }
  }
  return true;
}

// Every pass of the plan over samples that all hold `value`, each through the box itself over one
// line read as every row of its window.
template <class Sample>
Sample BoxesOfOneValue(const FilterKernelTable& kernels, Sample value) {
  const KernelParameters& plan = KernelParams();
  for (int32_t pass = 0; pass < plan.passCount; ++pass) {
    TestAbortBetweenSteps();
    const int32_t r = plan.radii[pass];
    const std::vector<Sample> line(static_cast<size_t>(2 * r + 1), value);
    // A source step of 0 makes each row of the window the same line, so 2r + 1 samples stand in
    // for (2r + 1)^2. The result feeds the next pass, which keeps the kernel's own rounding at
    // each step.
    BoxPassOf<Sample>(kernels)(line.data() + r, &value, 1, 1, 0, sizeof(Sample), r);
  }
  return value;
}

// Widened before multiplying: 50,000 by 50,000 already exceeds 32 bits.
int64_t AreaOf(Span rows, Span cols) { return int64_t{rows.Length()} * cols.Length(); }

}  // namespace

template <class Sample>
void RunPlannedBoxPasses(const FilterKernelTable& kernels, const Sample* src, Sample* dst,
                         int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  if (rows < 1 || cols < 1) return;
  const KernelParameters& plan = KernelParams();
  const int32_t total = plan.radiusSum;
  // With three passes or more the destination also holds intermediates, so it needs room around
  // the band: radii 3, 2, 2 write 4 samples beyond it on each side in pass 0.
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
    // Counted from the end so that the last pass lands in the destination and no copy is needed:
    // three passes go destination, scratch, destination, and two go scratch, destination. The
    // source is only read.
    const Plane<Sample> to = passesLeft % 2 == 1 ? widened : scratch;
    const Plane<Sample> out = to.At(-later, -later);
    // No r in this offset, unlike in RunOneAxis: the square box takes the window's centre and
    // reaches r around it by itself.
    const Plane<Sample> in = from.At(-later, -later);
    BoxPassOf<Sample>(kernels)(in.first, out.first, rows + 2 * later, cols + 2 * later, in.rowBytes,
                               out.rowBytes, plan.radii[pass]);
    from = to;
  }
}

template <class Sample>
void RunPlannedBoxPassesOverPicture(const FilterKernelTable& kernels,
                                    const EdgeRepeatedPicture<Sample>& picture, int32_t top,
                                    int32_t left, Sample* dst, int32_t rows, int32_t cols,
                                    ptrdiff_t dstRowBytes) {
  const KernelParameters& plan = KernelParams();
  // A plan without passes leaves the destination untouched.
  if (rows < 1 || cols < 1 || plan.passCount < 1) return;
  // One value stays one value through a box, so a single sample per pass tells the whole result.
  if (IsOneValue(picture)) {
    const Sample value = BoxesOfOneValue(kernels, *picture.first);
    for (int32_t y = 0; y < rows; ++y) std::fill_n(SampleAt(dst, dstRowBytes, y, 0), cols, value);
    return;
  }
  const Span pictureRows{0, picture.rows};
  const Span pictureCols{0, picture.cols};
  const Span outputRows{top, top + rows};
  const Span outputCols{left, left + cols};
  size_t sourceSamples = 0;
  size_t resultSamples = 0;
  for (int32_t pass = 0; pass < plan.passCount; ++pass) {
    const int32_t r = plan.radii[pass];
    const Span passRows = PassSpan(plan, pass, pictureRows, outputRows);
    const Span passCols = PassSpan(plan, pass, pictureCols, outputCols);
    // Both buffers serve all passes, so each is sized for the largest; which pass that is depends
    // on how the picture clips the spans.
    sourceSamples =
        std::max(sourceSamples, static_cast<size_t>(AreaOf(passRows.Grown(r), passCols.Grown(r))));
    resultSamples = std::max(resultSamples, static_cast<size_t>(AreaOf(passRows, passCols)));
  }
  // Every sample is written before it is read.
  const std::unique_ptr<Sample[]> source(new Sample[sourceSamples]);
  const std::unique_ptr<Sample[]> result(new Sample[resultSamples]);
  SpanBlock<Sample> previous{pictureRows, pictureCols, picture.first, picture.rowBytes};
  for (int32_t pass = 0; pass < plan.passCount; ++pass) {
    TestAbortBetweenSteps();
    const int32_t r = plan.radii[pass];
    const Span passRows = PassSpan(plan, pass, pictureRows, outputRows);
    const Span passCols = PassSpan(plan, pass, pictureCols, outputCols);
    const auto sourceRowBytes =
        static_cast<ptrdiff_t>(passCols.Length() + 2 * r) * ptrdiff_t{sizeof(Sample)};
    // This copy must come before the box runs: `previous` may lie in `result`, which the box then
    // overwrites.
    CopyNearest(previous, passRows.Grown(r), passCols.Grown(r), source.get(), sourceRowBytes);
    const bool last = pass + 1 == plan.passCount;
    // The last pass has no later margin, and its span equals the outputs as long as they lie
    // within the picture, so it can write straight to the destination.
    Sample* to = last ? dst : result.get();
    const ptrdiff_t toRowBytes =
        last ? dstRowBytes : static_cast<ptrdiff_t>(passCols.Length()) * ptrdiff_t{sizeof(Sample)};
    BoxPassOf<Sample>(kernels)(SampleAt(source.get(), sourceRowBytes, r, r), to, passRows.Length(),
                               passCols.Length(), sourceRowBytes, toRowBytes, r);
    previous = {passRows, passCols, to, toRowBytes};
  }
}

PlannedBoxCosts EstimatePlannedBoxCosts(int32_t pictureRows, int32_t pictureCols, int32_t top,
                                        int32_t left, int32_t rows, int32_t cols) {
  const KernelParameters& plan = KernelParams();
  const Span pictureY{0, pictureRows};
  const Span pictureX{0, pictureCols};
  const Span outputY{top, top + rows};
  const Span outputX{left, left + cols};
  PlannedBoxCosts costs;
  int64_t mostSource = 0;
  int64_t mostResult = 0;
  for (int32_t pass = 0; pass < plan.passCount; ++pass) {
    const int32_t r = plan.radii[pass];
    const int32_t later = MarginAfter(plan, pass);
    // With a 10 by 10 picture, all of it output, and radii 3, 2, 2, this adds 18^2 + 14^2 + 10^2 =
    // 620, while the road over the picture adds 16^2 + 14^2 + 10^2 = 552.
    costs.padded += AreaOf(outputY.Grown(later), outputX.Grown(later));
    const Span passY = PassSpan(plan, pass, pictureY, outputY);
    const Span passX = PassSpan(plan, pass, pictureX, outputX);
    costs.overPicture += AreaOf(passY, passX);
    mostSource = std::max(mostSource, AreaOf(passY.Grown(r), passX.Grown(r)));
    mostResult = std::max(mostResult, AreaOf(passY, passX));
  }
  // The same two maxima that RunPlannedBoxPassesOverPicture allocates, in samples, not bytes; in
  // the example above 22^2 + 16^2 = 740.
  costs.heldOverPicture = mostSource + mostResult;
  return costs;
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
  // An odd extent puts the extra sample on the right: a p2 of 5 or -5 averages 6 samples, from 2
  // left of the output to 3 right of it. An extent of 0 is a window of one sample.
  const auto extent = static_cast<int32_t>(std::abs(KernelParams().p2));
  RowBoxOf<Sample>(kernels)(src - extent / 2, dst, rows, cols, srcRowBytes, dstRowBytes,
                            extent + 1);
}

template <class Sample>
void RunColumnBoxOfLength(const FilterKernelTable& kernels, const Sample* src, Sample* dst,
                          int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                          ptrdiff_t dstRowBytes) {
  // As for rows, with an odd extent reaching one row further below than above.
  const auto extent = static_cast<int32_t>(std::abs(KernelParams().p1));
  ColumnBoxOf<Sample>(kernels)(SampleAt(src, srcRowBytes, -(extent / 2), 0), dst, rows, cols,
                               srcRowBytes, dstRowBytes, extent + 1);
}

// The templates are defined in this source file, so callers elsewhere can link only to the depths
// instantiated here.
#define GVF_BOX_DRIVERS(Sample)                                                                 \
  template void RunPlannedBoxPasses<Sample>(const FilterKernelTable&, const Sample*, Sample*,   \
                                            int32_t, int32_t, ptrdiff_t, ptrdiff_t);            \
  template void RunPlannedBoxPassesOverPicture<Sample>(                                         \
      const FilterKernelTable&, const EdgeRepeatedPicture<Sample>&, int32_t, int32_t, Sample*,  \
      int32_t, int32_t, ptrdiff_t);                                                             \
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
