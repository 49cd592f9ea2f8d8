/*
 * Row and column stretches share one routine, which works on rows; for columns it swaps the axes
 * of the rectangles and has the plane reads and writes transpose. The linear variants first turn
 * scale factors into lengths. The offset and length of every row are computed up front, then the
 * rectangle is moved band by band: read with margins, box-reduce if the rows shrink strongly, run
 * the stretch kernel, write. The kernel weights are installed once, before the first band, and the
 * whole loop relies on them.
 */
#include "pixels/transform/engine/stretch_passes.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "foundation/errors/exceptions.h"
#include "foundation/math/rounding.h"
#include "pixels/storage/buffer/area_buffer.h"
#include "pixels/storage/buffer/vm_buffer_budget.h"
#include "pixels/storage/plane/grid_math.h"
#include "pixels/storage/plane/pixel_plane.h"
#include "pixels/transform/engine/band_buffers.h"
#include "pixels/transform/engine/resize_passes.h"
#include "pixels/transform/engine/weight_tables.h"
#include "pixels/transform/kernel_routine_table.h"

namespace gvf {
namespace {

// Samples beside each source row: the sixteen-tap kernel reads eleven beyond the row's end.
constexpr int32_t kStretchMargin = 11;
// A row shrinking below this share of its width is box-reduced first.
constexpr double kBoxShare = 0.7;
constexpr double kFixed8 = 256;
// Bytes of each row's offset and length entries.
constexpr int32_t kLineEntryBytes = 8;

// The rows of a stretch: plane rows, or plane columns read and written as rows.
struct StretchFrame {
  bool transposed;

  // VRect takes top, left, bottom, right, so this exchanges the axes: plane column 5 becomes row
  // 5.
  VRect ToRows(const VRect& r) const {
    return transposed ? VRect(r.left, r.top, r.right, r.bottom) : r;
  }
  int32_t BandHeight(const PixelPlane& plane) const {
    return transposed ? plane.GetBandWidth() : plane.GetBandHeight();
  }
};

// The margins beside `width` samples of each row: the edge samples repeated, or a byte.
void FillMargins(uint8_t* first, int32_t rows, int32_t width, ptrdiff_t rowBytes, int16_t edge) {
  // The caller's buffer must hold kStretchMargin bytes on both sides of each row, and width must
  // be at least 1. With kEdgeReplicate a row 5 6 7 gets eleven 5s before it and eleven 7s after
  // it.
  if (edge == kEdgeLeaveBytes) return;
  for (int32_t r = 0; r < rows; ++r) {
    uint8_t* row = first + r * rowBytes;
    const uint8_t before = edge == kEdgeReplicate ? row[0] : static_cast<uint8_t>(edge);
    const uint8_t after = edge == kEdgeReplicate ? row[width - 1] : static_cast<uint8_t>(edge);
    std::fill(row - kStretchMargin, row, before);
    std::fill(row + width, row + width + kStretchMargin, after);
  }
}

void StretchAlong(const StretchFrame& frame, const PixelPlaneRef& source,
                  const PixelPlaneRef& destination, const VRect& sourcePlaneRect,
                  const VRect& destinationPlaneRect, const StretchSpan& span, int32_t kind,
                  int16_t edge, bool allowBox) {
  const VRect from = frame.ToRows(sourcePlaneRect);
  const VRect to = frame.ToRows(destinationPlaneRect);
  // Rows are paired one to one, so only the length along a row may differ; for columns this
  // compares the widths of the plane rectangles.
  Require(from.Height() == to.Height());
  const int32_t rows = to.Height();
  const int32_t ws = from.Width();
  const int32_t wd = to.Width();
  // Leaving here also keeps the clamp below valid, which needs ws to be at least 1.
  if (rows <= 0 || ws <= 0 || wd <= 0) return;

  // Lengths change linearly, so the greatest magnitude lies at the first or the last row, and one
  // run count can serve all rows.
  const double longest = std::max(std::fabs(span.lengthFirst), std::fabs(span.lengthLast));
  // With ws = 1000 and a longest row of 350 this gives 500 runs, so pairs of samples are averaged
  // first. At 700 it gives 1000, which is not below ws, and the box step is skipped.
  const int32_t runs = std::clamp(FloorToInt32(longest / kBoxShare + 0.5), 1, ws);
  const bool box = allowBox && kind != kInterpolationNearest && runs < ws;
  const std::vector<uint32_t> runLine = box ? MakeRunLine(runs, ws) : std::vector<uint32_t>();
  const int32_t width = box ? runs : ws;
  // Offsets and lengths reach the kernel with eight fraction bits: 1.5 samples become 384. Both
  // stay in destination samples, so they hold whether or not the box step has shortened the source
  // rows.
  const std::vector<int32_t> offsets =
      MakeLinearLine(span.offsetFirst * kFixed8, span.offsetLast * kFixed8, rows);
  const std::vector<int32_t> lengths =
      MakeLinearLine(span.lengthFirst * kFixed8, span.lengthLast * kFixed8, rows);

  const int32_t ls = AlignUpToRowGranule(ws + 2 * kStretchMargin);
  const int32_t ld = AlignUpToRowGranule(wd);
  const int64_t lineBytes = int64_t{ls} + ld + kLineEntryBytes;
  // A band is limited by the rows to do, the destination's own band and the lines that the memory
  // budget pays for, but is at least one line, so the loop always advances.
  int32_t band = static_cast<int32_t>(
      std::min<int64_t>({rows, frame.BandHeight(*destination),
                         std::max<int64_t>(GetVMBufferBudget(rows * lineBytes) / lineBytes, 1)}));
  RCRef<TAreaBuffer> in;
  RCRef<TAreaBuffer> out;
  band = AllocateBandBuffers(band, [&](int32_t lines) {
    in = {};
    // Both references are dropped before new buffers are made, so a repeated call does not hold
    // the old pair and the new one together.
    out = {};
    in = MakeAreaBuffer(
        VRect(from.top, from.left - kStretchMargin, from.top + lines, from.right + kStretchMargin),
        ls, 8);
    out = MakeAreaBuffer(VRect(to.top, to.left, to.top + lines, to.right), ld, 8);
  });
  CUseKernal(static_cast<uint16_t>(kind)).Use();
  // Margins read from the plane would sit beside ws samples, but after the box step the row ends
  // at runs. They are therefore left alone here and filled after the reduction.
  const int16_t readEdge = box ? kEdgeLeaveBytes : edge;
  // Added to a destination row this gives its source row: with tops of 40 and 100 the shift is
  // -60, and row 100 reads row 40.
  const int32_t shift = from.top - to.top;
  for (int32_t row = to.top; row < to.bottom; row += band) {
    const int32_t n = std::min(band, to.bottom - row);
    in->SetRect(VRect(row + shift, from.left - kStretchMargin, row + shift + n,
                      from.right + kStretchMargin));
    in->ReadFromPlane(*source, 1, 0, readEdge, 1, frame.transposed, true);
    out->SetRect(VRect(row, to.left, row + n, to.right));
    {
      // Pixel addresses are taken under these locks, which end with the block, before the output
      // is written to the plane.
      const TVMBuffer::StLock inLock(in->Buffer());
      const TVMBuffer::StLock outLock(out->Buffer());
      uint8_t* first = in->PixelAddress(row + shift, from.left);
      const ptrdiff_t inRow = in->GetRowBytes();
      if (box) {
        // The reduction works in place, with the same row bytes on both sides; the right margin
        // then overwrites samples left over beyond the runs.
        kKernelRoutines.boxReduceH8(first, first, n, runs, runLine.data(), inRow, inRow);
        FillMargins(first, n, runs, inRow, edge);
      }
      // The offset and length tables cover the whole rectangle, so each band starts at its own
      // entry.
      const size_t index = static_cast<size_t>(row - to.top);
      kKernelRoutines.stretchRows8(first, out->PixelAddress(row, to.left), n, width, wd,
                                   offsets.data() + index, lengths.data() + index, inRow,
                                   out->GetRowBytes(), kind == kInterpolationNearest ? 1 : 0);
    }
    out->WriteToPlane(*destination, 1, 0, 1, frame.transposed, true);
  }
}

}  // namespace

std::vector<int32_t> MakeLinearLine(double start, double end, int32_t count) {
  std::vector<int32_t> line(static_cast<size_t>(std::max(count, 0)));
  for (int32_t k = 0; k < count; ++k) {
    // From 0 to 8 over 4 rows the centres give 1, 3, 5 and 7; neither end value is itself reached.
    line[static_cast<size_t>(k)] = FloorToInt32(((k + 0.5) / count) * (end - start) + start + 0.5);
  }
  return line;
}

std::vector<uint32_t> MakeRunLine(int32_t runs, int32_t total) {
  std::vector<uint32_t> line(static_cast<size_t>(std::max(runs, 0)));
  for (int32_t k = 0; k < runs; ++k) {
    // Differences of rounded-down running totals make the runs add up to total exactly: 10 samples
    // in 3 runs give 3, 3 and 4. The 64-bit product keeps large sizes from overflowing.
    line[static_cast<size_t>(k)] =
        static_cast<uint32_t>(int64_t{total} * (k + 1) / runs - int64_t{total} * k / runs);
  }
  return line;
}

void StretchRowsPass(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                     const VRect& sourceRect, const VRect& destinationRect, const StretchSpan& span,
                     int32_t kind, int16_t edge, bool allowBox) {
  StretchAlong(StretchFrame{false}, source, destination, sourceRect, destinationRect, span, kind,
               edge, allowBox);
}

void StretchColumnsPass(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                        const VRect& sourceRect, const VRect& destinationRect,
                        const StretchSpan& span, int32_t kind, int16_t edge, bool allowBox) {
  StretchAlong(StretchFrame{true}, source, destination, sourceRect, destinationRect, span, kind,
               edge, allowBox);
}

void StretchRowsLinear(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                       const VRect& sourceRect, const VRect& destinationRect, double offsetFirst,
                       double offsetLast, double factorFirst, double factorLast, int32_t kind,
                       int16_t edge) {
  // Factors 1 and 1.5 on a width of 200 become lengths 200 and 300. The box step is turned off, so
  // even strong reductions go straight to the kernel.
  const double width = sourceRect.Width();
  StretchRowsPass(source, destination, sourceRect, destinationRect,
                  {offsetFirst, offsetLast, factorFirst * width, factorLast * width}, kind, edge,
                  false);
}

void StretchColumnsLinear(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                          const VRect& sourceRect, const VRect& destinationRect, double offsetFirst,
                          double offsetLast, double factorFirst, double factorLast, int32_t kind,
                          int16_t edge) {
  const double height = sourceRect.Height();
  StretchColumnsPass(source, destination, sourceRect, destinationRect,
                     {offsetFirst, offsetLast, factorFirst * height, factorLast * height}, kind,
                     edge, false);
}

}  // namespace gvf
