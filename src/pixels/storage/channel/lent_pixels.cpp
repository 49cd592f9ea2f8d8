#include "pixels/storage/channel/lent_pixels.h"

#include "pixels/storage/channel/channel_store.h"

namespace gvf {

StLentPixels::StLentPixels(const TiledChannel& channel, const GRect& rect) {
  const TileWalk walk(channel.GetBounds(), rect);
  if (walk.size() != 1 || walk.Area() != rect) return;
  const TilePiece piece = walk[0];
  const ChannelTileEntry& entry = channel.rep_->TileEntryAt(piece);
  // A constant without a shared page would be given one for the loan: filling the copy costs less.
  if (entry.IsConstant() && !FindSharedPage(entry.Value())) return;
  lock_.emplace(entry, piece);
  rowBytes_ = ChannelRowBytes(piece);
}

}  // namespace gvf
