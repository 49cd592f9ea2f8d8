/*
 * Walks the layers by position, rasterizes each indexed one in the image's color space and puts a
 * pixel layer made of those tiles in its place.
 */
#include "editing/indexed_conversion.h"

#include "document/image/image.h"
#include "document/layers/pixel_layer.h"
#include "foundation/progress/progress_scope.h"

namespace gvf {

void ConvertIndexedLayers(CImage& image, LProgressScope& progress) {
  // The count is taken once, which holds because each replacement swaps one layer for one and
  // shifts no position.
  ForEachInSubScope(progress, image.GetLayerCount(), [&](size_t position, LProgressScope& scope) {
    const CLayer& layer = image.GetLayer(static_cast<int32_t>(position));
    if (layer.GetLayerType() != LayerType::kIndexed) return;

    Teluvar::ImageTileArray tiles(image.GetColorSpace());
    layer.Rasterize(tiles, scope);
    auto pixels = std::make_unique<Teluvar::PixelLayer>(&image, tiles, layer.GetName(),
                                                        layer.IsVisible(), layer.GetBlendMode(),
                                                        layer.GetOpacity(), layer.GetID());
    image.ReplaceLayerByID(layer.GetID(), std::move(pixels), /*carryOver=*/true);
  });
}

}  // namespace gvf
