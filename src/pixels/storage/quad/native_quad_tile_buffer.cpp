/*
 * Keeps an image as a grid of tiles, each either one constant value or stored pixels, in a store
 * that copies of the buffer share. Reads and writes cut a rectangle into one piece per tile,
 * clipped to the bounds, and reach stored pixels through a read or write lock. A write must first
 * make the store unique, or the other copies would change too, and must update or drop the alpha
 * facts kept there. The store knows its size but not its origin, so rectangles passed to its alpha
 * methods are relative to the top-left corner.
 */
#include "pixels/storage/quad/native_quad_tile_buffer.h"

#include "pixels/routines/quads/quad_rect.h"
#include "pixels/routines/routine_table.h"
#include "pixels/storage/grid/edge_fill.h"
#include "pixels/storage/quad/quad_store.h"

namespace gvf {
namespace {

// A tile on the right or bottom edge is compared just where it lies within the bounds: in a buffer
// 300 wide the third column counts 44 pixels, 176 bytes a row. A constant tile can still equal
// stored pixels, so a mixed pair goes through the byte comparison.
bool TilePiecesEqual(const NativeQuadTileEntry& a, const NativeQuadTileEntry& b,
                     const TilePiece& piece) {
  if (a.IsSameAs(b)) return true;
  if (a.IsConstant() && b.IsConstant()) return false;
  return kPixelRoutines.planesEqual(
      StTileReadLock(a, piece).Bytes(), StTileReadLock(b, piece).Bytes(), piece.Rows(),
      piece.Columns() * kQuadBytes, kQuadTileRowBytes, kQuadTileRowBytes);
}

}  // namespace

NativeQuadTileBuffer::NativeQuadTileBuffer() : NativeQuadTileBuffer(GRect(), NativeQuad()) {}

NativeQuadTileBuffer::NativeQuadTileBuffer(const GRect& bounds, NativeQuad value)
    : bounds_(CheckedGridBounds(bounds)) {
  rep_ = Quellmark::MakeRef<Rep>(bounds_.Size(), value);
}

void NativeQuadTileBuffer::MoveTo(GPoint origin) { bounds_.MoveTo(origin); }

GRect NativeQuadTileBuffer::TileAlignedRect(const GRect& rect) const {
  return AlignRectToTileGrid(rect, bounds_.TopLeft());
}

void NativeQuadTileBuffer::MakeUnique() { rep_.MakeUnique(); }

// --- Whole pixels

NativeQuad NativeQuadTileBuffer::GetPixel(GPoint point, EdgeMode mode, NativeQuad outside) const {
  const std::optional<GPoint> inside = ResolveEdgePoint(bounds_, point, mode);
  if (!inside) return outside;
  const TilePiece piece = TilePieceAt(bounds_, *inside);
  return rep_->tiles[piece.index].PixelAt(piece);
}

void NativeQuadTileBuffer::ReadPixels(const GRect& rect, uint8_t* quads, ptrdiff_t rowBytes,
                                      EdgeMode mode, NativeQuad outside) const {
  for (const TilePiece& piece : TileWalk(bounds_, rect)) {
    const NativeQuadTileEntry& entry = rep_->tiles[piece.index];
    uint8_t* target = BufferAt(quads, rect, rowBytes, kQuadBytes, piece.rect);
    if (entry.IsConstant()) {
      FillQuadRect(piece.rect, target, rowBytes, entry.Value().Word());
    } else {
      kPixelRoutines.copyPlane(StTileReadLock(entry, piece).Bytes(), target, piece.Rows(),
                               piece.Columns() * kQuadBytes, kQuadTileRowBytes, rowBytes);
    }
  }
  if (bounds_.Encloses(rect)) return;

  // The reads for the edges come back through this method with kThrow: a border within the bounds
  // ends at the check above, and one beyond them throws instead of recursing further.
  const auto readBorder = [this](const GRect& border, uint8_t* buffer, ptrdiff_t bufferRowBytes) {
    ReadPixels(border, buffer, bufferRowBytes, EdgeMode::kThrow);
  };
  FillEdges(bounds_, readBorder, rect, quads, rowBytes, mode, outside);
}

void NativeQuadTileBuffer::SetPixel(GPoint point, NativeQuad value) {
  if (!bounds_.ContainsPoint(point)) return;
  const TilePiece piece = TilePieceAt(bounds_, point);
  // Leaving early here keeps a shared store shared and the alpha facts untouched.
  if (rep_->tiles[piece.index].Holds(value)) return;
  WritePixels(piece.rect, reinterpret_cast<const uint8_t*>(&value), kQuadBytes);
}

void NativeQuadTileBuffer::WritePixels(const GRect& rect, const uint8_t* quads,
                                       ptrdiff_t rowBytes) {
  const TileWalk walk(bounds_, rect);
  if (walk.empty()) return;
  rep_.MakeUnique().NoteAlphaWritten(walk.Area().RelativeTo(bounds_.TopLeft()));
  for (const TilePiece& piece : walk) {
    // The source is addressed from the unclipped `rect`: if that starts 5 pixels left of the
    // bounds, the first piece reads from byte 20 of its row.
    kPixelRoutines.copyPlane(BufferAt(quads, rect, rowBytes, kQuadBytes, piece.rect),
                             StTileWriteLock(rep_->tiles[piece.index], piece).Bytes(), piece.Rows(),
                             piece.Columns() * kQuadBytes, rowBytes, kQuadTileRowBytes);
  }
}

void NativeQuadTileBuffer::FillRect(const GRect& rect, NativeQuad value) {
  const TileWalk walk(bounds_, rect);
  if (walk.empty()) return;
  MakeUnique();
  // Piece by piece, so that the facts stay true if a page cannot be had.
  for (const TilePiece& piece : walk) {
    NativeQuadTileEntry& entry = rep_->tiles[piece.index];
    // Filling (0, 0, 200, 128) of a 300 by 200 buffer at the origin makes the first tile constant,
    // with no pixels to store, and paints 72 columns of the second.
    if (piece.coversTile) {
      entry.MakeConstant(value);
    } else {
      FillQuadRect(piece.rect, StTileWriteLock(entry, piece).Bytes(), kQuadTileRowBytes,
                   value.Word());
    }
    rep_->NoteAlphaFilled(piece.rect.RelativeTo(bounds_.TopLeft()), value.alpha);
  }
}

void NativeQuadTileBuffer::CopyRect(const NativeQuadTileBuffer& source, const GRect& sourceRect,
                                    GPoint destination, LProgressScope& progress) {
  // Holding the source's store makes the writes leave it alone, even when it is this buffer's.
  const NativeQuadTileBuffer original = source;
  const GPoint shift = destination - sourceRect.TopLeft();
  // Pieces follow the source's tiles and may straddle several tiles here; the two writes below cut
  // them again and clip them to this buffer. Where `sourceRect` reaches beyond the source, the
  // destination stays as it is.
  VisitWithProgress(TileWalk(original.bounds_, sourceRect), progress, [&](const TilePiece& piece) {
    const NativeQuadTileEntry& entry = original.rep_->tiles[piece.index];
    if (entry.IsConstant()) {
      FillRect(piece.rect + shift, entry.Value());
    } else {
      WritePixels(piece.rect + shift, StTileReadLock(entry, piece).Bytes(), kQuadTileRowBytes);
    }
    return true;
  });
}

void NativeQuadTileBuffer::ProcessTiles(const GRect& rect,
                                        Teluvar::NativeQuadTileProcessor& processor,
                                        LProgressScope& progress) {
  VisitWithProgress(TileWalk(bounds_, rect), progress, [&](const TilePiece& piece) {
    // Done for each tile, because the processor may copy this buffer or ask for its alpha between
    // two tiles, which would share the store or remember facts again.
    rep_.MakeUnique().ForgetAlpha();
    const StTileWriteLock lock(rep_->tiles[piece.index], piece);
    return processor.Process(piece.rect, lock.Bytes(), kQuadTileRowBytes);
  });
}

void NativeQuadTileBuffer::ProcessTilesConst(const GRect& rect,
                                             Teluvar::NativeQuadTileSink& processor,
                                             LProgressScope& progress) const {
  VisitWithProgress(TileWalk(bounds_, rect), progress, [&](const TilePiece& piece) {
    const StTileReadLock lock(rep_->tiles[piece.index], piece);
    return processor.Process(piece.rect, lock.Bytes(), kQuadTileRowBytes);
  });
}

// --- Alpha

GRect NativeQuadTileBuffer::GetVisibleBounds() const {
  // An empty answer is shifted as well, so test it with IsEmpty, not against GRect().
  return rep_->GetBounds(Rep::kVisible) + bounds_.TopLeft();
}

GRect NativeQuadTileBuffer::GetHalfOpaqueBounds() const {
  return rep_->GetBounds(Rep::kHalfOpaque) + bounds_.TopLeft();
}

bool NativeQuadTileBuffer::IsFullyTransparent() const { return rep_->IsFullyTransparent(); }

bool NativeQuadTileBuffer::IsAlphaAtMostIn(const GRect& rect, uint8_t level) const {
  const GRect inside = rect.Intersect(bounds_);
  if (inside.IsEmpty()) return true;
  if (level == 0 && inside == bounds_) return IsFullyTransparent();
  return rep_->IsAlphaAtMostIn(inside.RelativeTo(bounds_.TopLeft()), level);
}

GRect NativeQuadTileBuffer::TrimToVisible() {
  const GRect visible = GetVisibleBounds();
  if (visible == bounds_) return bounds_;

  NativeQuadTileBuffer trimmed;
  if (!visible.IsEmpty()) {
    // The tile grid starts at the corner of the bounds, so a new corner means new tiles and the
    // pixels have to be copied.
    trimmed = NativeQuadTileBuffer(visible, kTransparentWhite);
    LProgressScope unwatched;
    trimmed.CopyRect(*this, visible, visible.TopLeft(), unwatched);
    // Set after CopyRect, whose writes alter the facts. Each edge of the visible bounds touches a
    // visible pixel, so both answers are known here without a scan.
    trimmed.rep_->bounds[Rep::kVisible] = trimmed.rep_->extent;
    trimmed.rep_->isFullyTransparent = false;
  }
  *this = trimmed;
  return bounds_;
}

bool NativeQuadTileBuffer::operator==(const NativeQuadTileBuffer& other) const {
  if (bounds_ != other.bounds_) return false;
  if (SharesRep(other)) return true;
  for (const TilePiece& piece : TileWalk(bounds_, bounds_)) {
    if (!TilePiecesEqual(rep_->tiles[piece.index], other.rep_->tiles[piece.index], piece)) {
      return false;
    }
  }
  return true;
}

}  // namespace gvf
