/*
 * Flood-fills marked regions of a sample plane and makes the marks that start them, in 8 and 16
 * bits. MarkRegions looks for seeds in row order, FillRegionFrom pushes the first segments of
 * each, and SegmentFiller pops and scans segments until the stack is empty. The plane itself
 * records progress: a seed turns back into a candidate and then into a filled sample, so no sample
 * is taken twice. When the stack is full its segments go back into the plane as seeds, and the
 * overflow flag in the shared SegmentStack makes MarkRegions scan again.
 */
#include "pixels/kernels/region_marking.h"

#include <algorithm>
#include <cstring>

#include "foundation/errors/exceptions.h"
#include "pixels/routines/bit_access.h"
#include "pixels/routines/sample_math.h"

namespace gvf::kernels {
namespace {

template <class Sample>
using Markers = RegionMarkers<Sample>;

// The first sample of a segment's row. An entry keeps the 32-bit offset of its first sample, as its
// layout asks; the row is found from its row number, which holds for planes of any size.
template <class Sample>
Sample* RowOf(const SegmentStack& stack, Sample* plane, const SegmentEntry& entry) {
  // The row number is widened before the product, so a large plane does not overflow 32 bits here.
  return plane + ptrdiff_t{entry.row} * stack.rowStride;
}

// The plane that a stack's offsets count from. The stack itself holds no pointer into the plane.
template <class Sample>
class SegmentFiller {
 public:
  SegmentFiller(SegmentStack& stack, Sample* plane, int32_t cols)
      : stack_(stack), plane_(plane), cols_(cols) {}

  // Rows outside the plane are dropped here, so ScanSegment can push y - 1 or y + 1 without a
  // check. Columns are not checked and must lie within the row. A full stack is spilt first, which
  // empties it; as the capacity is at least 1, the new entry then has room.
  void Push(int32_t row, int32_t left, int32_t right, int32_t direction) {
    if (row < 0 || row >= stack_.rows) return;
    if (stack_.count == stack_.capacity) FlushSegmentStack(stack_, plane_);
    const SegmentEntry entry{row, left, right, direction,
                             static_cast<int32_t>(ptrdiff_t{row} * stack_.rowStride + left)};
    // Copied bytewise because the scratch memory may start at an address that does not suit a
    // SegmentEntry.
    std::memcpy(stack_.top, &entry, sizeof entry);
    stack_.top += sizeof entry;
    ++stack_.count;
  }

  bool Pop(SegmentEntry& entry) { return PopFrom(stack_, entry); }

  // Static, so that FlushSegmentStack can drain a stack without building a filler.
  static bool PopFrom(SegmentStack& stack, SegmentEntry& entry) {
    if (stack.count == 0) return false;
    stack.top -= sizeof entry;
    --stack.count;
    std::memcpy(&entry, stack.top, sizeof entry);
    return true;
  }

  // Step 3 of the fill for one segment.
  void ScanSegment(const SegmentEntry& segment, CRect& bounds) {
    // The row at y - dy is the one this segment was found from. Its columns left to right are
    // already taken there, so only the parts of a run that stick out past them need a look back.
    const int32_t y = segment.row;
    const int32_t dy = segment.direction;
    Sample* row = RowOf(stack_, plane_, segment);
    int32_t x = segment.left;
    bool filledAny = false;
    while (x >= 0 && row[x] == Markers<Sample>::kCandidate) row[x--] = Markers<Sample>::kFilled;
    // When the first column is no candidate, x has not moved and left comes out as segment.left +
    // 1, which selects the else branch below.
    int32_t left = x + 1;
    if (left <= segment.left) {
      if (left < segment.left) {
        // The run reaches further left than its parent. For a parent of 3..5 and a run of 2..7,
        // column 2 goes back to the parent's row here, and columns 6..7 do so below.
        Push(y - dy, left, segment.left - 1, -dy);
        bounds.left = std::min<int32_t>(bounds.left, left);
      }
      x = segment.left + 1;
    } else {
      // No run is open yet; left = -1 makes the loop skip its fill and look for the next candidate
      // first.
      x = segment.left;
      left = -1;
    }
    for (;;) {
      if (left >= 0) {
        x = FillRight(row, x);
        filledAny = true;
        // The whole run goes on in the direction of travel, whether or not it sticks out past the
        // parent.
        Push(y + dy, left, x - 1, dy);
        if (x > segment.right + 1) {
          Push(y - dy, segment.right + 1, x - 1, -dy);
          // x is already one past the run, as the exclusive right bound needs. A run inside the
          // parent's columns cannot widen the bounds, so they are updated just for the parts that
          // stick out.
          bounds.right = std::max<int32_t>(bounds.right, x);
        }
      }
      // x stands on the sample that ended the run, or on a first column that was no candidate, so
      // it is stepped over.
      ++x;
      while (x <= segment.right && row[x] != Markers<Sample>::kCandidate) ++x;
      if (x > segment.right) break;
      left = x;
    }
    if (filledAny) {
      // A segment whose candidates were all taken meanwhile must not stretch the bounds to its
      // row.
      bounds.top = std::min<int32_t>(bounds.top, y);
      bounds.bottom = std::max<int32_t>(bounds.bottom, y + 1);
    }
  }

 private:
  // Answers one past the last column filled.
  int32_t FillRight(Sample* row, int32_t x) {
    while (x < cols_ && row[x] == Markers<Sample>::kCandidate) row[x++] = Markers<Sample>::kFilled;
    return x;
  }

  SegmentStack& stack_;
  Sample* plane_;
  int32_t cols_;
};

template <class Sample>
constexpr bool IsFull(Sample value) {
  return value == SampleTraits<Sample>::kFull;
}

// Marks, along each line, the samples below half beside one at or above half (before the call).
template <class Sample>
void GrowBoundaryLines(Sample* plane, int32_t lineCount, int32_t lineLength, ptrdiff_t lineStep,
                       ptrdiff_t positionStep) {
  // Adding half to a sample below half cannot overflow and keeps its old value recoverable: 10
  // becomes 138 in 8 bits.
  constexpr Sample kHalf = Markers<Sample>::kHalf;
  for (int32_t line = 0; line < lineCount; ++line) {
    Sample* first = RowAt(plane, line, lineStep);
    const auto at = [&](int32_t i) -> Sample& { return *RowAt(first, i, positionStep); };
    for (int32_t i = 0; i + 1 < lineLength; ++i) {
      // Looks ahead only, so a sample raised here is not seen as a neighbour again in this pass.
      if (at(i) < kHalf && at(i + 1) >= kHalf) at(i) += kHalf;
    }
    // A sample raised in the first pass has a right neighbour that was already at or above half,
    // so it cannot cause a new mark here. That is what keeps marks from chaining across the two
    // passes.
    for (int32_t i = lineLength - 1; i >= 1; --i) {
      if (at(i) < kHalf && at(i - 1) >= kHalf) at(i) += kHalf;
    }
  }
}

}  // namespace

void InitSegmentStack(SegmentStack& stack, void* scratch, uint32_t scratchBytes, int32_t rows,
                      ptrdiff_t rowBytes, uint16_t depth) {
  stack.capacity = static_cast<int32_t>(scratchBytes / sizeof(SegmentEntry));
  // The flush in Push relies on this: with no room for a single entry, emptying the stack would
  // not help.
  Require(stack.capacity >= 1);
  stack.top = static_cast<uint8_t*>(scratch);
  stack.count = 0;
  stack.rows = rows;
  // Bytes to samples: 10 bytes per row at depth 16 give a stride of 5.
  stack.rowStride = rowBytes / (depth / 8);
  stack.overflow = 0;
  stack.depth = depth;
}

template <class Sample>
void FlushSegmentStack(SegmentStack& stack, Sample* plane) {
  // Set even before anything is popped, since the segments dropped here are only finished by
  // another scan of the plane.
  stack.overflow = 1;
  SegmentEntry entry;
  while (SegmentFiller<Sample>::PopFrom(stack, entry)) {
    Sample* sample = RowOf(stack, plane, entry) + entry.left;
    for (int32_t x = entry.left; x <= entry.right; ++x, ++sample) {
      // Samples filled since the segment was pushed, and walls, stay as they are.
      if (*sample == Markers<Sample>::kCandidate) *sample = Markers<Sample>::kSeed;
    }
  }
}

template <class Sample>
void FillRegionFrom(int32_t x, int32_t y, SegmentStack& stack, int32_t cols, ptrdiff_t rowBytes,
                    Sample* at, CRect& bounds) {
  // Steps back from the seed's own address to the plane's first sample, which the row numbers
  // count from.
  Sample* plane = RowAt(at, -y, rowBytes) - x;
  bounds = CRect(y, x, y + 1, x + 1);
  *at = Markers<Sample>::kCandidate;
  SegmentFiller<Sample> filler(stack, plane, cols);
  // The seed's own row is pushed last and so popped first. Even a stack of one entry, which spills
  // the row below at the second push, therefore fills the seed itself; each call makes progress
  // and the rescans in MarkRegions come to an end.
  filler.Push(y + 1, x, x, 1);
  filler.Push(y, x, x, -1);
  SegmentEntry segment;
  while (filler.Pop(segment)) filler.ScanSegment(segment, bounds);
}

template <class Sample>
void GrowBoundaryColumns(Sample* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes) {
  GrowBoundaryLines(plane, cols, rows, ptrdiff_t{sizeof(Sample)}, rowBytes);
}

template <class Sample>
void GrowBoundaryRows(Sample* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes) {
  GrowBoundaryLines(plane, rows, cols, rowBytes, ptrdiff_t{sizeof(Sample)});
}

template <class Sample>
bool SeedFromSource(const Sample* src, Sample* marker, int32_t rows, int32_t cols,
                    ptrdiff_t srcRowBytes, ptrdiff_t markerRowBytes, uint8_t threshold) {
  const int32_t limit = sizeof(Sample) == 1 ? threshold : Widen8To16Sample(threshold);
  constexpr int32_t kNeighbours[5][2] = {{0, 0}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  bool seeded = false;
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* source = RowAt(src, y, srcRowBytes);
    for (int32_t x = 0; x < cols; ++x) {
      // Strictly above: a source of 90 with a threshold of 90 seeds nothing.
      if (source[x] <= limit) continue;
      for (const auto& [dy, dx] : kNeighbours) {
        const int32_t ny = y + dy;
        const int32_t nx = x + dx;
        if (ny < 0 || ny >= rows || nx < 0 || nx >= cols) continue;
        Sample& target = RowAt(marker, ny, markerRowBytes)[nx];
        // A neighbour that is already a seed does not count as a hit; the search goes on to the
        // next one.
        if (target != Markers<Sample>::kCandidate) continue;
        target = Markers<Sample>::kSeed;
        seeded = true;
        break;
      }
    }
  }
  return seeded;
}

template <class Sample>
void SeedFromBits(Sample* markerLine, const uint8_t* bits, int32_t count, ptrdiff_t step) {
  for (int32_t i = 0; i < count; ++i) {
    Sample& marker = markerLine[i * step];
    if (BitAt(bits, i) && marker == Markers<Sample>::kCandidate) marker = Markers<Sample>::kSeed;
  }
}

template <class Sample>
bool MarkIsolatedFull(const Sample* line, const uint8_t* previousBits, uint8_t* bits, int32_t count,
                      ptrdiff_t step) {
  // Positions before the first and after the last sample read as clear, so the ends of a line need
  // no padding bits.
  const auto previous = [&](int32_t i) { return i >= 0 && i < count && BitAt(previousBits, i); };
  bool marked = false;
  for (int32_t i = 0; i < count; ++i) {
    if (!IsFull(line[i * step]) || BitAt(bits, i)) continue;
    if (previous(i - 1) || previous(i) || previous(i + 1)) continue;
    SetBitAt(bits, i, true);
    marked = true;
  }
  return marked;
}

template <class Sample>
bool MarkRegions(Sample* marker, int32_t rows, int32_t cols, ptrdiff_t rowBytes, CRect* bounds,
                 void* scratch, uint32_t scratchBytes) {
  SegmentStack stack;
  InitSegmentStack(stack, scratch, scratchBytes, rows, rowBytes, SampleTraits<Sample>::kDepth);
  bool found = false;
  do {
    // Cleared for each pass, while `found` and the bounds carry over, so regions finished in a
    // later pass still join the same bounds.
    stack.overflow = 0;
    for (int32_t y = 0; y < rows; ++y) {
      Sample* row = RowAt(marker, y, rowBytes);
      for (int32_t x = 0; x < cols; ++x) {
        // Another seed inside a region stops the fill like a wall. It is filled by its own call
        // when this scan, or the next one after a spill, gets to it.
        if (row[x] != Markers<Sample>::kSeed) continue;
        CRect region;
        FillRegionFrom(x, y, stack, cols, rowBytes, row + x, region);
        *bounds = found ? (*bounds | region) : region;
        found = true;
      }
    }
  } while (stack.overflow != 0);
  return found;
}

// The templates are defined in this file alone, so both depths must be instantiated here for the
// references in the header to link.
#define GVF_REGION_MARKING_DEPTH(Sample)                                                       \
  template void FlushSegmentStack(SegmentStack&, Sample*);                                     \
  template void FillRegionFrom(int32_t, int32_t, SegmentStack&, int32_t, ptrdiff_t, Sample*,   \
                               CRect&);                                                        \
  template void GrowBoundaryColumns(Sample*, int32_t, int32_t, ptrdiff_t);                     \
  template void GrowBoundaryRows(Sample*, int32_t, int32_t, ptrdiff_t);                        \
  template bool SeedFromSource(const Sample*, Sample*, int32_t, int32_t, ptrdiff_t, ptrdiff_t, \
                               uint8_t);                                                       \
  template void SeedFromBits(Sample*, const uint8_t*, int32_t, ptrdiff_t);                     \
  template bool MarkIsolatedFull(const Sample*, const uint8_t*, uint8_t*, int32_t, ptrdiff_t); \
  template bool MarkRegions(Sample*, int32_t, int32_t, ptrdiff_t, CRect*, void*, uint32_t);
GVF_REGION_MARKING_DEPTH(uint8_t)
GVF_REGION_MARKING_DEPTH(uint16_t)
#undef GVF_REGION_MARKING_DEPTH

}  // namespace gvf::kernels
