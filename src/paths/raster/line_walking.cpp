#include "paths/raster/line_walking.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/math/wide.h"
#include "paths/raster/mask_routine_table.h"

namespace gvf {
namespace {

int32_t* workBuffer = nullptr;

// Two coordinates may be 33 bits apart.
Wide Distance(int32_t a, int32_t b) { return std::abs(Wide{a} - b); }

void NudgeEnds(VPoint& from, VPoint& to) {
  from.v |= 1;
  to.v |= 1;
  const int32_t fromH = from.h;
  from.h = fromH < to.h ? fromH & ~1 : fromH | 1;
  to.h = to.h < fromH ? to.h & ~1 : to.h | 1;
}

// The pixel column in which the line crosses the top edge of a pixel row.
int32_t ColumnAtRowEdge(VPoint from, VPoint to, int32_t row) {
  const DoublePoint start(from);
  const DoublePoint delta = DoublePoint(to) - start;
  const double h = (double{kSubpixelsPerPixel} * row - start.v) * delta.h / delta.v + start.h;
  return FloorToInt32(h / kSubpixelsPerPixel);
}

// Moves the ends along the line into the rows of `clip`. False when both lie beyond one edge.
bool ClipToRows(VPoint from, VPoint to, const VRect& clip, PixelEnds& ends) {
  auto& [first, last] = ends;
  if (std::max(first.v, last.v) < clip.top || std::min(first.v, last.v) >= clip.bottom)
    return false;

  // Rounding must not carry an end beyond the other.
  const auto clipEnd = [&](VPoint& end, VPoint other) {
    if (end.v >= clip.top && end.v < clip.bottom) return;
    const bool isAbove = end.v < clip.top;
    const int32_t column = ColumnAtRowEdge(from, to, isAbove ? clip.top : clip.bottom);
    end = {isAbove ? clip.top : clip.bottom - 1,
           PinToRange(std::min(end.h, other.h), column, std::max(end.h, other.h))};
  };
  clipEnd(first, last);
  clipEnd(last, first);
  return true;
}

PixelEnds Transposed(PixelEnds ends) { return {Transposed(ends.first), Transposed(ends.last)}; }

// How far the line has to go on one axis, from its start, to leave the pixel at `pixel`.
Wide DistanceToExit(int32_t from, int32_t to, int32_t pixel) {
  const Wide edge = Wide{pixel} * kSubpixelsPerPixel;
  return to >= from ? edge + kSubpixelsPerPixel - from : from - edge;
}

}  // namespace

void SetMaskWorkBuffer(int32_t* buffer) { workBuffer = buffer; }

StMaskWorkBuffer::StMaskWorkBuffer(VPoint size)
    : runs_((size_t{1} + std::max({size.v, size.h, 0})) * sizeof(int32_t)), previous_(workBuffer) {
  std::fill_n(runs_.Data(), runs_.Size(), 0);
  kMaskRoutines.setMaskWorkBuffer(runs_.As<int32_t>());
}

StMaskWorkBuffer::~StMaskWorkBuffer() { kMaskRoutines.setMaskWorkBuffer(previous_); }

std::optional<PixelEnds> ClipSegmentToPixels(VPoint& from, VPoint& to, const VRect& clip,
                                             PixelEnds& ends) {
  NudgeEnds(from, to);
  ends = {PixelOf(from), PixelOf(to)};
  if (clip.ContainsPoint(ends.first) && clip.ContainsPoint(ends.last)) return ends;

  PixelEnds clipped = ends;
  if (clip.IsEmpty() || !ClipToRows(from, to, clip, clipped)) return std::nullopt;
  clipped = Transposed(clipped);
  if (!ClipToRows(Transposed(from), Transposed(to), Transposed(clip), clipped)) return std::nullopt;
  return Transposed(clipped);
}

void WalkLineRowRuns(VPoint from, VPoint to, PixelEnds ends, int32_t*& cursor) {
  const Wide across = Distance(from.h, to.h);
  const Wide down = Distance(from.v, to.v);
  // Not negative while the line leaves the pixel by its side rather than its top or bottom.
  auto error =
      static_cast<Wide>((Wide128Multiply(DistanceToExit(from.v, to.v, ends.first.v), across) -
                         Wide128Multiply(DistanceToExit(from.h, to.h, ends.first.h), down)) >>
                        kSubpixelShift);

  Wide stepsAcross = Distance(ends.first.h, ends.last.h);
  for (Wide rows = Distance(ends.first.v, ends.last.v); rows > 0; --rows) {
    // A step across takes `down` off the error, so one division finds the whole run.
    const Wide run = error < 0 ? 0 : std::min(error / std::max<Wide>(down, 1) + 1, stepsAcross);
    error += across - run * down;
    stepsAcross -= run;
    *cursor++ += static_cast<int32_t>(run);
    *cursor = 0;
  }
  *cursor += static_cast<int32_t>(stepsAcross);
}

void WalkLineColumnRuns(VPoint from, VPoint to, PixelEnds ends, int32_t*& cursor) {
  WalkLineRowRuns(Transposed(from), Transposed(to), Transposed(ends), cursor);
}

void ReverseRuns(std::span<int32_t> runs) { std::reverse(runs.begin(), runs.end()); }

StLineWalk::StLineWalk(VPoint from, VPoint to, PixelEnds ends)
    : alongRows_(Distance(from.h, to.h) > Distance(from.v, to.v)) {
  Require(workBuffer != nullptr);
  int32_t* cursor = workBuffer;
  const auto walk = alongRows_ ? kMaskRoutines.walkLineRowRuns : kMaskRoutines.walkLineColumnRuns;
  walk(from, to, ends, cursor);
  runs_ = {workBuffer, cursor + 1};
}

StLineWalk::~StLineWalk() { std::fill(runs_.begin(), runs_.end(), 0); }

}  // namespace gvf
