/*
 * Reads, writes and copies the pixels of a channel whose store may be shared with its copies.
 * Reads and writes clip to the bounds and walk the tiles there, and reads then fill the outside by
 * edge mode. A write first makes the store private, then gets its entries from the store's write
 * access, so that sharers and cached facts stay right. Filling or copying a whole channel avoids
 * the walk by setting one value or sharing the source's store. Masks and copies of unaligned tiles
 * end in the same fill and pixel writes.
 */
#include "pixels/storage/channel/tiled_channel.h"

#include "pixels/routines/routine_table.h"
#include "pixels/storage/channel/channel_store.h"
#include "pixels/storage/grid/edge_fill.h"
#include "pixels/storage/tile/mask_plane.h"

namespace gvf {

TiledChannel::TiledChannel() : TiledChannel(GRect(), 0) {}

TiledChannel::TiledChannel(const GRect& bounds, uint8_t value)
    : bounds_(CheckedGridBounds(bounds)) {
  // Assigned in the body because rep_ is declared before bounds_, and an initialiser would use the
  // bounds too early.
  rep_ = Quellmark::MakeRef<Rep>(bounds_.Size(), value);
}

GPoint TiledChannel::GetTileSize() { return {kTileSize, kTileSize}; }

void TiledChannel::MoveTo(GPoint origin) { bounds_.MoveTo(origin); }

void TiledChannel::SetBounds(const GRect& bounds) {
  if (bounds == bounds_) return;
  TiledChannel resized(bounds.IsEmpty() ? GRect() : bounds, 0);
  // Going from columns 0 to 100 to columns 50 to 150 keeps 50 to 100; the rest stays at the 0 that
  // `resized` began with.
  const GRect common = bounds.Intersect(bounds_);
  resized.CopyRect(*this, common, common);
  *this = resized;
}

GRect TiledChannel::TileAlignedRect(const GRect& rect) const {
  return AlignRectToTileGrid(rect, GetOrigin());
}

void TiledChannel::MakeUnique() { rep_.MakeUnique(); }

// --- Reading

std::optional<uint8_t> TiledChannel::ReadPixels(const GRect& rect, uint8_t* destination,
                                                ptrdiff_t rowBytes, ptrdiff_t stride, EdgeMode mode,
                                                uint8_t outside) const {
  if (rect.Area() == 1) {
    // When the mode resolves the point to nothing, the destination is left alone and its present
    // content is the answer, so it must already hold a value.
    if (mode == EdgeMode::kFill || ResolveEdgePoint(bounds_, rect.TopLeft(), mode)) {
      *destination = GetPixel(rect.TopLeft(), mode, outside);
    }
    return *destination;
  }

  const GRect inside = rect.Intersect(bounds_);
  // With no pixel inside, `outside` stands in as the value, and the test below decides whether it
  // may be answered.
  const std::optional<uint8_t> value =
      inside.IsEmpty() ? outside
                       : ReadInside(inside, BufferAt(destination, rect, rowBytes, stride, inside),
                                    rowBytes, stride);
  if (bounds_.Encloses(rect)) return value;

  ReadOutsideBounds(rect, destination, rowBytes, stride, mode, outside);
  // Under kFill a channel of 255 answers 255 only if `outside` is 255 as well. Under kClamp the
  // outside repeats pixels of `inside`, so it adds no new value, but there must be some.
  const bool outsideAgrees =
      mode == EdgeMode::kFill ? value == outside : mode == EdgeMode::kClamp && !inside.IsEmpty();
  return outsideAgrees ? value : std::nullopt;
}

std::optional<uint8_t> TiledChannel::ReadInside(const GRect& rect, uint8_t* destination,
                                                ptrdiff_t rowBytes, ptrdiff_t stride) const {
  if (rep_->IsConstant()) {
    kPixelRoutines.fillPlaneStrided(destination, rect.Height(), rect.Width(), rowBytes, stride,
                                    rep_->Value());
    return rep_->Value();
  }

  const TileWalk walk(bounds_, rect);
  // Needs the non-empty rectangle that callers guarantee, or there would be no first piece.
  const uint8_t firstValue = rep_->TileEntryAt(walk[0]).Value();
  bool isOneValue = true;
  for (const TilePiece& piece : walk) {
    const ChannelTileEntry& entry = rep_->TileEntryAt(piece);
    uint8_t* target = BufferAt(destination, rect, rowBytes, stride, piece.rect);
    if (entry.IsConstant()) {
      kPixelRoutines.fillPlaneStrided(target, piece.Rows(), piece.Columns(), rowBytes, stride,
                                      entry.Value());
    } else {
      // The temporary lock lasts to the end of the statement, and so through the copy.
      kPixelRoutines.copyPlaneStrided(StTileReadLock(entry, piece).Bytes(), target, piece.Rows(),
                                      piece.Columns(), ChannelRowBytes(piece), rowBytes, 1, stride);
    }
    isOneValue = isOneValue && entry.Holds(firstValue);
  }
  return isOneValue ? std::optional(firstValue) : std::nullopt;
}

void TiledChannel::ReadOutsideBounds(const GRect& rect, uint8_t* destination, ptrdiff_t rowBytes,
                                     ptrdiff_t stride, EdgeMode mode, uint8_t outside) const {
  const auto readBorder = [this](const GRect& border, uint8_t* buffer, ptrdiff_t bufferRowBytes) {
    // Border pixels are read side by side, whatever the stride of the destination.
    ReadInside(border, buffer, bufferRowBytes, 1);
  };
  FillEdges(bounds_, readBorder, rect, destination, rowBytes, stride, mode, outside);
}

void TiledChannel::ReadIntoMask(MaskPlane& mask, EdgeMode mode, uint8_t outside) const {
  // Other modes may skip pixels beyond the bounds, so the mask's present contents have to be kept
  // for them.
  const bool writesEveryPixel =
      mode == EdgeMode::kFill || mode == EdgeMode::kClamp || bounds_.Encloses(mask.GetBounds());
  uint8_t* base = writesEveryPixel ? mask.GetBaseForOverwrite() : mask.GetBase();
  if (const auto value = ReadPixels(mask.GetBounds(), base, mask.GetRowBytes(), 1, mode, outside)) {
    // The memory already holds the value, as ReadPixels has filled it.
    mask.SetConstant(*value, /*isWritten=*/true);
  }
}

uint8_t TiledChannel::GetPixel(GPoint point, EdgeMode mode, uint8_t outside) const {
  const std::optional<GPoint> inside = ResolveEdgePoint(bounds_, point, mode);
  if (!inside) return outside;
  const TilePiece piece = TilePieceAt(bounds_, *inside);
  return rep_->TileEntryAt(piece).PixelAt(piece);
}

// --- Writing

void TiledChannel::SetPixel(GPoint point, uint8_t value) {
  if (!bounds_.ContainsPoint(point)) return;
  const TilePiece piece = TilePieceAt(bounds_, point);
  // Setting the value a constant tile already has neither unshares the store nor gives the tile a
  // page.
  if (rep_->TileEntryAt(piece).Holds(value)) return;
  MakeUnique();
  *StTileWriteLock(rep_->TileEntryForWrite(piece), piece).Bytes() = value;
}

void TiledChannel::WritePixels(const GRect& rect, const uint8_t* source, ptrdiff_t rowBytes,
                               ptrdiff_t stride) {
  const TileWalk walk(bounds_, rect);
  // Leaves before MakeUnique, so that a write wholly outside the bounds keeps the store shared.
  if (walk.empty()) return;
  MakeUnique();
  for (const TilePiece& piece : walk) {
    // kReplace fits because the copy below overwrites the whole piece.
    const StTileWriteLock lock(rep_->TileEntryForWrite(piece), piece, TileAccess::kReplace);
    kPixelRoutines.copyPlaneStrided(BufferAt(source, rect, rowBytes, stride, piece.rect),
                                    lock.Bytes(), piece.Rows(), piece.Columns(), rowBytes,
                                    ChannelRowBytes(piece), stride, 1);
  }
}

void TiledChannel::WriteMask(const MaskPlane& mask) {
  if (mask.IsConstant()) {
    FillRect(mask.GetBounds(), mask.GetValue());
  } else {
    WritePlane(mask.GetBounds(), mask.GetBaseKeepConstant(), mask.GetRowBytes());
  }
}

void TiledChannel::FillRect(const GRect& rect, uint8_t value) {
  const TileWalk walk(bounds_, rect);
  // A constant channel that already holds the value stays shared.
  if (walk.empty() || rep_->Holds(value)) return;
  MakeUnique();
  // Replaces all entries by one and renews the cached bounds, which the loop below would merely
  // drop.
  if (walk.Area() == bounds_) return rep_->SetConstant(value);

  for (const TilePiece& piece : walk) {
    ChannelTileEntry& entry = rep_->TileEntryForWrite(piece);
    if (piece.coversTile) {
      entry.MakeConstant(value);
    } else {
      // Pixels of the tile outside the piece must survive, so the tile is written and not made
      // constant.
      kPixelRoutines.fillPlane(StTileWriteLock(entry, piece).Bytes(), piece.Rows(), piece.Columns(),
                               ChannelRowBytes(piece), value);
    }
  }
}

void TiledChannel::CopyRect(const TiledChannel& source, const GRect& sourceRect,
                            const GRect& destinationRect) {
  const GPoint shift = destinationRect.TopLeft() - sourceRect.TopLeft();
  const GRect available = sourceRect.Intersect(source.bounds_);
  if (available.IsEmpty()) return;
  // Clips twice. Take columns 0 to 100 of a source that begins at 20, going to 50 to 150 in a
  // channel that ends at 120: `available` is 20 to 100, `to` becomes 70 to 120 and `from` 20 to
  // 70.
  const GRect to = (available + shift).Intersect(bounds_);
  if (to.IsEmpty()) return;
  const GRect from = to - shift;

  if (source.rep_->IsConstant() && rep_->Holds(source.rep_->Value())) return;
  // Both channels are covered entirely and so have the same size; sharing the store replaces the
  // copy, and bounds_ can stay.
  if (to == bounds_ && from == source.bounds_) {
    rep_ = source.rep_;
    return;
  }

  // Holding the source's store makes the writes leave it alone, even when it is this channel's.
  const TiledChannel original = source;
  // Must be taken before the writes, which may drop the cached bounds.
  const Rep::CoverageBounds before = rep_->CachedBoundsOrExtent();
  if (original.rep_->IsConstant()) {
    FillRect(to, original.rep_->Value());
  } else {
    CopyTiles(original, from, shift);
  }
  // Stores count from their own corner, hence the two relative rectangles.
  rep_->TakeCopiedBounds(*original.rep_, from.RelativeTo(original.GetOrigin()),
                         to.RelativeTo(GetOrigin()), before);
}

void TiledChannel::CopyTiles(const TiledChannel& source, const GRect& sourceRect, GPoint shift) {
  MakeUnique();
  // An entry can be shared only where tile falls on tile. With both origins at 0, a shift of 128
  // lines up and one of 100 does not.
  const bool linedUp = GridsLineUp(source.GetOrigin() + shift, GetOrigin());
  for (const TilePiece& piece : TileWalk(source.bounds_, sourceRect)) {
    const ChannelTileEntry& entry = source.rep_->TileEntryAt(piece);
    const GRect target = piece.rect + shift;
    // Tiles cut by the rectangle or the source's edge fail the size test and are filled or copied
    // by pixels.
    if (linedUp && piece.rect.Size() == GetTileSize()) {
      rep_->TileEntryForWrite(TilePieceAt(bounds_, target.TopLeft())) = entry;
    } else if (entry.IsConstant()) {
      FillRect(target, entry.Value());
    } else {
      // The source page stays locked until WritePlane returns.
      WritePlane(target, StTileReadLock(entry, piece).Bytes(), ChannelRowBytes(piece));
    }
  }
}

}  // namespace gvf
