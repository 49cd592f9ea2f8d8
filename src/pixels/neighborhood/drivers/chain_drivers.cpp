/*
 * Builds compound filters out of single-pass kernels. A driver takes its settings and scratch
 * buffers from the shared KernelParams(), so these must be in place before it is called, and it
 * looks up the kernels for its sample depth in the table passed to it. The first kernels write an
 * intermediate into scratch or into the destination, and a later one reads that back and leaves
 * the final samples in the destination. The source therefore has to stay intact until the last
 * step. Mosaic, noise and diffuse also use the band's document position, so that a sample's result
 * does not depend on how the document is cut into bands.
 */
#include "pixels/neighborhood/drivers/chain_drivers.h"

#include <algorithm>

#include "foundation/geometry/rect.h"
#include "pixels/blend/blend_loop_table.h"
#include "pixels/neighborhood/filter_kernel_table.h"
#include "pixels/neighborhood/kernel_parameters.h"
#include "pixels/routines/routine_table.h"
#include "pixels/routines/vectorized.h"

namespace gvf {
namespace {

// The buffer is untyped and carries no size, so each driver has to know how many rows and bytes it
// will write, and the buffer must have been installed with at least that much room.
template <class Sample>
Sample* Scratch(int32_t index) {
  return static_cast<Sample*>(KernelParams().scratch[index]);
}

template <class Sample>
void CopyBand(const Sample* src, Sample* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
              ptrdiff_t dstRowBytes) {
  // The plane copy takes its width in bytes while the strides are bytes already, so only `cols` is
  // scaled: 100 samples of 16 bits become 200 bytes.
  kPixelRoutines.copyPlane(src, dst, rows, cols * static_cast<int32_t>(sizeof(Sample)), srcRowBytes,
                           dstRowBytes);
}

// The edge kernel, the filter and the blend of one depth.
template <class Sample>
struct EdgeMaskedSteps {
  // Writes the mask into scratch. It has the same type as `filter`, so exchanging the two in an
  // initializer would still compile.
  RowKernel<Sample>* edges;
  RowKernel<Sample>* filter;
  // Brings the source back over the filtered samples in the destination, weighted by the mask.
  MaskedLoop<Sample> blend;
};

// Mask first, then the filtered band, then the source blended over it through the mask. `src` and
// `dst` must be different planes, because the blend reads the source after the filter has written
// the destination.
template <class Sample>
void RunEdgeMasked(const EdgeMaskedSteps<Sample>& steps, const Sample* src, Sample* dst,
                   int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  Sample* edges = Scratch<Sample>(0);
  // Either stride has room for `cols` samples, so the smaller one does too, and the scratch buffer
  // needs only `rows` rows of it.
  const ptrdiff_t edgeRowBytes = std::min(srcRowBytes, dstRowBytes);
  steps.edges(src, edges, rows, cols, srcRowBytes, edgeRowBytes);
  TestAbortBetweenSteps();
  steps.filter(src, dst, rows, cols, srcRowBytes, dstRowBytes);
  TestAbortBetweenSteps();
  // The destination is input and output here: it holds the filtered band and receives the mix.
  steps.blend(src, dst, edges, rows, cols, srcRowBytes, dstRowBytes, edgeRowBytes);
}

// Works for both extremes because `pick` is a type of its own: each lambda gives a separate
// instantiation with the comparison inlined. The three inputs may overlap one another, as they are
// only read, but `out` must not overlap them, since `__restrict` promises the compiler that it
// does not.
template <class Sample, class Pick>
void ExtremeOfThree(const Sample* a, const Sample* b, const Sample* c, Sample* out, int32_t count,
                    Pick pick) {
  Vectorized(
      [=](Sample* __restrict extremes) {
        for (int32_t x = 0; x < count; ++x) extremes[x] = pick(pick(a[x], b[x]), c[x]);
      },
      out);
}

// Floor division, for positions that may lie before the document's origin.
constexpr int32_t FloorDiv(int32_t a, int32_t b) {
  // C++ division truncates toward zero, so an inexact quotient of operands with different signs is
  // one too high. For -5 / 4 it gives -1 with a remainder, corrected to -2; -8 / 4 is exact and
  // stays -2. `b` must not be zero.
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// A run of cells along one axis: where it starts, how far it reaches and how long a cell is.
struct CellRun {
  // In document coordinates; `start` belongs to the run and `end` does not.
  int32_t start;
  int32_t end;
  // Divides end - start exactly. In a partial run it equals the whole length, so such a run counts
  // as one cell.
  int32_t cell;
};

// The band's span [first, first + length) cut into a partial cell, whole cells and a partial cell
// of the grid of `cell`, within [low, high). Empty when nothing of the band lies there.
int32_t SplitIntoCells(int32_t first, int32_t length, int32_t cell, int32_t low, int32_t high,
                       std::array<CellRun, 3>& runs) {
  // Both ends move outward to grid lines before the limits clip them, so a run may begin before
  // the band and end after it. With cell 4, a band of 5 rows from row 5 becomes [4, 12). Partial
  // cells hence come from `low` and `high`, not from the band's edges. `length` must be at least 1
  // and `cell` positive.
  const int32_t start = std::max(FloorDiv(first, cell) * cell, low);
  const int32_t end = std::min((FloorDiv(first + length - 1, cell) + 1) * cell, high);
  if (start >= end) return 0;
  // The first grid line at or after `start` and the last at or before `end`. For [2, 11) and cell
  // 4 these are 4 and 8, which gives the runs [2, 4), [4, 8) and [8, 11) with cells of 2, 4 and 3.
  const int32_t firstWhole = (FloorDiv(start - 1, cell) + 1) * cell;
  const int32_t lastWhole = FloorDiv(end, cell) * cell;
  // No grid line lies in the span, so it is the inside of a single cell: [5, 7) with cell 4 has
  // firstWhole 8 and lastWhole 4. The code below would otherwise produce runs reaching outside the
  // span.
  if (firstWhole > lastWhole) {
    runs[0] = {start, end, end - start};
    return 1;
  }
  // The runs touch without gaps and an empty one is skipped, so at most three are written. [3, 6)
  // with cell 4 meets the grid only at 4 and yields two partial runs and no whole one.
  int32_t count = 0;
  if (start < firstWhole) runs[count++] = {start, firstWhole, firstWhole - start};
  if (firstWhole < lastWhole) runs[count++] = {firstWhole, lastWhole, cell};
  if (lastWhole < end) runs[count++] = {lastWhole, end, end - lastWhole};
  return count;
}

// The most cells across that one call of the cell kernel receives.
constexpr int32_t kCellsPerBlock = 1024;

// A row of cells, handed to the cell kernel in blocks.
void MosaicCellRow(const FilterKernelTable& kernels, int32_t cellsAcross, const uint8_t* src,
                   uint8_t* dst, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, int32_t cellRows,
                   int32_t cellHeight, int32_t cellWidth) {
  // A block spans all `cellRows` rows of cells, and only the position across advances. 2500 cells
  // go out as 1024, 1024 and 452; the minimum keeps the last call within the run. Zero cells make
  // no call.
  for (int32_t first = 0; first < cellsAcross; first += kCellsPerBlock) {
    kernels.mosaicCells8(src + first * cellWidth, dst + first * cellWidth, srcRowBytes, dstRowBytes,
                         cellRows, std::min(kCellsPerBlock, cellsAcross - first), cellHeight,
                         cellWidth);
  }
}

}  // namespace

// Only the two integer depths are instantiated below, so the else branch means 16 bits. The edge
// and sharpen kernels come from `kernels`, but the blend comes from the global kBlendLoops, so a
// substituted filter table does not change it.
template <class Sample>
void RunEdgeMaskedSharpen(const FilterKernelTable& kernels, const Sample* src, Sample* dst,
                          int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                          ptrdiff_t dstRowBytes) {
  if constexpr (std::is_same_v<Sample, uint8_t>) {
    RunEdgeMasked<uint8_t>(
        {kernels.edgeMagnitude8, kernels.sharpen8, kBlendLoops.blendNormalMasked8}, src, dst, rows,
        cols, srcRowBytes, dstRowBytes);
  } else {
    RunEdgeMasked<uint16_t>(
        {kernels.edgeMagnitude16, kernels.sharpen16, kBlendLoops.blendNormalMasked16}, src, dst,
        rows, cols, srcRowBytes, dstRowBytes);
  }
}

// Differs from the sharpen driver only in the middle step, so both need the same edge map
// parameters and the same scratch buffer.
template <class Sample>
void RunEdgeMaskedBlur(const FilterKernelTable& kernels, const Sample* src, Sample* dst,
                       int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  if constexpr (std::is_same_v<Sample, uint8_t>) {
    RunEdgeMasked<uint8_t>(
        {kernels.edgeMagnitude8, kernels.blurMore8, kBlendLoops.blendNormalMasked8}, src, dst, rows,
        cols, srcRowBytes, dstRowBytes);
  } else {
    RunEdgeMasked<uint16_t>(
        {kernels.edgeMagnitude16, kernels.blurMore16, kBlendLoops.blendNormalMasked16}, src, dst,
        rows, cols, srcRowBytes, dstRowBytes);
  }
}

// Two buffers serve four steps. Scratch holds the deviations first and the means later, and the
// destination holds the number of the chosen window until the last step replaces it with that
// window's mean.
void RunFacet8(const FilterKernelTable& kernels, const uint8_t* src, uint8_t* dst, int32_t rows,
               int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  if (rows < 1 || cols < 1) return;
  // The statistics of the band widened by one sample, so that every window around a band sample
  // has its own.
  uint8_t* statistics = Scratch<uint8_t>(0);
  // Rows are packed without padding, so scratch needs (rows + 2) * (cols + 2) bytes: 35 for a band
  // of 3 by 5.
  const ptrdiff_t statisticsRowBytes = cols + 2;
  // The statistics start one sample outside the band and themselves look at 3x3 samples, so the
  // source must be readable two samples beyond the band on each side.
  const uint8_t* widened = SampleAt(src, srcRowBytes, -1, -1);
  // The statistic of the band's first sample. Its neighbours, up to one step away in every
  // direction, are inside the scratch plane.
  const uint8_t* aroundBand = SampleAt(statistics, statisticsRowBytes, 1, 1);
  kernels.localDeviation8(widened, statistics, rows + 2, cols + 2, srcRowBytes, statisticsRowBytes);
  TestAbortBetweenSteps();
  kernels.flattestWindow8(aroundBand, dst, rows, cols, statisticsRowBytes, dstRowBytes);
  TestAbortBetweenSteps();
  // Overwrites the deviations, which is possible only now that the choice made from them is stored
  // in `dst`.
  kernels.mean3x3Of8(widened, statistics, rows + 2, cols + 2, srcRowBytes, statisticsRowBytes);
  TestAbortBetweenSteps();
  // Reads the window number from `dst` and writes the mean found there in its place, so nothing
  // may write to `dst` between the choice and this step.
  kernels.pickNeighbour8(aroundBand, dst, rows, cols, statisticsRowBytes, dstRowBytes);
}

// Each input has its own stride, so the three can be separate planes or one plane shifted by a
// sample or a row. MinMaxStep uses both.
template <class Sample>
void MinMaxOfThreeRows(const Sample* a, const Sample* b, const Sample* c, Sample* dst, int32_t rows,
                       int32_t cols, ptrdiff_t aRowBytes, ptrdiff_t bRowBytes, ptrdiff_t cRowBytes,
                       ptrdiff_t dstRowBytes) {
  const bool isMaximum = KernelParams().p1 != 0;
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* ra = RowAt(a, y, aRowBytes);
    const Sample* rb = RowAt(b, y, bRowBytes);
    const Sample* rc = RowAt(c, y, cRowBytes);
    Sample* out = RowAt(dst, y, dstRowBytes);
    if (isMaximum) {
      ExtremeOfThree(ra, rb, rc, out, cols, [](Sample p, Sample q) { return std::max(p, q); });
    } else {
      ExtremeOfThree(ra, rb, rc, out, cols, [](Sample p, Sample q) { return std::min(p, q); });
    }
  }
}

// Splits the step into a pass across and a pass down, so a 3x3 extreme takes two passes over three
// inputs instead of one over nine. It reads one sample beyond the band on each side. `work` must
// not overlap `src` or `dst`.
template <class Sample>
void MinMaxStep(const FilterKernelTable& kernels, const Sample* src, Sample* dst, Sample* work,
                int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                bool square) {
  if (rows < 1 || cols < 1) return;
  // The last argument is the slot for float, which has no such kernel; this step is for integer
  // depths only.
  const auto threeRows =
      ByDepth<Sample>(kernels.minMaxOfThreeRows8, kernels.minMaxOfThreeRows16, nullptr);
  const ptrdiff_t workRowBytes = std::min(srcRowBytes, dstRowBytes);
  // Each sample with its left and right neighbours, then three rows of that.
  const auto across = [&](const Sample* first, Sample* out, int32_t count) {
    // The same plane shifted by -1, 0 and +1 samples supplies the left neighbour, the sample and
    // the right neighbour.
    threeRows(first - 1, first, first + 1, out, count, cols, srcRowBytes, srcRowBytes, srcRowBytes,
              workRowBytes);
  };
  if (square) {
    Sample* rowsAcross = work + 1;
    // Starts one row above the band and covers rows + 2, because the pass down needs the rows
    // above and below it. A band of 4 rows has 6 intermediate rows.
    across(SampleAt(src, srcRowBytes, -1, 0), rowsAcross, rows + 2);
    // Intermediate rows y, y + 1 and y + 2 stand for source rows y - 1, y and y + 1, so output row
    // y is centred correctly.
    threeRows(rowsAcross, SampleAt(rowsAcross, workRowBytes, 1, 0),
              SampleAt(rowsAcross, workRowBytes, 2, 0), dst, rows, cols, workRowBytes, workRowBytes,
              workRowBytes, dstRowBytes);
  } else {
    Sample* rowsAcross = SampleAt(work, srcRowBytes, 1, 1);
    across(src, rowsAcross, rows);
    // The rows above and below come straight from the source and not from the pass across, which
    // keeps the four corners out of the result.
    threeRows(SampleAt(src, srcRowBytes, -1, 0), rowsAcross, SampleAt(src, srcRowBytes, 1, 0), dst,
              rows, cols, srcRowBytes, workRowBytes, srcRowBytes, dstRowBytes);
  }
}

template <class Sample>
void RunMinMax(const FilterKernelTable& kernels, const Sample* src, Sample* dst, int32_t rows,
               int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  if (rows < 1 || cols < 1) return;
  const KernelParameters& parameters = KernelParams();
  const auto n = static_cast<int16_t>(parameters.p3);
  // A radius of zero or less changes nothing, but the destination still has to receive the band.
  if (n < 1) return CopyBand(src, dst, rows, cols, srcRowBytes, dstRowBytes);
  const auto step = ByDepth<Sample>(kernels.minMaxStep8, kernels.minMaxStep16, nullptr);
  const bool alternates = parameters.p2 != 0;
  // When the shapes alternate, a maximum begins with a square and a minimum with a cross. Radius 3
  // is thus square, cross, square for a maximum and cross, square, cross for a minimum.
  bool square = !alternates || parameters.p1 != 0;
  if (n == 1)
    return step(src, dst, Scratch<Sample>(0), rows, cols, srcRowBytes, dstRowBytes, square);

  const ptrdiff_t scratchRowBytes = std::min(srcRowBytes, dstRowBytes);
  // The work area begins n rows and n samples before the destination band and runs over the band
  // itself. The destination needs a writable margin of n, whose contents are lost; the last step
  // then writes the band.
  Sample* margin = SampleAt(dst, dstRowBytes, -n, -n);
  // The first step has to cover n - 1 extra samples on each side, because each later step uses up
  // one. It reads one further, so the source needs a margin of n. For n = 3 and a band of 4 by 7
  // the outputs are 8 by 11, 6 by 9 and 4 by 7.
  const Sample* from = SampleAt(src, srcRowBytes, -(n - 1), -(n - 1));
  ptrdiff_t fromRowBytes = srcRowBytes;
  for (int32_t i = 1; i <= n; ++i) {
    if (i > 1) {
      TestAbortBetweenSteps();
      if (alternates) square = !square;
    }
    const int32_t grow = n - i;
    // Steps write the scratch buffers in turn; the last takes the one that it does not read as
    // work.
    Sample* scratch = Scratch<Sample>((i - 1) % 2);
    // The last step writes the destination, so the work area there can no longer be used. It works
    // in the scratch buffer that does not hold its input: for n = 3 it reads buffer 1 and works in
    // buffer 0.
    if (i == n) {
      step(from, dst, scratch, rows, cols, fromRowBytes, dstRowBytes, square);
    } else {
      step(from, scratch, margin, rows + 2 * grow, cols + 2 * grow, fromRowBytes, scratchRowBytes,
           square);
    }
    // The next step's first output lies one sample in from this one's.
    from = SampleAt(scratch, scratchRowBytes, 1, 1);
    // Only the first step reads with the source's stride; from here on the input is a scratch
    // plane.
    fromRowBytes = scratchRowBytes;
  }
}

// The source blurred on the road into `dst`, then `finish` over the source and the blur.
template <class Sample, BlurRoad kRoad, class Finish>
void BlurThenFinish(const FilterKernelTable& kernels, Finish finish, const Sample* src, Sample* dst,
                    int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  // The road is a template argument, so this choice is settled at compile time, and the third
  // kernel of each set serves float.
  const auto blur =
      kRoad == BlurRoad::kConvolution
          ? ByDepth<Sample>(kernels.convolveSeparable8, kernels.convolveSeparable16,
                            kernels.convolveSeparableF32)
          : ByDepth<Sample>(kernels.runPlannedBoxPasses8, kernels.runPlannedBoxPasses16,
                            kernels.runPlannedBoxPassesF32);
  blur(src, dst, rows, cols, srcRowBytes, dstRowBytes);
  TestAbortBetweenSteps();
  // `finish` finds the blur in `dst` and combines it in place with the untouched source. A blur
  // that overwrites its source could not be used here.
  finish(src, dst, rows, cols, srcRowBytes, dstRowBytes);
}

// Only the combining kernel sets this apart from the unsharp mask; the blur needs its weights or
// its box plan set up beforehand.
template <class Sample, BlurRoad kRoad>
void RunHighPass(const FilterKernelTable& kernels, const Sample* src, Sample* dst, int32_t rows,
                 int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  BlurThenFinish<Sample, kRoad>(
      kernels, ByDepth<Sample>(kernels.highPass8, kernels.highPass16, kernels.highPassF32), src,
      dst, rows, cols, srcRowBytes, dstRowBytes);
}

template <class Sample, BlurRoad kRoad>
void RunUnsharpMask(const FilterKernelTable& kernels, const Sample* src, Sample* dst, int32_t rows,
                    int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  BlurThenFinish<Sample, kRoad>(
      kernels, ByDepth<Sample>(kernels.unsharp8, kernels.unsharp16, kernels.unsharpF32), src, dst,
      rows, cols, srcRowBytes, dstRowBytes);
}

// Splits rows and columns separately and runs the cell kernel once for each pair of runs, at most
// nine, so every kernel call has cells of one size.
void RunMosaicOnGrid8(const FilterKernelTable& kernels, const uint8_t* src, uint8_t* dst,
                      int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  if (rows < 1 || cols < 1) return;
  const KernelParameters& parameters = KernelParams();
  // Height and width are divisors in the split and must be positive.
  const auto cellHeight = static_cast<int32_t>(parameters.p1);
  const auto cellWidth = static_cast<int32_t>(parameters.p2);
  // The parameter carries an address, so the rectangle has to outlive the call.
  const VRect& bounds = *ParameterAddress<const VRect>(parameters.p3);
  const int32_t top = parameters.bandTop;
  const int32_t left = parameters.bandLeft;
  std::array<CellRun, 3> rowRuns;
  const int32_t rowRunCount =
      SplitIntoCells(top, rows, cellHeight, bounds.top, bounds.bottom, rowRuns);
  if (rowRunCount == 0) return CopyBand(src, dst, rows, cols, srcRowBytes, dstRowBytes);
  for (int32_t i = 0; i < rowRunCount; ++i) {
    const CellRun& rowRun = rowRuns[i];
    // Turns document rows into band rows, and the result can be negative. With the band at row 5
    // and cells of 4, the run starts at row 4, which is band row -1 in both planes.
    const uint8_t* groupSrc = SampleAt(src, srcRowBytes, rowRun.start - top, 0);
    uint8_t* groupDst = SampleAt(dst, dstRowBytes, rowRun.start - top, 0);
    const int32_t cellRows = (rowRun.end - rowRun.start) / rowRun.cell;
    std::array<CellRun, 3> columnRuns;
    const int32_t columnRunCount =
        SplitIntoCells(left, cols, cellWidth, bounds.left, bounds.right, columnRuns);
    // The band lies beside the bounds, so this run's rows are copied unchanged.
    if (columnRunCount == 0) {
      CopyBand(groupSrc, groupDst, rowRun.end - rowRun.start, cols, srcRowBytes, dstRowBytes);
      continue;
    }
    for (int32_t j = 0; j < columnRunCount; ++j) {
      const CellRun& columnRun = columnRuns[j];
      MosaicCellRow(kernels, (columnRun.end - columnRun.start) / columnRun.cell,
                    groupSrc + (columnRun.start - left), groupDst + (columnRun.start - left),
                    srcRowBytes, dstRowBytes, cellRows, rowRun.cell, columnRun.cell);
    }
  }
}

void RunMosaicFromCorner8(const FilterKernelTable& kernels, const uint8_t* src, uint8_t* dst,
                          int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                          int32_t cell) {
  // Also keeps a cell size of zero from reaching the divisions below.
  if (rows < 1 || cols < 1 || cell < 1) return;
  // For 7 by 5 and cells of 3 there are 2 whole rows and 1 whole column, with 1 row and 2 columns
  // left over.
  const int32_t wholeRows = rows / cell;
  const int32_t wholeColumns = cols / cell;
  const int32_t lastHeight = rows - wholeRows * cell;
  const int32_t lastWidth = cols - wholeColumns * cell;
  const auto cells = [&](int32_t row, int32_t column, int32_t cellRows, int32_t across,
                         int32_t height, int32_t width) {
    // A piece is empty when the size divides evenly or the band is smaller than a cell, so the
    // four calls below need no conditions of their own.
    if (cellRows < 1 || across < 1 || height < 1 || width < 1) return;
    MosaicCellRow(kernels, across, SampleAt(src, srcRowBytes, row, column),
                  SampleAt(dst, dstRowBytes, row, column), srcRowBytes, dstRowBytes, cellRows,
                  height, width);
  };
  // The whole cells, the narrower right column, the lower bottom row and the corner where those
  // two meet. Together they cover the band once without overlap.
  cells(0, 0, wholeRows, wholeColumns, cell, cell);
  cells(0, wholeColumns * cell, wholeRows, 1, cell, lastWidth);
  cells(wholeRows * cell, 0, 1, wholeColumns, lastHeight, cell);
  cells(wholeRows * cell, wholeColumns * cell, 1, 1, lastHeight, lastWidth);
}

void RunAddNoiseAtPosition8(const FilterKernelTable& kernels, const uint8_t* src, uint8_t* dst,
                            int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                            ptrdiff_t dstRowBytes) {
  const KernelParameters& parameters = KernelParams();
  const VRect& bounds = *ParameterAddress<const VRect>(parameters.p3);
  // The position is passed relative to the bounds, not to the band, so a document row uses the
  // same table entries in whichever band it falls.
  kernels.addNoise8(src, dst, rows, cols, srcRowBytes, dstRowBytes,
                    ParameterAddress<const int16_t>(parameters.p1),
                    ParameterAddress<const uint16_t>(parameters.p2),
                    parameters.bandTop - bounds.top, parameters.bandLeft - bounds.left);
}

template <DiffuseMode kMode>
void RunDiffuse(const FilterKernelTable& kernels, const uint8_t* src, uint8_t* dst, int32_t rows,
                int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  const KernelParameters& parameters = KernelParams();
  const VRect& bounds = *ParameterAddress<const VRect>(parameters.p3);
  // The destination first holds an index for each sample, which the pick below reads and replaces
  // with a source sample.
  kernels.indexRowsFromOffsets(dst, rows, cols, dstRowBytes,
                               ParameterAddress<const uint8_t>(parameters.p1),
                               ParameterAddress<const uint16_t>(parameters.p2),
                               parameters.bandTop - bounds.top, parameters.bandLeft - bounds.left);
  TestAbortBetweenSteps();
  // The three kernels share one signature and differ in how they use the index, so the mode costs
  // no branch at run time.
  const auto pick = kMode == DiffuseMode::kNormal       ? kernels.pickNeighbour8
                    : kMode == DiffuseMode::kDarkenOnly ? kernels.diffuseDarkenPick
                                                        : kernels.diffuseLightenPick;
  pick(src, dst, rows, cols, srcRowBytes, dstRowBytes);
}

// The template bodies are in this source file, so other files can link only to the instantiations
// listed here. A further depth needs its own line.
#define GVF_DEPTH_DRIVER(Driver, Sample)                                                           \
  template void Driver<Sample>(const FilterKernelTable&, const Sample*, Sample*, int32_t, int32_t, \
                               ptrdiff_t, ptrdiff_t);
GVF_DEPTH_DRIVER(RunEdgeMaskedSharpen, uint8_t)
GVF_DEPTH_DRIVER(RunEdgeMaskedSharpen, uint16_t)
GVF_DEPTH_DRIVER(RunEdgeMaskedBlur, uint8_t)
GVF_DEPTH_DRIVER(RunEdgeMaskedBlur, uint16_t)
GVF_DEPTH_DRIVER(RunMinMax, uint8_t)
GVF_DEPTH_DRIVER(RunMinMax, uint16_t)
#undef GVF_DEPTH_DRIVER

#define GVF_BLUR_DRIVERS(Sample, Road)                                                         \
  template void RunHighPass<Sample, Road>(const FilterKernelTable&, const Sample*, Sample*,    \
                                          int32_t, int32_t, ptrdiff_t, ptrdiff_t);             \
  template void RunUnsharpMask<Sample, Road>(const FilterKernelTable&, const Sample*, Sample*, \
                                             int32_t, int32_t, ptrdiff_t, ptrdiff_t);
GVF_BLUR_DRIVERS(uint8_t, BlurRoad::kConvolution)
GVF_BLUR_DRIVERS(uint8_t, BlurRoad::kBoxPasses)
GVF_BLUR_DRIVERS(uint16_t, BlurRoad::kConvolution)
GVF_BLUR_DRIVERS(uint16_t, BlurRoad::kBoxPasses)
GVF_BLUR_DRIVERS(float, BlurRoad::kConvolution)
GVF_BLUR_DRIVERS(float, BlurRoad::kBoxPasses)
#undef GVF_BLUR_DRIVERS

template void MinMaxOfThreeRows<uint8_t>(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*,
                                         int32_t, int32_t, ptrdiff_t, ptrdiff_t, ptrdiff_t,
                                         ptrdiff_t);
// This template and MinMaxStep take other arguments than the common driver signature, so the
// macros do not fit and they are written out.
template void MinMaxOfThreeRows<uint16_t>(const uint16_t*, const uint16_t*, const uint16_t*,
                                          uint16_t*, int32_t, int32_t, ptrdiff_t, ptrdiff_t,
                                          ptrdiff_t, ptrdiff_t);
template void MinMaxStep<uint8_t>(const FilterKernelTable&, const uint8_t*, uint8_t*, uint8_t*,
                                  int32_t, int32_t, ptrdiff_t, ptrdiff_t, bool);
template void MinMaxStep<uint16_t>(const FilterKernelTable&, const uint16_t*, uint16_t*, uint16_t*,
                                   int32_t, int32_t, ptrdiff_t, ptrdiff_t, bool);
// RunDiffuse varies by mode and not by depth, so it is listed once for each mode.
template void RunDiffuse<DiffuseMode::kNormal>(const FilterKernelTable&, const uint8_t*, uint8_t*,
                                               int32_t, int32_t, ptrdiff_t, ptrdiff_t);
template void RunDiffuse<DiffuseMode::kDarkenOnly>(const FilterKernelTable&, const uint8_t*,
                                                   uint8_t*, int32_t, int32_t, ptrdiff_t,
                                                   ptrdiff_t);
template void RunDiffuse<DiffuseMode::kLightenOnly>(const FilterKernelTable&, const uint8_t*,
                                                    uint8_t*, int32_t, int32_t, ptrdiff_t,
                                                    ptrdiff_t);

}  // namespace gvf
