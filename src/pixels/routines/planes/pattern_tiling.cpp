/*
 * Spreads a pattern over a plane by copying the part already filled, so the number of copies grows
 * with the logarithm of the size. One routine decides what to copy where; whole samples and single
 * bits differ just in the copy they hand to it.
 */
#include "pixels/routines/planes/pattern_tiling.h"

#include <algorithm>

#include "pixels/routines/planes/bit_planes.h"
#include "pixels/routines/planes/copy_fill.h"
#include "pixels/routines/sample_math.h"

namespace gvf::routines {
namespace {

// Doubles the filled area across and then down. copy(rows, cols, top, left) copies that much of the
// plane's top left corner to (top, left).
template <class Copy>
void TileByDoubling(int32_t rows, int32_t cols, int32_t tileRows, int32_t tileCols, Copy copy) {
  // A filled size of 0 would never grow, and the loops below would not end.
  if (tileRows < 1 || tileCols < 1) return;
  // With a tile of 3 and 10 columns, the copies go to columns 3 and 6, the last one cut to 4 wide.
  // Each starts at a multiple of the tile, which keeps the pattern in phase, and is no wider than
  // its source, so the two never overlap.
  for (int32_t filled = tileCols; filled < cols;) {
    const int32_t more = std::min(filled, cols - filled);
    copy(std::min(tileRows, rows), more, 0, filled);
    filled += more;
  }
  // Copies full rows, so the pass across must be finished first.
  for (int32_t filled = tileRows; filled < rows;) {
    const int32_t more = std::min(filled, rows - filled);
    copy(more, cols, filled, 0);
    filled += more;
  }
}

}  // namespace

template <class Sample>
void TilePlane(Sample* plane, int32_t rows, int32_t cols, int32_t tileRows, int32_t tileCols,
               ptrdiff_t rowBytes) {
  const ptrdiff_t rowStep = StepInSamples<Sample>(rowBytes);
  TileByDoubling(rows, cols, tileRows, tileCols,
                 [=](int32_t height, int32_t width, int32_t top, int32_t left) {
                   CopyStrided<Sample>(plane, plane + top * rowStep + left, height, width, rowStep,
                                       rowStep, 1, 1);
                 });
}
template decltype(TilePlane<uint8_t>) TilePlane<uint8_t>;
template decltype(TilePlane<uint16_t>) TilePlane<uint16_t>;
template decltype(TilePlane<uint32_t>) TilePlane<uint32_t>;

void TileBitPlane(uint8_t* base, int32_t bitOffset, int32_t rows, int32_t cols, int32_t tileRows,
                  int32_t tileCols, ptrdiff_t rowBytes) {
  TileByDoubling(rows, cols, tileRows, tileCols,
                 [=](int32_t height, int32_t width, int32_t top, int32_t left) {
                   CopyBitPlane(base, RowAt(base, top, rowBytes), height, width, bitOffset,
                                bitOffset + left, rowBytes, rowBytes);
                 });
}

}  // namespace gvf::routines
