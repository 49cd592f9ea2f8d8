#include "document/composite/layer_compositor.h"

#include <algorithm>

#include "document/composite/group_passes.h"
#include "document/composite/layer_reach.h"
#include "document/image/image.h"
#include "foundation/geometry/rect_tile_iterator.h"
#include "pixels/blend/composite_options.h"
#include "pixels/routines/sample_math.h"
#include "pixels/storage/grid/tile_grid.h"

namespace gvf::Teluvar {
namespace {

uint8_t OpacityOfSingleLayer(const CLayer& layer) {
  const uint8_t fillOpacity = layer.GetSettings().GetFillOpacity();
  return GetCompositeOpacityWithFill() ? Mul255(fillOpacity, layer.GetOpacity()) : fillOpacity;
}

// The whole stack is drawn cell by cell, so that the buffers stay in the processor's cache however
// large the request is. The cells may reach beyond `rect`.
RectTileIterator CellsOf(const GRect& rect, bool hasEffects) {
  // Effects work on a margin around each cell, which large cells make up for.
  if (hasEffects) {
    const GRect piece = ScratchPieceForPlanes(rect, 1);
    return {rect, piece.Width(), piece.Height()};
  }
  // Otherwise they follow the grid of the stored tiles, several at once in a low band.
  const int32_t tilesAcross = std::max(kTileSize / rect.Height(), 1);
  return {AlignRectToTileGrid(rect), tilesAcross * kTileSize, kTileSize};
}

}  // namespace

LayerCompositor::LayerCompositor(const LayerList& layers)
    : layers_(layers), pathBands_(layers.empty() ? GRect() : layers.front()->GetDocumentBounds()) {}

bool LayerCompositor::IsSingleSimpleLayer() const { return gvf::IsSingleSimpleLayer(layers_); }

void LayerCompositor::CompositeTile(ImageTile& tile) {
  if (tile.GetBounds().IsEmpty()) return;
  if (layers_.empty()) return tile.FillTransparent();
  if (!IsSingleSimpleLayer()) return CompositeStack(tile);

  const CLayer& layer = *layers_.front();
  if (!layer.IsVisible()) return tile.FillTransparent();
  layer.RequireImage().GetLayerTile(tile, layer);
  tile.ScaleAlpha(OpacityOfSingleLayer(layer));
}

void LayerCompositor::CompositeChannel(MaskPlane& plane, int channel) {
  const bool isTransparency = channel == kTransparencyIndex;
  const bool isSingle = IsSingleSimpleLayer();

  if (layers_.empty() || (isSingle && !layers_.front()->IsVisible())) {
    plane.SetConstant(isTransparency ? 0 : 255);
  } else if (isSingle) {
    const CLayer& layer = *layers_.front();
    layer.RequireImage().GetLayerChannel(plane, layer, channel);
    if (isTransparency) plane.ScaleBy(OpacityOfSingleLayer(layer));
  } else if (isTransparency && FindVisibleBackground()) {
    plane.SetConstant(255);
  } else if (!plane.GetBounds().IsEmpty()) {
    StScratchImageTile tile(plane.GetBounds(), layers_.front()->GetColorSpace(),
                            /*hasTransparency=*/true);
    CompositeStack(tile);
    tile.GetPlaneAsMask(plane, channel);
  }
}

const CLayer* LayerCompositor::FindVisibleBackground() const {
  const CLayer* bottom = layers_.front();
  return bottom->IsBackground() && bottom->IsVisible() ? bottom : nullptr;
}

void LayerCompositor::RequireNestingWithinLimit(const LayerList& layers) {
  if (LayerSurvey::DeepestNesting(layers) > kMaxNesting) RefuseDeeperNesting();
}

void LayerCompositor::CompositeStack(ImageTile& tile) {
  if (!survey_) {
    RequireNestingWithinLimit(layers_);
    survey_.emplace(layers_);
  }

  for (const GRect& cell : CellsOf(tile.GetBounds(), survey_->HasActiveEffects())) {
    ImageTile view(tile, cell.Intersect(tile.GetBounds()));
    if (view.HasTransparency() && view.GetRowBytes() == view.GetBounds().Width()) {
      CompositeCell(view);
    } else {
      // Blending needs the transparency, and its loops are fastest on rows without gaps.
      StScratchImageTile packed(view.GetBounds(), view.GetColorSpace(), /*hasTransparency=*/true);
      CompositeCell(packed);
      view.CopyPixelsFrom(packed);
    }
  }
}

void LayerCompositor::CompositeCell(ImageTile& cell) const {
  const LayerSurvey& survey = *survey_;
  const CLayer* background = FindVisibleBackground();
  if (background) {
    background->RequireImage().GetLayerTile(cell, *background);
  } else {
    cell.FillTransparent();
  }

  // A background with layers clipped to it is drawn again, as their base.
  const bool isBackgroundDone = background && !(survey.Count() > 1 && survey.IsClipped(1));
  const LayerRange range =
      survey.TrimLayerRange({isBackgroundDone ? 1 : 0, survey.Count()}, cell.GetBounds());
  if (range.IsEmpty()) return;
  if (!survey.NeedsKnockoutBackdrop(range)) {
    return CompositeLayerRange(survey, range, {cell, cell, cell});
  }

  StScratchImageSubTile base(cell.GetBounds(), cell.GetColorSpace(), /*hasTransparency=*/true);
  const GPoint size = base.GetBounds().Size();
  for (const GRect& piece : RectTileIterator(cell.GetBounds(), size.x, size.y)) {
    const ImageTile view(cell, piece);
    base.SetBounds(piece);
    base.CopyPixelsFrom(view);
    CompositeLayerRange(survey, range, {view, base, base});
  }
}

}  // namespace gvf::Teluvar
