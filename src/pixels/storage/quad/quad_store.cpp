#include "pixels/storage/quad/quad_store.h"

#include "pixels/storage/grid/bounds_scan.h"

namespace gvf {
namespace {

// A pixel is of a kind when its alpha is above that kind's threshold.
constexpr uint8_t kAlphaThresholds[] = {0, 127};

// The pixels that hold bounds in place lie on their edges, which `inner` then does not touch.
bool RectStrictlyInside(const GRect& inner, const GRect& outer) {
  return outer.left < inner.left && outer.top < inner.top && inner.right < outer.right &&
         inner.bottom < outer.bottom;
}

}  // namespace

NativeQuadTileBuffer::Rep::Rep(GPoint size, NativeQuad value)
    : extent(0, 0, size.x, size.y), bounds{GRect(), GRect()}, isFullyTransparent(true) {
  if (extent.IsEmpty()) return;
  tiles.assign(CountGridTiles(extent), NativeQuadTileEntry(value));
  NoteAlphaFilled(extent, value.alpha);
}

void NativeQuadTileBuffer::Rep::NoteAlphaWritten(const GRect& rect) {
  for (std::optional<GRect>& known : bounds) {
    if (known && !RectStrictlyInside(rect, *known)) known.reset();
  }
  isFullyTransparent.reset();
}

void NativeQuadTileBuffer::Rep::NoteAlphaFilled(const GRect& rect, uint8_t alpha) {
  for (int coverage = 0; coverage < kCoverageCount; ++coverage) {
    std::optional<GRect>& known = bounds[coverage];
    if (!known) continue;
    if (alpha > kAlphaThresholds[coverage]) {
      known->UnionWith(rect);
    } else if (rect.Encloses(*known)) {
      known = GRect();
    } else if (RectsOverlap(rect, *known) && !RectStrictlyInside(rect, *known)) {
      known.reset();
    }
  }

  if (alpha != 0 || rect == extent) {
    isFullyTransparent = alpha == 0;
  } else if (isFullyTransparent == false) {
    isFullyTransparent.reset();
  }
}

void NativeQuadTileBuffer::Rep::ForgetAlpha() {
  bounds = {};
  isFullyTransparent.reset();
}

GRect NativeQuadTileBuffer::Rep::GetBounds(Coverage coverage) {
  std::optional<GRect>& known = bounds[coverage];
  if (!known && isFullyTransparent == true) known = GRect();
  if (!known) {
    const auto entryAt = [this](const TilePiece& piece) -> auto& { return tiles[piece.index]; };
    known = ScanBoundsAbove(TileWalk(extent, extent), entryAt, kAlphaThresholds[coverage]);
  }
  return *known;
}

bool NativeQuadTileBuffer::Rep::IsFullyTransparent() {
  if (isFullyTransparent) return *isFullyTransparent;
  if (bounds[kVisible]) {
    isFullyTransparent = bounds[kVisible]->IsEmpty();
  } else if (bounds[kHalfOpaque] && !bounds[kHalfOpaque]->IsEmpty()) {
    isFullyTransparent = false;
  } else {
    isFullyTransparent = IsAlphaAtMostIn(extent, 0);
  }
  return *isFullyTransparent;
}

bool NativeQuadTileBuffer::Rep::IsAlphaAtMostIn(const GRect& rect, uint8_t level) const {
  if (isFullyTransparent == true) return true;
  for (const TilePiece& piece : TileWalk(extent, rect)) {
    if (!FindFirstAbove(tiles[piece.index], piece, level).IsEmpty()) return false;
  }
  return true;
}

}  // namespace gvf
