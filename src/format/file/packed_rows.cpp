/*
 * Fits the PackBits routines to rows that may be interleaved with other planes. Counting and
 * packing both go through ForEachGatheredRow, so they see the same bytes and agree on the size of
 * a row. Unpacking writes rows side by side and needs no gathering.
 */
#include "format/file/packed_rows.h"

#include "foundation/memory/scratch_buffer.h"
#include "pixels/routines/coding/packbits.h"
#include "pixels/routines/planes/copy_fill.h"

namespace gvf {
namespace {

// Calls visit(index, row) with the bytes of each row side by side.
template <class Visit>
void ForEachGatheredRow(const uint8_t* source, int32_t rows, int32_t width, ptrdiff_t rowStride,
                        ptrdiff_t sampleStride, Visit visit) {
  // With no width, nothing is visited: counts and destinations stay as they were.
  if (width < 1) return;
  const bool interleaved = sampleStride != 1;
  // One buffer serves all the rows, so a visitor must be done with a row when it returns. At a
  // sample stride of 3, bytes 0, 3, 6 and so on are gathered; at 1 the row is passed in place.
  const StScratchBuffer gathered(interleaved ? width : 0);
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* row = source + y * rowStride;
    if (interleaved)
      routines::CopyPlaneStrided(row, gathered.Data(), 1, width, 0, 0, sampleStride, 1);
    visit(y, interleaved ? gathered.Data() : row);
  }
}

}  // namespace

void PackBitsCount(const uint8_t* source, uint16_t* counts, int32_t rows, int32_t width,
                   ptrdiff_t rowStride, ptrdiff_t sampleStride) {
  ForEachGatheredRow(source, rows, width, rowStride, sampleStride,
                     [&](int32_t y, const uint8_t* row) {
                       uint32_t size = 0;
                       routines::PackBitsRowSizes(row, &size, 1, width, 0);
                       // Added, not assigned, so the caller must have set the counts beforehand.
                       counts[y] += size;
                     });
}

void PackBitsPack(const uint8_t* source, uint8_t** destinations, int32_t rows, int32_t width,
                  ptrdiff_t rowStride, ptrdiff_t sampleStride) {
  ForEachGatheredRow(source, rows, width, rowStride, sampleStride,
                     [&](int32_t y, const uint8_t* row) {
                       routines::PackBitsEncodeRows(row, &destinations[y], 1, width, 0);
                     });
}

bool PackBitsUnpack(const uint8_t* const* sources, uint8_t* destination, int32_t rows,
                    int32_t width, ptrdiff_t rowStride, const uint8_t* sourceEnd) {
  for (int32_t y = 0; y < rows; ++y) {
    uint8_t* row = destination + y * rowStride;
    // The rows before the failing one have already been written by then.
    if (!routines::PackBitsDecodeRowStart(sources[y], sourceEnd, row, width)) return false;
  }
  return true;
}

bool PackBitsUnpackRows(const uint8_t* const* bounds, uint8_t* destination, int32_t rows,
                        int32_t width, ptrdiff_t rowStride) {
  return routines::PackBitsDecodeRowStarts(bounds, destination, rows, width, rowStride);
}

}  // namespace gvf
