/*
 * Finds bounds, inverts pixels and builds regions from a channel's tiles. The processors handle
 * one piece at a time and return true to go on; the finders add each piece's result to their
 * bounds, so one finder must serve a whole walk and not be reused for another.
 */
#include "pixels/storage/channel/channel_scanners.h"

#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/geometry/region_builder.h"
#include "foundation/memory/scratch_buffer.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/routines/routine_table.h"
#include "pixels/storage/channel/channel_store.h"
#include "pixels/storage/grid/bounds_scan.h"

namespace gvf {
namespace Teluvar {

bool StFindBoundsViaGreaterThan::Process(const GRect& piece, const uint8_t* pixels,
                                         ptrdiff_t rowBytes) {
  bounds_.UnionWith(BoundsAboveInBlock(piece, pixels, rowBytes, level_));
  return true;
}

bool StFindBoundsViaNotEqualTo::Process(const GRect& piece, const uint8_t* pixels,
                                        ptrdiff_t rowBytes) {
  const VRect found =
      kPixelRoutines.boundsOfNonValue8(pixels, piece.Height(), piece.Width(), rowBytes, value_);
  // The routine answers in rows and columns relative to the piece, so the axes are swapped and the
  // corner added: row 2, column 5 of a piece at (10, 20) is the point (15, 22).
  if (!found.IsEmpty()) bounds_.UnionWith(SwapRectAxes(found) + piece.TopLeft());
  return true;
}

bool StInvertChannel::Process(const GRect& piece, uint8_t* pixels, ptrdiff_t rowBytes) {
  kPixelRoutines.invertPlane(pixels, pixels, piece.Height(), piece.Width(), rowBytes, rowBytes);
  return true;
}

}  // namespace Teluvar

GRect FindChannelBoundsNotEqual(const TiledChannel& channel, uint8_t value) {
  const GRect found = channel.rep_->ScanBoundsNotEqual(channel.ToStore(channel.GetBounds()), value);
  // An empty result must not be moved to the origin, or it would no longer equal GRect().
  return found.IsEmpty() ? GRect() : found + channel.GetOrigin();
}

void InvertChannel(TiledChannel& channel) {
  // A mask without stored pixels may have any size, and must not gain pages for it.
  if (const auto value = channel.IsConstantIn(channel.GetBounds(), /*scanPages=*/false)) {
    return channel.FillRect(channel.GetBounds(), 255 - *value);
  }
  Teluvar::StInvertChannel inverter;
  LProgressScope unwatched;
  channel.ProcessTiles(channel.GetBounds(), inverter, unwatched);
}

VRegion ChannelToRegion(const TiledChannel& channel, const GRect& rect, uint8_t level) {
  if (rect.IsEmpty()) return {};
  const int32_t width = rect.Width();
  const StScratchBuffer buffer(width);
  const uint8_t* pixels = buffer.Data();

  VRegionBuilder builder(rect);
  for (const GRect& row : RectTileIterator(rect, width, 1)) {
    channel.ReadPlane(row, buffer.Data(), width);
    builder.BeginRow();
    // Runs alternate and start outside, so a row that begins above the level opens with a run of
    // length 0. Pixels 9, 9, 0 at level 5 give the runs 0, 2, 1.
    bool inside = false;
    for (int32_t x = 0; x < width; inside = !inside) {
      const int32_t start = x;
      while (x < width && (pixels[x] > level) == inside) ++x;
      builder.AddRun(x - start);
    }
    builder.EndRow(1);
  }
  return builder.GetRegion();
}

}  // namespace gvf
