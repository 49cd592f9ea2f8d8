// What a channel can say about its pixels: from its flags where it can, from its tile entries
// next, and from the bytes last.

#include "pixels/routines/routine_table.h"
#include "pixels/storage/channel/channel_store.h"
#include "pixels/storage/channel/tiled_channel.h"
#include "pixels/storage/tile/mask_plane.h"

namespace gvf {
namespace {

// Keeps an empty result at (0, 0, 0, 0), where adding the origin would give an empty rectangle
// somewhere else.
GRect MovedUnlessEmpty(const GRect& rect, GPoint origin) {
  return rect.IsEmpty() ? GRect() : rect + origin;
}

// Compares a piece of a tile with another plane wherever `mask`, if there is one, is not 0.
bool CompareTilePieces(const TilePiece& piece, const uint8_t* tile, const uint8_t* other,
                       ptrdiff_t otherRowBytes, const TiledChannel* mask) {
  const ptrdiff_t rowBytes = ChannelRowBytes(piece);
  // Equal bytes settle the matter whatever the mask says, so the mask is read only for pieces that
  // differ.
  if (kPixelRoutines.planesEqual(tile, other, piece.Rows(), piece.Columns(), rowBytes,
                                 otherRowBytes)) {
    return true;
  }
  if (!mask) return false;

  StScratchMaskPlane weights(piece.rect);
  mask->ReadIntoMask(weights);
  // The pieces are known to differ here: a mask of all 0 hides that, and any other constant lets
  // it count.
  if (weights.IsConstant()) return weights.GetValue() == 0;

  // One pointer runs through all the weights without a row step, which relies on the scratch
  // plane's rows being exactly as long as the piece is wide.
  const uint8_t* weight = weights.GetBase();
  for (int32_t y = 0; y < piece.Rows(); ++y) {
    for (int32_t x = 0; x < piece.Columns(); ++x, ++weight) {
      if (*weight != 0 && tile[y * rowBytes + x] != other[y * otherRowBytes + x]) return false;
    }
  }
  return true;
}

}  // namespace

GRect TiledChannel::ToStore(const GRect& rect) const {
  return MovedUnlessEmpty(rect.Intersect(bounds_), -GetOrigin());
}

std::optional<uint8_t> TiledChannel::IsConstantIn(const GRect& rect, bool scanPages) const {
  // The part of the rectangle outside the channel is cut away first, so the answer speaks only for
  // pixels inside the bounds.
  return rep_->IsConstantIn(ToStore(rect), scanPages);
}

GRect TiledChannel::GetNonZeroBounds() const {
  return MovedUnlessEmpty(rep_->GetBounds(Rep::kNonZero), GetOrigin());
}

GRect TiledChannel::GetBoundsAboveHalf() const {
  return MovedUnlessEmpty(rep_->GetBounds(Rep::kAboveHalf), GetOrigin());
}

GRect TiledChannel::GetBoundsAbove(uint8_t threshold) const {
  return MovedUnlessEmpty(rep_->GetBoundsAbove(threshold), GetOrigin());
}

GRect TiledChannel::GetNonZeroBoundsIn(const GRect& rect, uint8_t background) const {
  GRect area = rect;
  if (background == 0 && (rep_->HasCachedBounds(Rep::kNonZero) || rect == bounds_)) {
    const GRect nonZero = GetNonZeroBounds();
    // When all the nonzero pixels lie inside the rectangle, their bounds are the answer and
    // nothing is scanned. Otherwise they narrow the scan: nonzero bounds (10, 10, 50, 50) and a
    // rectangle (0, 0, 30, 30) leave (10, 10, 30, 30).
    if (rect.Encloses(nonZero)) return nonZero;
    area &= nonZero;
  }
  return rep_->ScanBoundsNotEqual(ToStore(area), background) + GetOrigin();
}

bool TiledChannel::EqualIn(const TiledChannel& other, const GRect& rect,
                           const TiledChannel* mask) const {
  // A rectangle reaching beyond either channel compares unequal, even under a mask that would hide
  // everything.
  if (!bounds_.Encloses(rect) || !other.bounds_.Encloses(rect)) return false;

  if (mask) {
    const std::optional<uint8_t> weight = mask->IsConstantIn(rect, /*scanPages=*/false);
    if (weight == 0) return true;
    // A constant mask other than 0 hides nothing where it has pixels. It can be dropped only if it
    // covers the whole rectangle, since it counts as 0 outside its bounds.
    if (weight && mask->bounds_.Encloses(rect)) mask = nullptr;
  }

  if (IsEmpty() && other.IsEmpty()) return true;
  // Shared storage is not enough: at another origin the same rectangle falls on other pixels.
  if (SharesRep(other) && GetOrigin() == other.GetOrigin()) return true;
  if (rep_->IsConstant() && other.rep_->IsConstant()) return rep_->Value() == other.rep_->Value();

  for (const TilePiece& piece : TileWalk(bounds_, rect)) {
    if (!PieceEquals(other, piece, mask)) return false;
  }
  return true;
}

bool TiledChannel::PieceEquals(const TiledChannel& other, const TilePiece& piece,
                               const TiledChannel* mask) const {
  const ChannelTileEntry& entry = rep_->TileEntryAt(piece);

  if (GridsLineUp(GetOrigin(), other.GetOrigin())) {
    // With the grids lined up, the piece lies within one tile of the other channel, so the walk's
    // first piece is the whole of it.
    const TilePiece otherPiece = TileWalk(other.bounds_, piece.rect)[0];
    const ChannelTileEntry& otherEntry = other.rep_->TileEntryAt(otherPiece);
    // Entries that are the same need no locks. Otherwise the temporary locks last until the end of
    // the return statement, which keeps both pointers valid during the comparison.
    return entry.IsSameAs(otherEntry) ||
           CompareTilePieces(piece, StTileReadLock(entry, piece).Bytes(),
                             StTileReadLock(otherEntry, otherPiece).Bytes(),
                             ChannelRowBytes(otherPiece), mask);
  }

  // Here the piece may straddle several of the other channel's tiles, so they are gathered into
  // one scratch plane first.
  StScratchMaskPlane plane(piece.rect);
  other.ReadIntoMask(plane);
  return (plane.IsConstant() && entry.Holds(plane.GetValue())) ||
         CompareTilePieces(piece, StTileReadLock(entry, piece).Bytes(), plane.GetBase(),
                           plane.GetRowBytes(), mask);
}

bool TiledChannel::operator==(const TiledChannel& other) const {
  return bounds_ == other.bounds_ && EqualIn(other, bounds_);
}

}  // namespace gvf
