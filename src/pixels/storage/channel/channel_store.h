#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "pixels/storage/channel/tiled_channel.h"
#include "pixels/storage/grid/tile_entry.h"
#include "pixels/storage/grid/tile_grid.h"

namespace gvf {

constexpr ptrdiff_t ChannelRowBytes(const TilePiece& piece) { return PageRowBytes<uint8_t>(piece); }

// The pixels that copies of a channel share, and what is known about them. Its rectangles count
// from the channel's top-left corner, so that a channel moves without touching its store.
//
// A constant store has one entry for all its tiles (none when it is empty); any other has an entry
// for each. Queries may record what they learn, and may make the store constant.
class TiledChannel::Rep {
 public:
  // The kinds of pixel whose bounds are cached.
  enum Coverage { kNonZero, kAboveHalf, kCoverageCount };
  using CoverageBounds = std::array<GRect, kCoverageCount>;

  Rep(GPoint size, uint8_t value);

  bool IsConstant() const { return constancy_ == Constancy::kConstant; }
  // Meaningful only for a constant store.
  uint8_t Value() const { return value_; }
  bool Holds(uint8_t value) const { return IsConstant() && value_ == value; }

  const ChannelTileEntry& TileEntryAt(const TilePiece& piece) const {
    return tiles_[IsConstant() ? 0 : piece.index];
  }
  // Every write into a tile goes through here, which forgets what the write could falsify.
  ChannelTileEntry& TileEntryForWrite(const TilePiece& piece);
  void SetConstant(uint8_t value);

  // See TiledChannel::IsConstantIn. `area` is inside the extent, or empty.
  std::optional<uint8_t> IsConstantIn(const GRect& area, bool scanPages);

  bool HasCachedBounds(Coverage coverage) const { return bounds_[coverage].has_value(); }
  // Scans unless the bounds are cached.
  GRect GetBounds(Coverage coverage);
  // The same for the pixels above any level; only those of the two kinds are cached.
  GRect GetBoundsAbove(uint8_t threshold);
  // Never scans.
  CoverageBounds CachedBoundsOrExtent() const;
  GRect ScanBoundsNotEqual(const GRect& area, uint8_t value) const;

  // After a copy from `source`: takes over those of its cached bounds that are known to describe
  // this store as well, given where this store's pixels lay `before`.
  void TakeCopiedBounds(const Rep& source, const GRect& sourceRect, const GRect& destinationRect,
                        const CoverageBounds& before);

 private:
  enum class Constancy { kConstant, kVaried, kUnknown };

  GRect ScanExtentAbove(uint8_t threshold) const;
  void SettleCaches();

  GRect extent_;
  std::vector<ChannelTileEntry> tiles_;
  Constancy constancy_ = Constancy::kUnknown;
  uint8_t value_ = 0;
  // Each contains every pixel of its kind, but may be larger than it has to be.
  std::array<std::optional<GRect>, kCoverageCount> bounds_;
};

}  // namespace gvf
