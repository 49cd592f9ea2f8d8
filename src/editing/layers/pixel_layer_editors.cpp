/*
 * Applies scaling, rotation, transforms, new bounds and colour fills to the pixels of pixel layers
 * and indexed layers. The geometric edits take the layer's tiles, change or resample them and hand
 * the result back with SetTiles as the last step. Fills go piece by piece through scratch memory,
 * weighted by the selection. Pixel layers blend colours, whereas indexed layers hold table indexes
 * that cannot be mixed, so their editor ignores interpolation and blend modes and writes whole
 * indexes.
 */
#include "editing/layers/pixel_layer_editors.h"

#include <algorithm>
#include <cmath>

#include "color/tables/table_operations.h"
#include "color/values/shared_color.h"
#include "document/layers/indexed_layer.h"
#include "document/layers/pixel_layer.h"
#include "foundation/errors/exceptions.h"
#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/storage/tile/image_tile.h"
#include "pixels/storage/tile/mask_plane.h"
#include "pixels/storage/tile/scratch_piece.h"
#include "pixels/transform/channel/channel_resampling.h"
#include "pixels/transform/channel/channel_rotation.h"
#include "pixels/transform/pixel_transform.h"

namespace gvf::Teluvar {
namespace {

template <class Layer>
Layer& LayerAs(CLayer* layer) {
  // The cast gives null for a layer of another type as well as for a null pointer, so one check
  // covers both.
  auto* typed = dynamic_cast<Layer*>(layer);
  Require(typed != nullptr);
  return *typed;
}

// Halves go outward on both sides of zero: 2.5 gives 3 and -2.5 gives -3, where floor(value + 0.5)
// alone would give -2. The result must fit in 32 bits.
int32_t RoundAwayFromZero(double value) {
  return static_cast<int32_t>(value < 0 ? -std::floor(0.5 - value) : std::floor(value + 0.5));
}

GRect ScaledRect(const GRect& rect, double xFactor, double yFactor) {
  return GRect(RoundAwayFromZero(rect.left * xFactor), RoundAwayFromZero(rect.top * yFactor),
               RoundAwayFromZero(rect.right * xFactor), RoundAwayFromZero(rect.bottom * yFactor));
}

}  // namespace

// --- Pixel layers

PixelLayerEditor::PixelLayerEditor(CLayer& layer) : LayerEditor(layer) {}

std::unique_ptr<LayerExtension> PixelLayerEditor::Clone(CLayer& layer) const {
  return CloneExtension(*this, layer);
}

PixelLayer& PixelLayerEditor::GetPixelLayer() const { return LayerAs<PixelLayer>(GetLayer()); }

void PixelLayerEditor::Scale(double xFactor, double yFactor, int32_t interpolation,
                             LProgressScope& progress) {
  PixelLayer& layer = GetPixelLayer();
  ImageTileArray tiles = layer.GetTiles();
  const GRect bounds = tiles.GetBounds();
  // The target rectangle is derived from the tiles' own bounds, so a layer away from the origin
  // moves as well as changing size.
  ResampleChannelProc resample(bounds, ScaledRect(bounds, xFactor, yFactor), interpolation);
  tiles.ApplyChannelProc(progress, resample);
  layer.SetTiles(tiles);
}

void PixelLayerEditor::Rotate(GPoint center, double angle, bool smooth, LProgressScope& progress) {
  PixelLayer& layer = GetPixelLayer();
  ImageTileArray tiles = layer.GetTiles();
  RotateChannelProc rotate(center, angle, smooth);
  tiles.ApplyChannelProc(progress, rotate);
  layer.SetTiles(tiles);
}

void PixelLayerEditor::TransformPixels(const PixelTransform& transform, int32_t interpolation,
                                       LProgressScope& progress) {
  PixelLayer& layer = GetPixelLayer();
  ImageTileArray tiles = layer.GetTiles();
  transform.TransformTileArray(tiles, interpolation, 255, progress);
  layer.SetTiles(tiles);
}

void PixelLayerEditor::SetPixelBounds(const GRect& bounds, LProgressScope& progress) {
  GetPixelLayer().SetBounds(bounds, progress);
  // Brings the progress to its end whatever the call above reported.
  progress.SetProgress(1.0);
}

// Shared by both fills of pixel layers. Returns the part of the rectangle that lies in the layer's
// content, empty if there is none, so that the caller knows what to redraw. Invalidation is left
// to the caller.
GRect PixelLayerEditor::FillPieces(const GRect& rect, const TiledChannel& selection,
                                   const SharedColor& color, BlendMode mode, uint8_t opacity,
                                   bool keepCoverage, LProgressScope* progress) {
  PixelLayer& layer = GetPixelLayer();
  const GRect area = rect & layer.GetContentBounds();
  if (area.IsEmpty()) return area;
  // This argument is the one place where keepCoverage takes effect; the loop below does not look
  // at it.
  StScratchImageSubTile tile(area, layer.GetColorSpace(), !keepCoverage);
  // The scratch tile may cover less than the area, so its first bounds set the size of the pieces.
  const GRect first = tile.GetBounds();
  RectTileIterator pieces(area, first.Width(), first.Height());
  const int64_t count = pieces.CountTiles();
  int64_t done = 0;
  for (const GRect& piece : pieces) {
    StScratchMaskPlane mask(piece);
    selection.ReadIntoMask(mask);  // 0 outside the selection
    // Tested before the opacity is applied, so that it speaks of the selection alone. Pieces
    // wholly outside it skip reading, blending and writing.
    if (!mask.IsKnownConstant(0)) {
      // The tile must be moved to the piece before GetTile reads into it, and PutTile then writes
      // to the same place.
      tile.SetBounds(piece);
      layer.GetTile(tile);
      mask.ScaleBy(opacity);
      tile.BlendColor(color, mask, mode);
      layer.PutTile(tile);
    }
    // Skipped pieces count too, so the last one reports exactly 1.0. The cast prevents integer
    // division: the first of 4 pieces gives 0.25, not 0.
    if (progress) progress->SetProgress(static_cast<double>(++done) / count);
  }
  return area;
}

void PixelLayerEditor::FillSelectionPixels(const GRect& rect, const TiledChannel& selection,
                                           const SharedColor& color, uint8_t opacity) {
  // The lock may also come from an enclosing group. It both switches the mode from clearing to
  // normal painting and keeps the coverage. Unlike the variant with progress, this one invalidates
  // nothing itself.
  const bool locked = GetLayer()->IsProtected(LockKind::kTransparency, /*inherit=*/true);
  FillPieces(rect, selection, color, locked ? BlendMode::kNormal : BlendMode::kClear, opacity,
             locked, nullptr);
}

void PixelLayerEditor::FillSelectionPixelsWithProgress(const GRect& rect,
                                                       const TiledChannel& selection,
                                                       const SharedColor& color, BlendMode& mode,
                                                       uint8_t opacity, bool preserveTransparency,
                                                       LProgressScope& progress) {
  CLayer& layer = *GetLayer();
  // Either the caller's wish or a lock is enough to keep the coverage.
  const bool keepCoverage =
      preserveTransparency || layer.IsProtected(LockKind::kTransparency, /*inherit=*/true);
  GRect area = FillPieces(rect, selection, color, mode, opacity, keepCoverage, &progress);
  if (area.IsEmpty()) return;
  // Widens the area in place, so it has to come before Invalidate for the effects around the
  // filled pixels to be included.
  layer.ExpandRectForEffects(area);
  layer.Invalidate(area, /*pixelsChanged=*/true, /*unified=*/true, ChangeKind::kWholeLayer);
}

// --- Indexed layers

IndexedLayerEditor::IndexedLayerEditor(CLayer& layer) : LayerEditor(layer) {}

std::unique_ptr<LayerExtension> IndexedLayerEditor::Clone(CLayer& layer) const {
  return CloneExtension(*this, layer);
}

IndexedLayer& IndexedLayerEditor::GetIndexedLayer() const {
  return LayerAs<IndexedLayer>(GetLayer());
}

void IndexedLayerEditor::Scale(double xFactor, double yFactor, int32_t /*interpolation*/,
                               LProgressScope& progress) {
  IndexedLayer& layer = GetIndexedLayer();
  const TiledChannel indexes = layer.GetTiles();
  const GRect scaled = ScaledRect(indexes.GetBounds(), xFactor, yFactor);
  // A separate channel receives the result, because the source is still being read and has other
  // bounds.
  TiledChannel resampled(scaled, 0);
  ResampleChannel(indexes, indexes.GetBounds(), resampled, scaled, 0, progress);
  layer.SetTiles(resampled);
}

void IndexedLayerEditor::Rotate(GPoint center, double angle, bool /*smooth*/,
                                LProgressScope& progress) {
  IndexedLayer& layer = GetIndexedLayer();
  TiledChannel indexes = layer.GetTiles();
  // Interpolation is off because a mean of indexes names an unrelated colour: halfway between
  // entries 2 and 8 lies entry 5, which may look like neither.
  RotateChannel(indexes, center, angle, /*interpolate=*/false, 0, progress);
  layer.SetTiles(indexes);
}

void IndexedLayerEditor::TransformPixels(const PixelTransform& transform, int32_t /*interpolation*/,
                                         LProgressScope& progress) {
  IndexedLayer& layer = GetIndexedLayer();
  TiledChannel indexes = layer.GetTiles();
  transform.TransformChannel(indexes, 0, /*replicateEdges=*/false, 0, progress);
  layer.SetTiles(indexes);
}

void IndexedLayerEditor::SetPixelBounds(const GRect& bounds, LProgressScope& progress) {
  GetIndexedLayer().SetBounds(bounds, progress);
  progress.SetProgress(1.0);
}

void IndexedLayerEditor::FillSelectionPixels(const GRect& rect, const TiledChannel& selection,
                                             const SharedColor& color, uint8_t opacity) {
  IndexedLayer& layer = GetIndexedLayer();
  NativeQuad quad = color.GetNativeQuad();
  // Opacity only takes part in the search for the nearest table colour. It does not weaken the
  // fill, since a pixel holds one index.
  quad.alpha = opacity;
  const auto index =
      static_cast<uint8_t>(std::clamp(FindNearestColor(layer.GetColorTable(), quad), 0, 255));
  const GRect area = rect & layer.GetBounds();
  if (area.IsEmpty()) return;
  const GRect first = ScratchPieceOfRect(area);
  for (const GRect& piece : RectTileIterator(area, first.Width(), first.Height())) {
    StScratchMaskPlane mask(piece);
    selection.ReadIntoMask(mask);  // 0 outside the selection
    if (mask.IsKnownConstant(0)) continue;
    // Must follow the test for 0. A constant mask is now wholly selected to some degree, so the
    // piece can be filled without reading its indexes.
    if (mask.IsConstant()) {
      layer.FillRect(piece, index);
      continue;
    }
    StScratchMaskPlane indexes(piece);
    // The present indexes are read first because the whole piece is written back, and pixels
    // outside the selection must keep theirs.
    layer.GetTiles().ReadIntoMask(indexes);
    const uint8_t* weights = mask.GetBaseKeepConstant();
    uint8_t* row = indexes.GetBase();
    for (int32_t y = 0; y < piece.Height(); ++y) {
      for (int32_t x = 0; x < piece.Width(); ++x) {
        // Any weight above 0 selects the pixel fully, so 1 and 255 have the same effect.
        if (weights[x] > 0) row[x] = index;
      }
      // Each plane advances by its own row length, which need not equal the piece's width.
      weights += mask.GetRowBytes();
      row += indexes.GetRowBytes();
    }
    layer.PutTile(indexes);
  }
}

void IndexedLayerEditor::FillSelectionPixelsWithProgress(
    const GRect& rect, const TiledChannel& selection, const SharedColor& color, BlendMode& /*mode*/,
    uint8_t opacity, bool /*preserveTransparency*/, LProgressScope& progress) {
  // The mode and the wish to preserve transparency have no effect here. Progress goes to its end
  // in one step after the fill.
  FillSelectionPixels(rect, selection, color, opacity);
  progress.SetProgress(1.0);
}

}  // namespace gvf::Teluvar
