/*
 * Renders a shape's coverage into a byte buffer or a tiled channel. Both entry points cut their
 * target along the shape's integer bounds, fill what lies outside with one value, and hand only
 * the inside to a virtual method. RenderInto by default works through RenderBand, cell by cell, so
 * a shape that overrides RenderBand alone serves both targets. The base RenderBand writes zeros.
 */
#include "paths/shapes/shape.h"

#include <algorithm>

#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/geometry/rect_walkers.h"
#include "foundation/memory/scratch_buffer.h"
#include "foundation/progress/progress_scope.h"
#include "paths/shapes/band.h"
#include "pixels/storage/channel/tiled_channel.h"

namespace gvf {
namespace {

// In progress, a rendered pixel counts as this many filled ones.
constexpr int64_t kRenderingWeight = 3;

uint8_t OutsideValue(bool inverted) { return inverted ? 255 : 0; }

// Hands `visit` the parts into which the shape's bounds cut the area, each under its share of the
// progress, and tells it which is the one inside the bounds.
template <class Visit>
void ForEachPiece(const VRect& area, const VRect& shapeBounds, Visit visit) {
  const VRect inside = area & shapeBounds;
  // With nothing inside, the whole area is a single outside piece and gets no progress step of its
  // own.
  if (inside.IsEmpty()) return visit(area, false);

  // The product is taken in doubles and then saturated, so that a huge rectangle cannot overflow
  // the 32-bit counts.
  const auto weight = [](const VRect& rect, int64_t factor) {
    return SaturateCast<int32_t>(static_cast<double>(rect.Area()) * static_cast<double>(factor));
  };
  // The area already counts the inside once, so only the extra weight is added: 100 pixels with 20
  // of them inside give 100 + 2 * 20 = 140, the same as 80 + 3 * 20.
  const int32_t total = SaturatedSum(weight(area, 1), weight(inside, kRenderingWeight - 1));
  int32_t done = 0;
  VRect piece;
  bool isInside = false;
  for (NineRegionIterator pieces(area, inside); pieces.Next(piece, isInside);) {
    const int32_t count = weight(piece, isInside ? kRenderingWeight : 1);
    // The cap matters once weights have saturated and the pieces would add up to more than the
    // total.
    PushProgressStep(std::min(count, total - done), done, total);
    visit(piece, isInside);
    PopProgressRange();
  }
}

}  // namespace

void GVShape::GetIntegerBounds(VRect& bounds, bool& inverted) const {
  DoubleRect exact = DoubleRect::Empty();
  GetBounds(exact, inverted);
  bounds = exact.RoundOut();
}

void GVShape::GetMappedBounds(const RectMapping& mapping, VRect& bounds, bool& inverted) const {
  GetIntegerBounds(bounds, inverted);
  bounds = mapping.MapRect(bounds, CornerRounding::kOutward);
}

VRect& GVShape::GetMappedOutsetBounds(const RectMapping& mapping, VRect& bounds) const {
  bool inverted = false;
  GetMappedBounds(mapping, bounds, inverted);
  return OutsetForAntiAlias(bounds);
}

// One pixel on each side. The caller's rectangle itself is changed.
VRect& GVShape::OutsetForAntiAlias(VRect& rect) const { return rect = rect.GrownBy(1); }

void GVShape::RenderBuffer(uint8_t* base, const VRect& area, ptrdiff_t rowBytes,
                           const RectMapping& mapping, bool antiAlias) const {
  VRect bounds;
  bool inverted = false;
  GetMappedBounds(mapping, bounds, inverted);
  const Band target = {base, area, rowBytes};
  ForEachPiece(area, bounds, [&](const VRect& piece, bool isInside) {
    if (RectsOverlap(area, bounds)) TickProgress();
    const Band band = target.Part(piece);
    if (isInside) {
      // The pointer is to the piece's first pixel, but the stride stays that of the whole buffer.
      RenderBand(band.pixels, piece, rowBytes, mapping, bounds, antiAlias);
    } else {
      band.Fill(OutsideValue(inverted));
    }
  });
}

void GVShape::RenderChannel(TiledChannel& channel, bool antiAlias) const {
  VRect bounds;
  bool inverted = false;
  GetIntegerBounds(bounds, inverted);
  ForEachPiece(SwapRectAxes(channel.GetBounds()), bounds, [&](const VRect& piece, bool isInside) {
    if (isInside) {
      RenderInto(channel, piece, bounds, antiAlias);
    } else {
      channel.FillRect(SwapRectAxes(piece), OutsideValue(inverted));
    }
  });
}

void GVShape::RenderInto(TiledChannel& channel, const VRect& area, const VRect& shapeBounds,
                         bool antiAlias) const {
  // One buffer serves all cells: each is rendered packed, its width being the stride, and copied
  // out before the next overwrites it.
  const StScratchBuffer pixels;
  for (const GRect& cell : ScratchCells(area)) {
    RenderBand(pixels.Data(), SwapRectAxes(cell), cell.Width(), RectMapping(), shapeBounds,
               antiAlias);
    channel.WritePlane(cell, pixels.Data(), cell.Width());
  }
}

void GVShape::RenderBand(uint8_t* band, const VRect& bandRect, ptrdiff_t rowBytes,
                         const RectMapping& /*mapping*/, const VRect& /*shapeBounds*/,
                         bool /*antiAlias*/) const {
  Band{band, bandRect, rowBytes}.Fill(0);
}

}  // namespace gvf
