#include "pixels/storage/channel/lent_pixels.h"

#include "pixels/storage/channel/channel_store.h"

namespace gvf {

StLentPixels::StLentPixels(const TiledChannel& channel, const GRect& rect) {
  const TileWalk walk(channel.GetBounds(), rect);
  if (walk.size() != 1 || walk.Area() != rect) return;
  const TilePiece piece = walk[0];
  lock_.emplace(channel.rep_->TileEntryAt(piece), piece);
  rowBytes_ = ChannelRowBytes(piece);
}

}  // namespace gvf
