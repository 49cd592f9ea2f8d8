/*
 * Reads a layer's shape as 8-bit coverage, the product of its transparency and its masks that are
 * not global. The constructor just decides which of these count; ReadMask and GetBounds both call
 * Refresh, which fetches the transparency on first need, so they can be called in either order.
 * The fetched coverage then stays for the life of the source.
 */
#include "effects/passes/effect_source.h"

#include "document/image/image.h"
#include "document/layers/pixel_layer.h"
#include "foundation/geometry/rect_tile_iterator.h"

namespace gvf::fx {
namespace {

// At least the part within `rect`.
TiledChannel TransparencyOf(const CLayer& layer, const GRect& rect) {
  const CImage& image = *layer.GetImage();

  // Stored pixels can be shared, which saves copying a wide margin for every tile.
  if (layer.GetLayerType() == LayerType::kPixel && !image.HandlesLayer(layer)) {
    const Teluvar::ImageTileArray tiles = static_cast<const Teluvar::PixelLayer&>(layer).GetTiles();
    return tiles.HasTransparency() ? tiles.GetChannel(kTransparencyIndex)
                                   : TiledChannel(tiles.GetBounds(), kFull8);
  }

  GRect bounds = layer.GetBounds();
  image.AdjustLayerBoundsByExtensions(bounds, layer.GetID());
  return image.CopyLayerTransparency(layer, rect & bounds);
}

}  // namespace

LayerEffectSource::LayerEffectSource(const CLayer& layer, const GRect& rect)
    : layer_(layer),
      rect_(rect),
      useLayerMask_(layer.HasActiveLayerMask() && !layer.GetSettings().GetLayerMaskAsGlobalMask()),
      useVectorMask_(layer.HasActiveVectorMask() &&
                     !layer.GetSettings().GetVectorMaskAsGlobalMask()),
      useCoverage_(layer.HasPixels() && layer.GetKind() != LayerKind::kFill &&
                   layer.GetSettings().GetTransparencyShapesLayer()) {}

void LayerEffectSource::Refresh() {
  if (useCoverage_ && !coverage_) coverage_ = TransparencyOf(layer_, rect_);
}

void LayerEffectSource::ReadMask(const FXPlane& plane) {
  Refresh();
  MaskPlane mask(plane.bounds, plane.Rows<uint8_t>().first, plane.rowBytes);
  if (useLayerMask_) {
    // This call is told about the vector mask as well, so the next branch serves a vector mask
    // without a layer mask.
    layer_.GetImage()->GetLayerMaskPlane(mask, layer_, useVectorMask_);
  } else if (useVectorMask_) {
    layer_.RenderVectorMask(mask);
  } else if (coverage_) {
    return coverage_->ReadIntoMask(mask);
  } else {
    mask.SetConstant(kFull8);
  }
  // Half coverage under a half layer mask comes out as a quarter: 128 and 128 give 64. Coverage
  // without masks has already returned, read straight into the plane.
  if (coverage_) MultiplyByCoverage(mask);
}

void LayerEffectSource::MultiplyByCoverage(MaskPlane& mask) const {
  const GPoint size = ScratchPieceOfRect(mask.GetBounds()).Size();
  for (const GRect& piece : RectTileIterator(mask.GetBounds(), size.x, size.y)) {
    StScratchMaskPlane coverage(piece);
    coverage_->ReadIntoMask(coverage);
    MaskSubPlane(mask, piece).MultiplyBy(coverage);
  }
}

GRect LayerEffectSource::GetBounds(GRect rect) {
  Refresh();
  if (coverage_) rect = coverage_->GetNonZeroBoundsIn(rect & coverage_->GetBounds());

  // A layer mask with any other default colour is not clear outside its bounds, so those bounds
  // can't limit the shape.
  if (useLayerMask_ && layer_.GetLayerMaskDefaultColor() == 0) {
    GRect maskBounds = layer_.GetLayerMaskBounds();
    layer_.GetImage()->AdjustMaskBoundsByExtensions(maskBounds, layer_.GetID());
    rect = rect & maskBounds;
  }
  if (useVectorMask_) {
    // Without exact bounds the result may be a little too large, which is allowed, since it only
    // promises that the shape is clear outside.
    rect &= layer_.GetConfiningPathBounds(layer_.GetSettings(), /*exact=*/false).value_or(rect);
  }
  return rect;
}

GRect GetLayerContentBounds(const CLayer& layer) { return layer.GetContentBoundsEx(false); }

}  // namespace gvf::fx
