/*
 * Enlarges an 8-bit plane by repeating its pixels in both directions. UpscaleByFactor8 splits rows
 * and columns into blocks, expands one source row into the first row of each group, and copies
 * that row down the rest of the group.
 */
#include "pixels/kernels/plane_upscale.h"

#include <algorithm>
#include <cstring>

#include "pixels/routines/planes/copy_fill.h"

namespace gvf::kernels {
namespace {

// How a run of destination pixels falls into blocks: a part block, whole blocks, a part block.
struct BlockSplit {
  int32_t first;
  int32_t full;
  int32_t last;
};

// A phase beyond the block is taken within it, so that no block outgrows the destination.
BlockSplit SplitIntoBlocks(int32_t count, int32_t phase, int16_t factor) {
  // The second remainder brings a negative phase into 0 .. factor - 1. With count 10 and factor 4,
  // phase 1 splits into 3, 1 and 3 (3 + 4 + 3 pixels), and phase -1 into 1, 2 and 1.
  const int32_t within = (phase % factor + factor) % factor;
  const int32_t first = within != 0 ? std::min(factor - within, count) : 0;
  const int32_t full = (count - first) / factor;
  return {first, full, count - full * factor - first};
}

}  // namespace

void ExpandRow8(const uint8_t* src, uint8_t* dst, int32_t first, int32_t full, int32_t last,
                int16_t factor) {
  if (first > 0) {
    routines::FillBytes(dst, first, *src++);
    dst += first;
  }
  for (int32_t x = 0; x < full; ++x, dst += factor) routines::FillBytes(dst, factor, *src++);
  if (last > 0) routines::FillBytes(dst, last, *src);
}

void CopyRowRepeated(uint8_t* row, int32_t count, ptrdiff_t bytes, ptrdiff_t rowBytes) {
  for (int32_t k = 1; k <= count; ++k) std::memcpy(row + k * rowBytes, row, bytes);
}

void UpscaleByFactor8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                      int32_t rowPhase, int32_t colPhase, ptrdiff_t srcRowBytes,
                      ptrdiff_t dstRowBytes, int16_t factor) {
  if (rows < 1 || cols < 1 || factor < 1) return;
  const BlockSplit down = SplitIntoBlocks(rows, rowPhase, factor);
  const BlockSplit across = SplitIntoBlocks(cols, colPhase, factor);
  const auto group = [&](int32_t height) {
    // An empty group uses up no source row, so with a phase of 0 the first source row goes to the
    // first whole block.
    if (height < 1) return;
    ExpandRow8(src, dst, across.first, across.full, across.last, factor);
    CopyRowRepeated(dst, height - 1, cols, dstRowBytes);
    src += srcRowBytes;
    dst += height * dstRowBytes;
  };
  group(down.first);
  for (int32_t k = 0; k < down.full; ++k) group(factor);
  group(down.last);
}

}  // namespace gvf::kernels
