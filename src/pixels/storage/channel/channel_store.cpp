/*
 * Keeps a channel's tile entries together with what has been learned about them: whether one value
 * fills the whole extent, and a rectangle around the pixels above each of two thresholds. Writes
 * obtain their entry through TileEntryForWrite, which expands a one-entry store and drops facts
 * that the write could falsify. Queries scan on demand and record the answer in the store, and a
 * finding that one value fills everything collapses the entries back to one.
 */
#include "pixels/storage/channel/channel_store.h"

#include "pixels/routines/routine_table.h"
#include "pixels/storage/channel/channel_scanners.h"
#include "pixels/storage/grid/bounds_scan.h"

namespace gvf {
namespace {

// A pixel is of a kind when it is above that kind's threshold.
constexpr std::array<uint8_t, TiledChannel::Rep::kCoverageCount> kThresholds = {0, 127};

// Cached bounds survive a write that cannot reach outside them. They are dropped all the same when
// the tile makes up a whole side of them, since they could then shrink a lot.
bool TileWriteMayChangeBounds(const GRect& tile, const GRect& bounds) {
  // For bounds (0, 0, 256, 128), the tile (0, 0, 128, 128) shares left, top and bottom, so
  // clearing it could halve them. In an extent 200 wide the last tile runs to 256, which no bounds
  // contain, so a write there drops them.
  const int sharedEdges = (tile.left == bounds.left) + (tile.top == bounds.top) +
                          (tile.right == bounds.right) + (tile.bottom == bounds.bottom);
  return !bounds.Contains(tile) || sharedEdges >= 3;
}

std::optional<uint8_t> ScanForConstant(const ChannelTileEntry& entry, const TilePiece& piece) {
  const StTileReadLock lock(entry, piece);
  const uint8_t first = *lock.Bytes();
  if (!kPixelRoutines.isConstantPlane8(lock.Bytes(), piece.Rows(), piece.Columns(),
                                       ChannelRowBytes(piece), first)) {
    return std::nullopt;
  }
  return first;
}

}  // namespace

TiledChannel::Rep::Rep(GPoint size, uint8_t value) : extent_(0, 0, size.x, size.y) {
  // Gives all empty sizes, inverted ones included, the same extent.
  if (extent_.IsEmpty()) extent_ = GRect();
  SetConstant(value);
}

void TiledChannel::Rep::SetConstant(uint8_t value) {
  if (!extent_.IsEmpty()) tiles_ = std::vector(1, ChannelTileEntry(value));
  constancy_ = Constancy::kConstant;
  value_ = value;
  // A value of 100 gives the whole extent for the threshold 0 and nothing for 127.
  for (int coverage = 0; coverage < kCoverageCount; ++coverage) {
    bounds_[coverage] = value > kThresholds[coverage] ? extent_ : GRect();
  }
}

ChannelTileEntry& TiledChannel::Rep::TileEntryForWrite(const TilePiece& piece) {
  // The single entry is repeated for every tile while the store still counts as constant; without
  // this piece.index would reach past the vector.
  if (IsConstant()) tiles_.resize(CountGridTiles(extent_), ChannelTileEntry(tiles_.front()));
  // Varied is forgotten too, as the write may make the tiles equal.
  constancy_ = Constancy::kUnknown;

  const GRect tile(piece.cell.x, piece.cell.y, SaturatedSum(piece.cell.x, kTileSize),
                   SaturatedSum(piece.cell.y, kTileSize));
  for (std::optional<GRect>& bounds : bounds_) {
    if (bounds && TileWriteMayChangeBounds(tile, *bounds)) bounds.reset();
  }
  return tiles_[piece.index];
}

void TiledChannel::Rep::SettleCaches() {
  // Nothing above 0 means that all pixels are 0, so the entries can shrink to one.
  if (constancy_ == Constancy::kUnknown && bounds_[kNonZero] && bounds_[kNonZero]->IsEmpty()) {
    SetConstant(0);
  }
}

std::optional<uint8_t> TiledChannel::Rep::IsConstantIn(const GRect& area, bool scanPages) {
  if (IsConstant()) return value_;
  // Varied describes the whole extent, so even a uniform part gets no answer here.
  if (constancy_ == Constancy::kVaried) return std::nullopt;
  if (area.IsEmpty()) return 0;

  std::optional<uint8_t> common;
  for (const TilePiece& piece : TileWalk(extent_, area)) {
    const ChannelTileEntry& entry = TileEntryAt(piece);
    // Leaves constancy unrecorded, since the unscanned page may still be uniform.
    if (!entry.IsConstant() && !scanPages) return std::nullopt;
    const auto value = entry.IsConstant() ? entry.Value() : ScanForConstant(entry, piece);
    if (!value || (common && common != value)) {
      // A difference found in a smaller area proves the extent varied as well, but is not
      // recorded.
      if (area == extent_) constancy_ = Constancy::kVaried;
      return std::nullopt;
    }
    common = value;
  }
  if (area == extent_) SetConstant(*common);
  return common;
}

GRect TiledChannel::Rep::ScanExtentAbove(uint8_t threshold) const {
  if (IsConstant()) return value_ > threshold ? extent_ : GRect();
  const auto entryAt = [this](const TilePiece& piece) -> auto& { return TileEntryAt(piece); };
  return ScanBoundsAbove(TileWalk(extent_, extent_), entryAt, threshold);
}

GRect TiledChannel::Rep::GetBoundsAbove(uint8_t threshold) {
  for (const Coverage coverage : {kNonZero, kAboveHalf}) {
    if (threshold == kThresholds[coverage]) return GetBounds(coverage);
  }
  return ScanExtentAbove(threshold);
}

GRect TiledChannel::Rep::GetBounds(Coverage coverage) {
  if (!bounds_[coverage]) {
    bounds_[coverage] = ScanExtentAbove(kThresholds[coverage]);
    // May replace both cached bounds through SetConstant, but leaves them set, so the return below
    // has a value.
    SettleCaches();
  }
  return *bounds_[coverage];
}

TiledChannel::Rep::CoverageBounds TiledChannel::Rep::CachedBoundsOrExtent() const {
  return {bounds_[kNonZero].value_or(extent_), bounds_[kAboveHalf].value_or(extent_)};
}

GRect TiledChannel::Rep::ScanBoundsNotEqual(const GRect& area, uint8_t value) const {
  const TileWalk walk(extent_, area);
  if (IsConstant()) return value_ == value || walk.empty() ? GRect() : walk.Area();

  GRect box;
  for (const TilePiece& piece : walk) {
    const ChannelTileEntry& entry = TileEntryAt(piece);
    // A tile already inside the box cannot widen it, so its page is not scanned.
    if (entry.Holds(value) || box.Contains(piece.rect)) continue;
    if (entry.IsConstant()) {
      box.UnionWith(piece.rect);
    } else {
      Teluvar::StFindBoundsViaNotEqualTo finder(value);
      finder.Process(piece.rect, StTileReadLock(entry, piece).Bytes(), ChannelRowBytes(piece));
      box.UnionWith(finder.GetBounds());
    }
  }
  return box;
}

void TiledChannel::Rep::TakeCopiedBounds(const Rep& source, const GRect& sourceRect,
                                         const GRect& destinationRect,
                                         const CoverageBounds& before) {
  for (int coverage = 0; coverage < kCoverageCount; ++coverage) {
    const std::optional<GRect>& copied = source.bounds_[coverage];
    // Bounds that reach outside the copied rectangle include pixels that did not come along.
    if (!copied || !sourceRect.Encloses(*copied)) continue;
    const GRect moved =
        copied->IsEmpty() ? GRect() : *copied + (destinationRect.TopLeft() - sourceRect.TopLeft());
    // Older pixels outside the moved rectangle may have survived the copy, so it must enclose
    // where they lay.
    if (moved.Encloses(before[coverage])) bounds_[coverage] = moved;
  }
}

}  // namespace gvf
