/*
 * Scales a rectangle of a plane by resampling along one axis at a time. ScalePlane copies when the
 * sizes agree, runs one pass when a single axis changes, and otherwise joins two passes through an
 * intermediate plane, unless both tables are nearest, which are applied together row by row. A
 * weighted or averaging pass works in bands of lines: it reads a band, averages runs of samples,
 * mixes neighbours by weight or does both in turn, as the table asks, and writes the result.
 */
#include "pixels/transform/engine/resize_passes.h"

#include <algorithm>
#include <new>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/math/rounding.h"
#include "pixels/routines/routine_table.h"
#include "pixels/storage/buffer/area_buffer.h"
#include "pixels/storage/buffer/vm_buffer_budget.h"
#include "pixels/storage/plane/grid_math.h"
#include "pixels/storage/plane/pixel_plane.h"
#include "pixels/transform/engine/band_buffers.h"
#include "pixels/transform/engine/progress_share.h"
#include "pixels/transform/engine/resize_table.h"
#include "pixels/transform/engine/weight_tables.h"
#include "pixels/transform/kernel_routine_table.h"

namespace gvf {
namespace {

// Samples read beyond the source span on both sides of the moving axis, for the kernel pass.
constexpr int32_t kResizeMargin = 10;

// One axis of a resize pass: along rows the lines are rows and the moving axis is horizontal.
struct PassAxis {
  // True when the lines are columns and samples move vertically; the helpers below let one body of
  // code serve both directions.
  bool columns;

  int32_t LineStart(const VRect& r) const { return columns ? r.left : r.top; }
  int32_t LineEnd(const VRect& r) const { return columns ? r.right : r.bottom; }
  int32_t MoveStart(const VRect& r) const { return columns ? r.top : r.left; }
  int32_t MoveEnd(const VRect& r) const { return columns ? r.bottom : r.right; }
  // The rectangle of lines [l0, l1) over the moving span [m0, m1).
  VRect Make(int32_t l0, int32_t l1, int32_t m0, int32_t m1) const {
    return columns ? VRect(m0, l0, m1, l1) : VRect(l0, m0, l1, m1);
  }
};

// Lines to handle at once, limited by the bytes granted, the destination's band size and the lines
// there are. With 1000 bytes a line, 500 lines and a row budget of 64000, the request is 64000
// bytes, so at most 64 lines fit. The product is taken in 64 bits because it can exceed 32.
int32_t BandLines(const PixelPlane& destination, const PassAxis& axis, int32_t lineBytes,
                  int32_t rowBudget, int32_t lines) {
  // The budget matters only where it is short of what the lines would take.
  const int64_t needed =
      std::min<int64_t>(rowBudget, int64_t{std::max(lineBytes, 1)} * std::max(lines, 1));
  const int64_t budget = std::min<int64_t>(GetVMBufferBudget(needed), rowBudget);
  // A budget below one line still counts as one, so that the caller's loop can advance.
  const int64_t fit = std::max<int64_t>(budget / std::max(lineBytes, 1), 1);
  const int32_t grid = axis.columns ? destination.GetBandWidth() : destination.GetBandHeight();
  return static_cast<int32_t>(std::min<int64_t>({fit, grid, std::max(lines, 1)}));
}

// The margins beside n reduced samples of each line: the edge samples repeated, a byte, or left.
void CompleteMargins(uint8_t* first, int32_t lines, int32_t n, ptrdiff_t lineStep,
                     ptrdiff_t sampleStep, int16_t edge) {
  if (edge == kEdgeLeaveBytes || n < 1) return;
  for (int32_t line = 0; line < lines; ++line) {
    uint8_t* base = first + line * lineStep;
    for (int32_t k = 1; k <= kResizeMargin; ++k) {
      const uint8_t before = edge == kEdgeReplicate ? base[0] : static_cast<uint8_t>(edge);
      const uint8_t after =
          edge == kEdgeReplicate ? base[(n - 1) * sampleStep] : static_cast<uint8_t>(edge);
      // With n = 5 the writes go to samples -10 to -1 and 5 to 14, so the caller's buffer must
      // have room for kResizeMargin samples on both sides of the run.
      base[-k * sampleStep] = before;
      base[(n - 1 + k) * sampleStep] = after;
    }
  }
}

// One pass for both directions. `exact` matters only to nearest tables; the other paths take their
// mapping from `table` alone.
void ResizeAlong(const PassAxis& axis, const PixelPlaneRef& source,
                 const PixelPlaneRef& destination, const VRect& sourceRect,
                 const VRect& destinationRect, const VRect& area, const DoubleRect& exact,
                 const TResizeTable& table, int16_t edge, int32_t rowBudget) {
  if (table.GetKind() == kInterpolationNearest) {
    const bool columns = axis.columns;
    const auto lines =
        columns ? MakeResizeTable(sourceRect.left, sourceRect.right, destinationRect.left,
                                  destinationRect.right, sourceRect.left, sourceRect.right,
                                  exact.left, exact.right, 0)
                : MakeResizeTable(sourceRect.top, sourceRect.bottom, destinationRect.top,
                                  destinationRect.bottom, sourceRect.top, sourceRect.bottom,
                                  exact.top, exact.bottom, 0);
    ResizeNearest(source, destination, columns ? *lines : table, columns ? table : *lines, area);
    return;
  }
  if (area.IsEmpty()) return;
  table.UseWeights();
  // Only the weighted mix gets a margin; a pass that just averages runs reads the source span
  // alone.
  const int32_t margin = table.Resamples() ? kResizeMargin : 0;
  const int32_t s = table.SourceExtent();
  const int32_t lineBytes = AlignUpToRowGranule(s + 2 * margin);
  const int32_t areaLines = axis.LineEnd(area) - axis.LineStart(area);
  int32_t band = BandLines(*destination, axis, lineBytes, rowBudget, areaLines);
  const int32_t shift = axis.LineStart(sourceRect) - axis.LineStart(destinationRect);
  const int32_t moveStart = axis.MoveStart(sourceRect) - margin;
  const int32_t moveEnd = axis.MoveEnd(sourceRect) + margin;
  RCRef<TAreaBuffer> in;
  // The loop must step by the returned count, not the requested one, because `in` is made inside
  // the callback and then reused for each band.
  band = AllocateBandBuffers(band, [&](int32_t lines) {
    const int32_t firstLine = axis.LineStart(area) + shift;
    const VRect rect = axis.Make(firstLine, firstLine + lines, moveStart, moveEnd);
    in = MakeAreaBuffer(rect, axis.columns ? AlignUpToRowGranule(lines) : lineBytes, 8);
  });

  const int32_t outFirst = axis.MoveStart(area);
  const int32_t outCount = axis.MoveEnd(area) - outFirst;
  // Index of the area's first sample in the table: a destination that starts at 100 and an area
  // that starts at 130 give 30.
  const int32_t offset = outFirst - table.DestinationStart();
  // When runs are averaged first, margins filled by the read would lie beside the full source span
  // instead of the averaged samples, so the filling is left to CompleteMargins.
  const int16_t readEdge = table.HasBox() ? kEdgeLeaveBytes : edge;
  for (int32_t line = axis.LineStart(area); line < axis.LineEnd(area); line += band) {
    const int32_t n = std::min(band, axis.LineEnd(area) - line);
    in->SetRect(axis.Make(line + shift, line + shift + n, moveStart, moveEnd));
    in->ReadFromPlane(*source, 1, 0, readEdge, 1, false, true);
    const VRect outRect = axis.Make(line, line + n, outFirst, outFirst + outCount);
    RCRef<TAreaBuffer> out = MakeAreaBuffer(outRect, 0, 8);
    const TVMBuffer::StLock inLock(in->Buffer());
    const TVMBuffer::StLock outLock(out->Buffer());
    const ptrdiff_t inRow = in->GetRowBytes();
    const ptrdiff_t outRow = out->GetRowBytes();
    // Points past the margin to the first sample of the source rectangle, because table positions
    // count from there.
    uint8_t* first = axis.columns ? in->PixelAddress(sourceRect.top, in->GetRect().left)
                                  : in->PixelAddress(in->GetRect().top, sourceRect.left);
    uint8_t* target = out->PixelAddress(outRect.top, outRect.left);
    if (table.HasBox() && !table.Resamples()) {
      // Each destination sample averages its run from its position.
      uint8_t* from =
          first + (axis.columns ? table.PositionAt(offset) * inRow : table.PositionAt(offset));
      if (axis.columns) {
        kKernelRoutines.boxReduceV8(from, target, outCount, n, table.Runs() + offset, inRow,
                                    outRow);
      } else {
        kKernelRoutines.boxReduceH8(from, target, n, outCount, table.Runs() + offset, inRow,
                                    outRow);
      }
    } else {
      if (table.HasBox()) {
        // The averages overwrite the source samples in place. They start at run 0 and cover the
        // full count even for a partial area, since the positions used next index the whole
        // reduced line.
        const int32_t reduced = table.IntermediateCount();
        if (axis.columns) {
          kKernelRoutines.boxReduceV8(first, first, reduced, n, table.Runs(), inRow, inRow);
          // Neighbouring columns lie one byte apart and their samples one row apart; the row
          // branch passes the two steps the other way round.
          CompleteMargins(first, n, reduced, 1, inRow, edge);
        } else {
          kKernelRoutines.boxReduceH8(first, first, n, reduced, table.Runs(), inRow, inRow);
          CompleteMargins(first, n, reduced, inRow, 1, edge);
        }
      }
      if (axis.columns) {
        kKernelRoutines.weightedResampleV8(first, target, outCount, n, table.Positions() + offset,
                                           table.Phases() + offset, inRow, outRow);
      } else {
        kKernelRoutines.weightedResampleH8(first, target, n, outCount, table.Positions() + offset,
                                           table.Phases() + offset, inRow, outRow);
      }
    }
    out->WriteToPlane(*destination, 1, 0, 1, false, true);
  }
}

}  // namespace

void ResizeRows(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                const VRect& sourceRect, const VRect& destinationRect, const VRect& area,
                const DoubleRect& exact, const TResizeTable& table, int16_t edge,
                int32_t rowBudget) {
  ResizeAlong(PassAxis{false}, source, destination, sourceRect, destinationRect, area, exact, table,
              edge, rowBudget);
}

void ResizeColumns(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                   const VRect& sourceRect, const VRect& destinationRect, const VRect& area,
                   const DoubleRect& exact, const TResizeTable& table, int16_t edge,
                   int32_t rowBudget) {
  ResizeAlong(PassAxis{true}, source, destination, sourceRect, destinationRect, area, exact, table,
              edge, rowBudget);
}

void ResizeNearest(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                   const TResizeTable& horizontal, const TResizeTable& vertical,
                   const VRect& area) {
  if (area.IsEmpty()) return;
  const int32_t cols = area.Width();
  std::vector<uint32_t> columnIndex(static_cast<size_t>(cols));
  int32_t colFrom = 0;
  int32_t colTo = 0;
  horizontal.SourceSpan(area.left - horizontal.DestinationStart(),
                        area.right - horizontal.DestinationStart(), colFrom, colTo);
  for (int32_t c = 0; c < cols; ++c) {
    // Table positions count from the source start; adding it gives plane columns, the numbering
    // that colFrom uses.
    columnIndex[static_cast<size_t>(c)] =
        horizontal.PositionAt(area.left + c - horizontal.DestinationStart()) +
        horizontal.SourceStart();
  }
  RCRef<TAreaBuffer> line = MakeAreaBuffer(VRect(0, colFrom, 1, colTo), 0, 8);
  RCRef<TAreaBuffer> out =
      MakeAreaBuffer(VRect(area.top, area.left, area.top + 1, area.right), 0, 8);
  // Row 0 can be the first row wanted, and lastRow alone would match it and let an unfilled buffer
  // be written.
  bool haveRow = false;
  uint32_t lastRow = 0;
  for (int32_t v = area.top; v < area.bottom; ++v) {
    const uint32_t row = vertical.PositionAt(v - vertical.DestinationStart()) +
                         static_cast<uint32_t>(vertical.SourceStart());
    out->SetRect(VRect(v, area.left, v + 1, area.right));
    // A repeated source row is neither read nor resampled again: rows 0, 0, 1, 1 cost two reads
    // and four writes. This relies on `out` keeping its samples when SetRect moves it to the next
    // line.
    if (!haveRow || row != lastRow) {
      line->SetRect(
          VRect(static_cast<int32_t>(row), colFrom, static_cast<int32_t>(row) + 1, colTo));
      line->ReadFromPlane(*source, 1, 0, kEdgeLeaveBytes, 1, false, false);
      const TVMBuffer::StLock inLock(line->Buffer());
      const TVMBuffer::StLock outLock(out->Buffer());
      kKernelRoutines.nearestResample8(line->PixelAddress(static_cast<int32_t>(row), colFrom),
                                       out->PixelAddress(v, area.left), 1, cols,
                                       static_cast<int32_t>(row), colFrom, &row, columnIndex.data(),
                                       line->GetRowBytes(), out->GetRowBytes());
      haveRow = true;
      lastRow = row;
    }
    out->WriteToPlane(*destination, 1, 0, 1, false, true);
  }
}

void ScalePlane(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                const VRect& sourceRect, const VRect& destinationRect, const VRect& area,
                const DoubleRect& exact, int32_t kind, int16_t edge, int32_t rowBudget) {
  Require(destinationRect.Encloses(area));
  const int32_t h = sourceRect.Height(), w = sourceRect.Width();
  const int32_t h2 = destinationRect.Height(), w2 = destinationRect.Width();
  // Equal sizes mean a plain copy, in which `kind`, `edge` and `exact` play no part.
  if (h == h2 && w == w2) {
    const VPoint offset = sourceRect.TopLeft() - destinationRect.TopLeft();
    if (offset == VPoint{}) {
      destination->CopyRectFrom(*source, area);
    } else {
      // The copy takes destination minus source, hence the sign: moving from row 10 to row 30
      // gives an offset of -20 and passes 20.
      destination->CopyResolvedFrom(source, -offset, area);
    }
    return;
  }
  const auto horizontal = [&] {
    return MakeResizeTable(sourceRect.left, sourceRect.right, destinationRect.left,
                           destinationRect.right, sourceRect.left, sourceRect.right, exact.left,
                           exact.right, kind);
  };
  const auto vertical = [&] {
    return MakeResizeTable(sourceRect.top, sourceRect.bottom, destinationRect.top,
                           destinationRect.bottom, sourceRect.top, sourceRect.bottom, exact.top,
                           exact.bottom, kind);
  };
  if (h == h2) {
    ResizeRows(source, destination, sourceRect, destinationRect, area, exact, *horizontal(), edge,
               rowBudget);
    return;
  }
  if (w == w2) {
    ResizeColumns(source, destination, sourceRect, destinationRect, area, exact, *vertical(), edge,
                  rowBudget);
    return;
  }
  const auto across = horizontal();
  const auto down = vertical();
  if (across->GetKind() == kInterpolationNearest && down->GetKind() == kInterpolationNearest) {
    ResizeNearest(source, destination, *across, *down, area);
    return;
  }
  // The intermediate holds w2 by h samples if rows go first, else w by h2; the smaller wins and a
  // tie goes to rows. From 100 by 100 to width 50 and height 200, that is 5000 against 20000.
  const bool rowsFirst = int64_t{w2} * h <= int64_t{w} * h2;
  const VRect between =
      rowsFirst
          ? VRect(sourceRect.top, destinationRect.left, sourceRect.bottom, destinationRect.right)
          : VRect(destinationRect.top, sourceRect.left, destinationRect.bottom, sourceRect.right);
  // The first pass fills this plane completely, even when `area` is a small part of the
  // destination.
  const PixelPlaneRef intermediate = MakeBlankPlane(between);
  // The axis that waits keeps its source ends, so that a nearest first pass maps its lines one to
  // one.
  const DoubleRect betweenExact =
      rowsFirst ? DoubleRect(sourceRect.top, exact.left, sourceRect.bottom, exact.right)
                : DoubleRect(exact.top, sourceRect.left, exact.bottom, sourceRect.right);
  {
    InProgressShare(0.5, [&] {
      if (rowsFirst) {
        ResizeRows(source, intermediate, sourceRect, between, between, betweenExact, *across, edge,
                   rowBudget);
      } else {
        ResizeColumns(source, intermediate, sourceRect, between, between, betweenExact, *down, edge,
                      rowBudget);
      }
    });
  }
  // The intermediate already has the destination's span on the finished axis, so the line offset
  // of this pass is zero. Only here does `area` limit what is computed.
  if (rowsFirst) {
    ResizeColumns(intermediate, destination, between, destinationRect, area, exact, *down, edge,
                  rowBudget);
  } else {
    ResizeRows(intermediate, destination, between, destinationRect, area, exact, *across, edge,
               rowBudget);
  }
}

}  // namespace gvf
