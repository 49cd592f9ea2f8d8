#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/rect.h"
#include "pixels/storage/channel/tiled_channel.h"
#include "pixels/storage/grid/tile_processors.h"

namespace gvf {

class VRegion;

namespace Teluvar {

// Gathers the bounds of the pixels above a level, over pieces that come in any order.
class StFindBoundsViaGreaterThan final : public ChannelConstTileProcessor {
 public:
  explicit StFindBoundsViaGreaterThan(uint8_t level) : level_(level) {}

  bool Process(const GRect& piece, const uint8_t* pixels, ptrdiff_t rowBytes) override;
  // (0, 0, 0, 0) when no pixel has passed.
  const GRect& GetBounds() const { return bounds_; }

 private:
  GRect bounds_;
  uint8_t level_;
};

// The same for the pixels that differ from a value.
class StFindBoundsViaNotEqualTo final : public ChannelConstTileProcessor {
 public:
  explicit StFindBoundsViaNotEqualTo(uint8_t value) : value_(value) {}

  bool Process(const GRect& piece, const uint8_t* pixels, ptrdiff_t rowBytes) override;
  const GRect& GetBounds() const { return bounds_; }

 private:
  GRect bounds_;
  uint8_t value_;
};

class StInvertChannel final : public ChannelTileProcessor {
 public:
  bool Process(const GRect& piece, uint8_t* pixels, ptrdiff_t rowBytes) override;
};

}  // namespace Teluvar

// The exact bounds of the pixels that differ from `value`, whatever the channel has cached;
// (0, 0, 0, 0) when there is none.
GRect FindChannelBoundsNotEqual(const TiledChannel& channel, uint8_t value);
inline GRect FindNonZeroBounds(const TiledChannel& channel) {
  return FindChannelBoundsNotEqual(channel, 0);
}

void InvertChannel(TiledChannel& channel);

// The pixels of `rect` that are above `level`. Outside the channel is 0.
VRegion ChannelToRegion(const TiledChannel& channel, const GRect& rect, uint8_t level);

}  // namespace gvf
