/*
 * Chooses buffer sizes in two stages. The VM budget first caps the number of lines, and
 * RetryShrinking then repeats the allocation with smaller counts until one succeeds or the
 * smallest fails. The count travels through an in-out parameter, which callers read back to know
 * how many lines to work on at a time. The band versions set that count from the plane's band size
 * and pass it to the plain ones.
 */
#include "pixels/storage/buffer/budgeted_allocation.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "foundation/errors/support_codes.h"
#include "foundation/math/rounding.h"
#include "pixels/storage/buffer/vm_buffer_budget.h"
#include "pixels/storage/plane/grid_math.h"
#include "pixels/storage/plane/pixel_plane.h"

namespace gvf {
namespace {

// What a pair asks for when it is given no count.
constexpr int32_t kMostLines = 32767;

// Rounds up to whole bytes, with the product in 64 bits: ten columns of one bit are 17 >> 3 = 2
// bytes.
int32_t PackedRowBytes(int16_t depth, int32_t columns) {
  return static_cast<int32_t>((int64_t{depth} * columns + 7) >> 3);
}

// The budget's count of lines of `bytesPerLine`, at most `asked`; none fitting is out of memory.
int32_t LinesWithinBudget(int32_t asked, int64_t bytesPerLine, int64_t shares) {
  // A budget of 1,000,000 bytes over 4 shares with 1000 bytes a line allows 250 lines. The line
  // size must not be 0, which the callers' checks ensure.
  const int64_t lines = std::min<int64_t>(asked, GetVMBufferBudget() / shares / bytesPerLine);
  if (lines < 1) ThrowSupportError(kSupportMemoryFull);
  return static_cast<int32_t>(lines);
}

// A count below the granule is kept, because aligning it down would leave 0.
int32_t AlignedAboveGranule(int32_t count) {
  return count > RowGranule() ? AlignDownToRowGranule(count) : count;
}

}  // namespace

int32_t ShrinkByTenth(int32_t count, int32_t /*argument*/) { return RoundToInt32(count * 0.9); }

int32_t ShrinkByTenthAligned(int32_t count, int32_t argument) {
  return AlignedAboveGranule(ShrinkByTenth(count, argument));
}

int32_t RetryShrinking(int32_t count, int32_t minimum, ShrinkFunction shrink, int32_t argument,
                       const std::function<void(int32_t count)>& body) {
  for (;;) {
    try {
      body(count);
      return count;
    } catch (...) {
      // The rethrow keeps the original exception, so the caller sees why the smallest attempt
      // failed.
      if (count <= minimum) throw;
    }
    const int32_t shrunk = shrink ? shrink(count, argument) : count - 1;
    // Makes sure that the loop ends. A count of 4 shrinks to 3.6, which rounds back to 4, so count
    // - 1 = 3 is used instead.
    count = std::max(minimum, std::min(shrunk, count - 1));
  }
}

void AllocateRowsBuffer(RCRef<TAreaBuffer>& buffer, const VRect& rect, int32_t rowBytes,
                        int16_t depth, int32_t shareCount, int32_t& rows) {
  Require(!rect.IsEmpty() && rowBytes > 0 && rows > 0);
  rows = LinesWithinBudget(rows, rowBytes, int64_t{shareCount} + 1);
  rows = RetryShrinking(rows, 1, ShrinkByTenth, 0, [&](int32_t count) {
    VRect cut = rect;
    // Added in 64 bits, as top plus count may exceed 32; the cut then stops at the rectangle's
    // bottom.
    cut.bottom = static_cast<int32_t>(std::min<int64_t>(int64_t{rect.top} + count, rect.bottom));
    buffer = MakeAreaBuffer(cut, rowBytes, depth);
  });
}

void AllocateColumnsBuffer(RCRef<TAreaBuffer>& buffer, const VRect& rect, int16_t depth,
                           int32_t shareCount, int32_t rows, int32_t& columns) {
  Require(!rect.IsEmpty() && rows > 0 && columns > 0);
  const int32_t asked = columns;
  columns = LinesWithinBudget(columns, rows, int64_t{shareCount} + 1);
  // A count that fits the budget is kept as asked; one that was reduced is put on the granule.
  if (columns < asked) columns = AlignedAboveGranule(columns);
  columns = RetryShrinking(columns, 1, ShrinkByTenthAligned, 0, [&](int32_t count) {
    VRect cut = rect;
    cut.right = static_cast<int32_t>(std::min<int64_t>(int64_t{rect.left} + count, rect.right));
    // The row bytes follow from the count, so they are worked out again for each attempt.
    buffer = MakeAreaBuffer(cut, PackedRowBytes(depth, count), depth);
  });
}

void AllocateRowsBufferPair(int32_t width1, int32_t width2, int16_t depth, int32_t& rows,
                            RCRef<TAreaBuffer>& first, RCRef<TAreaBuffer>& second) {
  // Old buffers are let go before the new ones are made, so the two pairs need not be held at
  // once.
  first.Reset();
  second.Reset();
  Require(width1 > 0 && width2 > 0 && rows >= 0);
  const int32_t rowBytes1 = AlignUpToRowGranule(PackedRowBytes(depth, width1));
  const int32_t rowBytes2 = AlignUpToRowGranule(PackedRowBytes(depth, width2));
  // One share is enough, because a line here already counts both buffers.
  rows = LinesWithinBudget(rows == 0 ? kMostLines : rows, int64_t{rowBytes1} + rowBytes2, 1);
  rows = RetryShrinking(rows, 1, ShrinkByTenth, 0, [&](int32_t count) {
    try {
      first = MakeAreaBuffer({0, 0, count, width1}, rowBytes1, depth);
      second = MakeAreaBuffer({0, 0, count, width2}, rowBytes2, depth);
    } catch (...) {
      // If the second buffer fails, the first already exists; it is released so that its memory is
      // free for the smaller attempt.
      first.Reset();
      second.Reset();
      throw;
    }
  });
}

void AllocateColumnsBufferPair(int32_t height1, int32_t height2, int16_t depth, int32_t& columns,
                               RCRef<TAreaBuffer>& first, RCRef<TAreaBuffer>& second) {
  first.Reset();
  second.Reset();
  Require(height1 > 0 && height2 > 0 && columns >= 0);
  columns = LinesWithinBudget(columns == 0 ? kMostLines : columns, int64_t{height1} + height2, 1);
  // Aligns whether or not the budget reduced the count, unlike the single buffer.
  columns = AlignedAboveGranule(columns);
  columns = RetryShrinking(columns, 1, ShrinkByTenthAligned, 0, [&](int32_t count) {
    try {
      first = MakeAreaBuffer({0, 0, height1, count}, PackedRowBytes(depth, count), depth);
      second = MakeAreaBuffer({0, 0, height2, count}, PackedRowBytes(depth, count), depth);
    } catch (...) {
      first.Reset();
      second.Reset();
      throw;
    }
  });
}

void AllocateBandRowsBuffer(RCRef<TAreaBuffer>& buffer, const PixelPlane& plane, const VRect& rect,
                            int32_t rowBytes, int32_t shareCount, int32_t& rows) {
  // The incoming value of `rows` is overwritten; the parameter serves as an answer here.
  rows = std::min(plane.GetBandHeight(), rect.Height());
  // The width stands for bytes directly, as the buffer has depth 8.
  if (rowBytes == 0) rowBytes = AlignUpToRowGranule(rect.Width());
  AllocateRowsBuffer(buffer, rect, rowBytes, 8, shareCount, rows);
}

void AllocateBandColumnsBuffer(RCRef<TAreaBuffer>& buffer, const PixelPlane& plane,
                               const VRect& rect, int32_t shareCount, int32_t& columns) {
  columns = std::min(plane.GetBandWidth(), rect.Width());
  AllocateColumnsBuffer(buffer, rect, 8, shareCount, rect.Height(), columns);
}

}  // namespace gvf
