#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "pixels/storage/channel/tiled_channel.h"
#include "pixels/storage/grid/tile_entry.h"

namespace gvf {

// The stored pixels of a rectangle that lies within one tile of a channel, lent for reading where
// a copy would otherwise be made. The page stays locked while they are lent. It may be shared with
// other channels and images, so nothing may write through them.
class StLentPixels {
 public:
  // Lends nothing unless `rect` is not empty and lies inside the bounds and within one tile that
  // has a page: written, or a constant whose value has a shared one.
  StLentPixels(const TiledChannel& channel, const GRect& rect);
  StLentPixels(const StLentPixels&) = delete;
  StLentPixels& operator=(const StLentPixels&) = delete;

  bool IsLent() const { return lock_.has_value(); }
  // The rectangle's top-left pixel; its rows are GetRowBytes apart.
  const uint8_t* Bytes() const { return lock_->Bytes(); }
  ptrdiff_t GetRowBytes() const { return rowBytes_; }

 private:
  std::optional<StTileReadLock<uint8_t>> lock_;
  ptrdiff_t rowBytes_ = 0;
};

}  // namespace gvf
