/*
 * Finds the box around pixels above a threshold with two searches from opposite ends. One goes
 * down the rows and settles left and top, the other goes up and settles right and bottom, and each
 * narrows its columns after a hit. BoundsAboveInBlock joins both for plain memory, while
 * FindFirstAbove and FindLastAbove run one each on a piece of a tile through SearchPiece.
 */
#include "pixels/storage/grid/bounds_scan.h"

#include "pixels/routines/sample_math.h"

namespace gvf {
namespace {

// Most rows hold no hit, and this answers that without a branch for each pixel.
template <class Pixel>
uint8_t HighestLevel(const Pixel* pixels, int32_t count) {
  uint8_t highest = 0;
  for (int32_t x = 0; x < count; ++x) highest = std::max(highest, LevelOf(pixels[x]));
  return highest;
}

// `column` and `row` count from the block's corner; the result is in the block's own coordinates.
GRect PixelOfBlock(const GRect& block, int32_t column, int32_t row) {
  return GRect(column, row, column + 1, row + 1) + block.TopLeft();
}

template <class Pixel, class Search>
GRect SearchPiece(const TileEntry<Pixel>& entry, const TilePiece& piece, uint8_t threshold,
                  Search search) {
  if (piece.rect.IsEmpty()) return {};
  // A constant tile is answered from its value alone, without locking a page.
  if (entry.IsConstant()) return LevelOf(entry.Value()) > threshold ? piece.rect : GRect();
  // The lock must last until the search returns, since the search reads through its pointer.
  const StTileReadLock lock(entry, piece);
  return search(piece.rect, lock.Pixels(), PageRowBytes<Pixel>(piece), threshold);
}

template <class Pixel>
GRect FindFirstAboveInBlock(const GRect& block, const Pixel* pixels, ptrdiff_t rowBytes,
                            uint8_t threshold) {
  const int32_t rows = block.Height();
  GRect box;
  // Only columns left of the best hit can still move the left edge. After a hit in column 5, later
  // rows are read in columns 0 to 4, and a hit in column 0 ends the search.
  for (int32_t y = 0, end = block.Width(); y < rows && end > 0; ++y) {
    const Pixel* row = RowAt(pixels, y, rowBytes);
    if (HighestLevel(row, end) <= threshold) continue;
    // The loop needs no limit, because HighestLevel has just shown that the row holds a hit.
    end = 0;
    while (LevelOf(row[end]) <= threshold) ++end;
    box.UnionWith(PixelOfBlock(block, end, y));
  }
  return box;
}

template <class Pixel>
GRect FindLastAboveInBlock(const GRect& block, const Pixel* pixels, ptrdiff_t rowBytes,
                           uint8_t threshold) {
  const int32_t columns = block.Width();
  GRect box;
  // The mirror image: in a block 8 wide, a hit in column 5 sets `start` to 6, so the rows above
  // are read only in columns 6 and 7.
  for (int32_t y = block.Height() - 1, start = 0; y >= 0 && start < columns; --y) {
    const Pixel* row = RowAt(pixels, y, rowBytes);
    if (HighestLevel(row + start, columns - start) <= threshold) continue;
    start = columns;
    while (LevelOf(row[start - 1]) <= threshold) --start;
    box.UnionWith(PixelOfBlock(block, start - 1, y));
  }
  return box;
}

}  // namespace

template <class Pixel>
GRect BoundsAboveInBlock(const GRect& block, const Pixel* pixels, ptrdiff_t rowBytes,
                         uint8_t threshold) {
  const GRect first = FindFirstAboveInBlock(block, pixels, rowBytes, threshold);
  // Without a first hit there is no last one, so the second search is skipped.
  return first.IsEmpty() ? first : first | FindLastAboveInBlock(block, pixels, rowBytes, threshold);
}

template <class Pixel>
GRect FindFirstAbove(const TileEntry<Pixel>& entry, const TilePiece& piece, uint8_t threshold) {
  return SearchPiece(entry, piece, threshold, FindFirstAboveInBlock<Pixel>);
}

template <class Pixel>
GRect FindLastAbove(const TileEntry<Pixel>& entry, const TilePiece& piece, uint8_t threshold) {
  return SearchPiece(entry, piece, threshold, FindLastAboveInBlock<Pixel>);
}

// The template bodies are visible only here, so each pixel type in use must be instantiated.
template GRect BoundsAboveInBlock(const GRect&, const uint8_t*, ptrdiff_t, uint8_t);
template GRect BoundsAboveInBlock(const GRect&, const NativeQuad*, ptrdiff_t, uint8_t);
template GRect FindFirstAbove(const ChannelTileEntry&, const TilePiece&, uint8_t);
template GRect FindLastAbove(const ChannelTileEntry&, const TilePiece&, uint8_t);
template GRect FindFirstAbove(const NativeQuadTileEntry&, const TilePiece&, uint8_t);
template GRect FindLastAbove(const NativeQuadTileEntry&, const TilePiece&, uint8_t);

}  // namespace gvf
