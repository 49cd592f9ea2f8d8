/*
 * Builds the coverage channel of a layer in a fixed order: transparency first, then the masks,
 * then the effects, and last the bounds of what is left. Masks are multiplied in cell by cell,
 * which limits the size of the working buffers.
 */
#include "web/imagemaps/layer_shape_mask.h"

#include <algorithm>
#include <vector>

#include "document/image/image.h"
#include "document/layers/layer.h"
#include "effects/effect_coverage.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/storage/channel/channel_scanners.h"
#include "pixels/storage/tile/mask_plane.h"

namespace gvf {
namespace {

// The masks are applied in cells of at most this many pixels.
constexpr int32_t kMaskCellPixels = 0x24000;

void MultiplyByLayerMasks(const CImage& image, const CLayer& layer, const GRect& rect,
                          TiledChannel& mask) {
  const int32_t cellWidth = std::min(rect.Width(), kMaskCellPixels);
  // For a rectangle of 1000 by 1000, 147456 / 1000 gives cells 147 rows high, so seven bands. The
  // division needs a width above zero, which the caller's check for an empty rectangle ensures.
  const int32_t cellHeight = std::max(1, std::min(rect.Height(), kMaskCellPixels / cellWidth));
  std::vector<uint8_t> pixels(static_cast<size_t>(cellWidth) * cellHeight);
  std::vector<uint8_t> masks(pixels.size());
  for (int32_t top = rect.top; top < rect.bottom; top += cellHeight) {
    for (int32_t left = rect.left; left < rect.right; left += cellWidth) {
      const GRect cell(left, top, std::min(left + cellWidth, rect.right),
                       std::min(top + cellHeight, rect.bottom));
      mask.ReadPlane(cell, pixels.data(), cell.Width());
      {
        MaskPlane cellPlane(cell, pixels.data(), cell.Width());
        MaskPlane layerMasks(cell, masks.data(), cell.Width());
        // Starts from full coverage, so that multiplying changes nothing where no mask applies.
        layerMasks.SetConstant(255);
        image.GetLayerMaskPlane(layerMasks, layer, /*withVectorMask=*/true);
        cellPlane.MultiplyBy(layerMasks);
        // The write below reads the raw buffer, so the product must be in it by then.
        cellPlane.Materialize();
      }
      mask.WritePlane(cell, pixels.data(), cell.Width());
    }
  }
}

}  // namespace

TiledChannel BuildLayerShapeMask(const CLayer& layer, const GRect& rect, GRect* nonZeroBounds,
                                 uint8_t effectsThreshold) {
  const CImage* image = layer.GetImage();
  if (!image || rect.IsEmpty()) return TiledChannel();
  TiledChannel mask =
      layer.HasPixels() ? image->CopyLayerTransparency(layer, rect) : TiledChannel(rect, 255);
  if (layer.HasActiveMask()) MultiplyByLayerMasks(*image, layer, rect, mask);
  LProgressScope progress;
  // Runs after the masks, so the multiplication above does not cut the effects' coverage.
  AddEffectsCoverage(layer, mask, effectsThreshold, progress);
  if (nonZeroBounds) *nonZeroBounds = FindNonZeroBounds(mask);
  return mask;
}

}  // namespace gvf
