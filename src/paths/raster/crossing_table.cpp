#include "paths/raster/crossing_table.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "paths/raster/mask_geometry.h"
#include "pixels/routines/invariant_division.h"

namespace gvf {
namespace {

// What the table's own fields are charged against the scratch budget. It decides where a band is
// split and where anti-aliasing ends, so it is the same on every machine.
constexpr int64_t kHeaderBytes = 60;

// Replaces sorted crossings by the columns at which the fill starts or stops.
std::span<const int32_t> ApplyFillRule(std::span<int32_t> crossings, bool nonZeroWinding) {
  size_t count = 0;
  int32_t winding = 0;
  for (const int32_t crossing : crossings) {
    const bool wasInside = winding != 0;
    winding = nonZeroWinding ? winding + (crossing & 1 ? 1 : -1) : !winding;
    if ((winding != 0) == wasInside) continue;
    // Two changes at one column undo each other.
    const int32_t column = crossing >> 1;
    if (count > 0 && crossings[count - 1] == column) {
      --count;
    } else {
      crossings[count++] = column;
    }
  }
  return crossings.first(count);
}

// A truth table: bit number (inside the new area) + 2 * (inside the old one).
constexpr unsigned TruthTableOf(PathOperation operation) {
  switch (operation) {
    case PathOperation::kUnion:
      return 0b1110;
    case PathOperation::kSubtract:
      return 0b0100;
    case PathOperation::kIntersect:
      return 0b1000;
    case PathOperation::kExclusiveOr:
      return 0b0110;
  }
  return 0b1100;
}

std::span<const int32_t> MergeSpans(std::span<const int32_t> older, std::span<const int32_t> newer,
                                    unsigned truthTable, int32_t* merged) {
  size_t count = 0;
  for (size_t i = 0, j = 0; i < older.size() || j < newer.size();) {
    const bool olderFirst = j == newer.size() || (i < older.size() && older[i] <= newer[j]);
    const int32_t column = olderFirst ? older[i++] : newer[j];
    if (j < newer.size() && newer[j] == column) ++j;
    // Whoever has passed an odd number of boundaries is inside.
    const unsigned inside = truthTable >> (j % 2 + 2 * (i % 2)) & 1;
    if (inside != count % 2) merged[count++] = column;
  }
  return {merged, count};
}

// Adds the subsamples from `start` up to `end` to the pixels that hold them.
void AddSpan(uint8_t* pixels, int32_t start, int32_t end, int32_t perPixel,
             const SignedDivisionMagic& divider) {
  const int32_t first = divider.Divide(start);
  const int32_t last = divider.Divide(end);
  // Every pixel before the last gains in full, and the first gives back what lies before the span.
  for (int32_t x = first; x < last; ++x) pixels[x] += perPixel;
  pixels[first] -= start - first * perPixel;
  if (const int32_t rest = end - last * perPixel) pixels[last] += rest;
}

// At one column, crossings change a row's state only by their sum: under the even-odd rule their
// number's parity, otherwise the difference of the downward and the upward ones. Each change of
// inside and outside at one column undoes the one before, so the spans come out the same.
void AddSidePasses(CrossingTable& table, bool nonZeroWinding) {
  if (table.sidePasses.empty()) return;
  for (const bool left : {true, false}) {
    const std::span<int32_t> up = table.SidePasses(left, false);
    const std::span<int32_t> down = table.SidePasses(left, true);
    const int32_t column = left ? 0 : table.bounds.Width();
    int32_t ups = 0;
    int32_t downs = 0;
    for (int32_t v = table.bounds.top; v < table.bounds.bottom; ++v) {
      const size_t index = static_cast<size_t>(v - table.bounds.top);
      ups += std::exchange(up[index], 0);
      downs += std::exchange(down[index], 0);
      const int32_t net = nonZeroWinding ? downs - ups : (downs + ups) % 2;
      const CrossingTable::Row row = table.RowAt(v);
      for (int32_t i = 0; i < std::abs(net); ++i) {
        if (!row.AddCrossing(column, net > 0)) table.overflowed = true;
      }
    }
    up.back() = down.back() = 0;
  }
}

}  // namespace

void CrossingTable::Row::SetBoundaries(std::span<const int32_t> boundaries) const {
  std::copy(boundaries.begin(), boundaries.end(), words_ + kCountWords);
  words_[0] = static_cast<int32_t>(boundaries.size());
  words_[1] = 0;
}

int64_t CrossingTableSize(int32_t rows, int32_t maxCrossings, int32_t subsampleRows) {
  const double records = static_cast<double>(rows) * subsampleRows + 1;
  const double stride = static_cast<double>(maxCrossings) + CrossingTable::Row::kCountWords;
  return SaturateCast<int64_t>(records * stride * sizeof(int32_t) + kHeaderBytes);
}

void InitCrossingTable(CrossingTable& table, const VRect& strip, int32_t maxCrossings,
                       const VRect& sourceRect, const VRect& destinationRect, VPoint subsamples) {
  // Equal rectangles map nothing, even empty ones, whose ratio the subsamples could not scale.
  constexpr VRect kPixel(0, 0, 1, 1);
  const bool isIdentity = sourceRect == destinationRect;
  table.mapping = {ToSubpixelRect(isIdentity ? kPixel : sourceRect),
                   ToSubpixelRect(ScaledRect(isIdentity ? kPixel : destinationRect, subsamples))};
  table.bounds = ScaledRect(strip, subsamples);
  table.stride = ptrdiff_t{maxCrossings} + CrossingTable::Row::kCountWords;
  table.subsamples = subsamples;
  table.sidePasses = {};
  table.overflowed = false;
  for (int32_t v = table.bounds.top; v < table.bounds.bottom; ++v) table.RowAt(v).SetBoundaries({});
}

void FillCrossingTable(CrossingTable& table) {
  const int32_t wholeRow[] = {0, table.bounds.Width()};
  if (table.stride < CrossingTable::Row::kCountWords + std::ssize(wholeRow)) {
    table.overflowed = true;
    return;
  }
  for (int32_t v = table.bounds.top; v < table.bounds.bottom; ++v) {
    table.RowAt(v).SetBoundaries(wholeRow);
  }
}

void ResolveCrossings(CrossingTable& table, PathOperation operation, bool nonZeroWinding) {
  AddSidePasses(table, nonZeroWinding);
  const unsigned truthTable = TruthTableOf(operation);
  int32_t* const merged = table.words + table.bounds.Height() * table.stride;
  for (int32_t v = table.bounds.top; v < table.bounds.bottom; ++v) {
    const CrossingTable::Row row = table.RowAt(v);
    const std::span<int32_t> pending = row.Pending();
    if (pending.empty() && operation != PathOperation::kIntersect) continue;
    std::sort(pending.begin(), pending.end());
    row.SetBoundaries(
        MergeSpans(row.Boundaries(), ApplyFillRule(pending, nonZeroWinding), truthTable, merged));
  }
}

void AccumulateCoverage(const CrossingTable& table, uint8_t* pixels, const VRect& strip,
                        ptrdiff_t rowBytes) {
  const VRect area = ScaledRect(strip, table.subsamples);
  const VRect common = area & table.bounds;
  const int64_t shift = int64_t{table.bounds.left} - area.left;
  const int64_t width = area.Width();
  const SignedDivisionMagic divider = ComputeSignedDivisionMagic(table.subsamples.h);

  for (int32_t v = common.top; v < common.bottom; ++v) {
    uint8_t* const row = pixels + (v - area.top) / table.subsamples.v * rowBytes;
    const std::span<const int32_t> boundaries = table.RowAt(v).Boundaries();
    for (size_t i = 0; i + 1 < boundaries.size(); i += 2) {
      const int64_t start = std::max<int64_t>(boundaries[i] + shift, 0);
      const int64_t end = std::min(boundaries[i + 1] + shift, width);
      if (start >= end) continue;
      AddSpan(row, static_cast<int32_t>(start), static_cast<int32_t>(end), table.subsamples.h,
              divider);
    }
  }
}

}  // namespace gvf
