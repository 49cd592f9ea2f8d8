// Copies of pixels out of the document, limited by the selection.

#include "document/composite/layer_compositor.h"
#include "document/layers/layer.h"
#include "editing/image_editor.h"
#include "editing/layers/layer_editor.h"
#include "editing/layers/layer_visitors.h"
#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/blend/blend_loop_table.h"
#include "pixels/storage/tile/image_tile.h"
#include "pixels/storage/tile/mask_plane.h"
#include "pixels/storage/tile/scratch_piece.h"

namespace gvf::Teluvar {
namespace {

// Walks `area` in pieces of a scratch tile for `space`, reporting pieces done / piece count.
template <class Visit>
void ForEachTilePiece(const GRect& area, const ColorSpace* space, LProgressScope& progress,
                      Visit visit) {
  // The two planes beyond the colour channels allow for the transparency and a selection mask of
  // the same piece.
  const GRect first = ScratchPieceForPlanes(area, space->GetChannelCount() + 2);
  RectTileIterator pieces(area, first.Width(), first.Height());
  const int64_t count = pieces.CountTiles();
  int64_t done = 0;
  for (const GRect& piece : pieces) {
    visit(piece);
    // The count is raised before the division, so the last piece reports 1; the cast keeps the
    // fraction, such as 0.25 after one of four.
    progress.SetProgress(static_cast<double>(++done) / count);
  }
}

}  // namespace

void ImageEditor::CopySelectedPixels(LayerID id, ImageTileArray& out, LProgressScope& progress) {
  const CImage& image = GetImage();
  GRect area = GetSelectionBounds(kCoverageLevel);
  if (area.IsEmpty()) {
    out = ImageTileArray(image.GetColorSpace());
  } else if (HasFloatingPixels() && floatingLayerID_ == id) {
    // Floating pixels are copied whole, without the selection mask being applied again.
    out = floatingPixels_;
  } else {
    const CLayer& layer = image.GetLayerByID(id);
    const GRect bounds = layer.GetBounds();
    // Without an overlap the area stays that of the selection, so the result keeps its size rather
    // than shrinking to an empty rectangle.
    if (RectsOverlap(bounds, area)) area &= bounds;
    const ColorSpace* space = layer.GetColorSpace();
    out = ImageTileArray(area, space, 255, 0, /*hasTransparency=*/true);
    ForEachTilePiece(area, space, progress, [&](const GRect& piece) {
      StScratchImageTile tile(piece, space, /*hasTransparency=*/true);
      image.GetLayerTileByID(tile, id);
      StScratchMaskPlane mask(piece);
      GetSelectionMask(mask);
      // The transparency is capped by the selection, not multiplied: 200 under a mask of 128
      // becomes 128. A mask of 255 would change nothing, so the loop is skipped.
      if (!mask.IsKnownConstant(255)) {
        kBlendLoops.minPlanes8(mask.GetBaseKeepConstant(), tile.GetTransparency(), piece.Height(),
                               piece.Width(), mask.GetRowBytes(), tile.GetRowBytes());
      }
      out.WriteTile(tile);
    });
  }
  progress.SetProgress(1.0);
}

void ImageEditor::CopyLayerMaskInSelection(LayerID id, ImageTileArray& out,
                                           LProgressScope& progress) {
  const CImage& image = GetImage();
  const CLayer* layer = image.FindLayerByID(id);
  const GRect area = GetSelectionBounds(kCoverageLevel);
  if (!layer || area.IsEmpty()) {
    out = ImageTileArray(image.GetColorSpace());
    progress.SetProgress(1.0);
    return;
  }
  const ColorSpace* space = layer->GetColorSpace();
  // The copy is moved so that its top left corner is (0, 0). Masks are read at document positions
  // and tiles written at `piece - corner`: with the corner at (10, 20), the pixel at (12, 25)
  // lands at (2, 5).
  const GPoint corner = area.TopLeft();
  out = ImageTileArray(area - corner, space, 255, 0, /*hasTransparency=*/true);
  ForEachTilePiece(area, space, progress, [&](const GRect& piece) {
    StScratchMaskPlane mask(piece);
    layer->ReadLayerMask(mask);  // the default colour where the layer has no mask
    StScratchMaskPlane selected(piece);
    GetSelectionMask(selected);
    StScratchImageTile tile(piece - corner, space, /*hasTransparency=*/true);
    // Each colour plane gets the same mask values, and the selection itself becomes the
    // transparency.
    for (int plane = 0; plane < space->GetChannelCount(); ++plane) {
      MaskPlane(tile, plane).CopyFrom(mask);
    }
    MaskPlane(tile, kTransparencyIndex).CopyFrom(selected);
    out.WriteTile(tile);
  });
  progress.SetProgress(1.0);
}

void ImageEditor::CopyMergedInSelection(uint8_t level, ImageTileArray& out,
                                        LProgressScope& progress) {
  const CImage& image = GetImage();
  if (!HasSelection()) {
    out = ImageTileArray(image.GetColorSpace());
    progress.SetProgress(1.0);
    return;
  }
  // HasSelection tests for any selected pixel, while the area follows the caller's level and may
  // still be empty. Softer pixels inside the area are copied too, weakened by the mask below.
  const GRect area = GetSelectionBounds(level);
  const ColorSpace* space = image.GetColorSpace();
  out = ImageTileArray(area, space, 255, 0, /*hasTransparency=*/true);
  ForEachTilePiece(area, space, progress, [&](const GRect& piece) {
    StScratchImageTile tile(piece, space, /*hasTransparency=*/true);
    image.GetCompositeTile(tile);
    StScratchMaskPlane mask(piece);
    GetSelectionMask(mask);
    tile.MultiplyAlphaByMask(mask);
    out.WriteTile(tile);
  });
  progress.SetProgress(1.0);
}

void ImageEditor::CopyLayersComposite(LayerID id, ImageTileArray& out, bool useSelection,
                                      bool withLinks, bool groupContents,
                                      LProgressScope& progress) {
  CImage& image = GetImage();
  const bool selected = useSelection && HasSelection();
  CLayer& layer = image.GetLayerByID(id);
  CGetLayerID collect;
  // Links take precedence over the group. With neither in play the single layer is collected.
  if (withLinks) {
    ForEachLinked(layer, collect, /*ignoreLinks=*/false);
  } else if (groupContents && layer.IsGroupLayer()) {
    ForEachInGroup(layer, collect, GroupWalk::kWholeRange);
  } else {
    collect.Visit(layer);
  }
  // The limit is the selection's bounding rectangle; its shape is applied after compositing.
  const GRect limit = selected ? GetSelectionBounds(kCoverageLevel) : GRect();
  out = ImageTileArray(GRect(), image.GetColorSpace(), 255, 0, /*hasTransparency=*/true);
  const CLayerIDInSet members(collect.GetIDs());
  LayerCompositor(image.GetLayers())
      .CompositeWithVisibility(members, out, limit, /*useFilter=*/true, progress);
  if (selected && out.HasTransparency()) {
    // The transparency alone is multiplied by the selection, so the colour values stay as
    // composited.
    CApplySelection apply(*this);
    LProgressScope applying;
    out.ChannelAt(kTransparencyIndex).ProcessTiles(out.GetBounds(), apply, applying);
  }
  progress.SetProgress(1.0);
}

bool ImageEditor::CanCopySelectedPixels() {
  if (!HasSelection()) return false;
  const CLayer* layer = FindSingleSelectedLayer();
  if (!layer || !layer->HasPixels() || layer->IsGroupLayer() ||
      layer->GetKind() == LayerKind::kAdjustment) {
    return false;
  }
  ImageTileArray copy(layer->GetColorSpace());
  LProgressScope progress;
  // The answer comes from making the real copy, so it costs as much as the copy. A layer that is
  // fully transparent under the selection gives false, although both exist.
  CopySelectedPixels(layer->GetID(), copy, progress);
  return !copy.IsTransparentIn(copy.GetBounds());
}

bool ImageEditor::CanFillSelection(bool refuseWhileFloating) {
  if (refuseWhileFloating && HasFloatingContent()) return false;
  if (!HasSelection() || GetSelectedLayerCount() != 1) return false;
  const CLayer* layer = FindSingleSelectedLayer();
  // The layer's own editor has the last word, after exactly one layer is known to be selected.
  return layer && GetLayerEditor(*layer).CanFill();
}

void CopyDocumentComposite(const CImage& image, ImageTile& tile) { image.GetCompositeTile(tile); }

}  // namespace gvf::Teluvar
