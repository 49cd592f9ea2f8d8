/*
 * Composites a document during a layer drag by keeping the still layers in one cache and the
 * moving ones in another, and laying the second over the first. SetTrackedLayers sorts the layers
 * and primes the caches, OffsetTracked shifts the moving cache at each step, and EndTracking
 * flushes both and invalidates the touched area. In between, the Composite methods fill whatever
 * tile or plane is asked for. They all rely on movingRect_, which must keep up with the moving
 * layers: where it does not reach, the moving part is skipped.
 */
#include "editing/layers/tracker_compositor.h"

#include <algorithm>

#include "document/composite/cache_sources.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/blend/blend_loop_table.h"
#include "pixels/storage/tile/image_tile.h"
#include "pixels/storage/tile/mask_plane.h"

namespace gvf::Teluvar {
namespace {

GRect BoundsWithEffects(const LayerList& layers) {
  GRect bounds;
  for (const CLayer* layer : layers) bounds.UnionWith(layer->GetBoundsWithEffects());
  return bounds;
}

}  // namespace

// others_ can point into snapshot_, so the list and the copy are dropped together.
void TrackerCompositor::Reset() {
  othersCache_.Flush();
  movingCache_.Flush();
  movingRect_ = startRect_ = GRect();
  snapshot_.reset();
  moving_.clear();
  others_.clear();
}

void TrackerCompositor::SetTrackedLayers(const LayerList& layers) {
  Reset();
  if (layers.empty()) return;
  CImage& image = layers.front()->RequireImage();
  if (mode_ == TrackingMode::kSnapshot) snapshot_ = std::make_unique<CImage>(image);
  // Walking by position keeps both lists in document order, whatever the order of `layers`. With
  // three layers and the middle one tracked, others_ gets 0 and 2, but in snapshot mode the copies
  // of 0, 1 and 2.
  for (int32_t position = 0; position < image.GetLayerCount(); ++position) {
    CLayer& layer = image.GetLayer(position);
    if (std::find(layers.begin(), layers.end(), &layer) != layers.end()) {
      moving_.push_back(&layer);
      movingRect_.UnionWith(layer.GetBoundsWithEffects());
    } else if (mode_ != TrackingMode::kSnapshot) {
      others_.push_back(&layer);
    }
    if (snapshot_) others_.push_back(&snapshot_->GetLayer(position));
  }
  movingRect_ &= image.GetBounds();
  if (snapshot_) {
    othersCache_ = snapshot_->GetCompositeCache();
  } else {
    othersCache_ = image.GetCompositeCache();
    // The document's composite still has the moving layers in it, so the area they cover must be
    // built again without them.
    othersCache_.InvalidateRect(movingRect_);
  }
  movingCache_.Flush();
  startRect_ = movingRect_;
}

void TrackerCompositor::OffsetTracked(const LayerList& layers, GPoint offset) {
  if (offset == GPoint() || layers.empty()) return;
  const CImage& image = layers.front()->RequireImage();
  movingCache_.Offset(offset);
  movingRect_ += offset;
  // The shifted rectangle was clipped to the document, so a layer dragged in from outside uncovers
  // pixels that were never composited. In a document 100 wide, a layer from -20 to 30 gives 0 to
  // 30; moved by 10 the rectangle is 10 to 40 but the layer now shows from 0, so only the strip 0
  // to 10 is invalidated.
  const GRect now = BoundsWithEffects(moving_) & image.GetBounds();
  if (!now.IsEmpty() && !movingRect_.Contains(now)) {
    const GRect grown = now | movingRect_;
    movingCache_.SetBounds(grown);
    movingCache_.InvalidateRegion(VRegion(now) - VRegion(movingRect_));
    movingRect_ = grown;
  }
}

void TrackerCompositor::EndTracking(const LayerList& layers) {
  snapshot_.reset();
  if (layers.empty()) return;
  // Taken before the rectangles are cleared, to cover both the starting and the final place.
  const GRect touched = startRect_ | movingRect_;
  othersCache_.Flush();
  movingCache_.Flush();
  movingRect_ = startRect_ = GRect();
  layers.front()->RequireImage().InvalidateRect(touched, true, true, ChangeKind::kAll);
}

void TrackerCompositor::ScaleByOpacity(MaskPlane& mask) const {
  if (mode_ == TrackingMode::kSnapshot) mask.ScaleBy(opacity_);
}

// A null `scale` means full size; otherwise `progress` must not be null either. The moving layers
// end up above all the others, even those that stand higher in the document.
void TrackerCompositor::BlendMoving(const CImage& image, ImageTile& tile, const double* scale,
                                    LProgressScope* progress) {
  StScratchImageTile movingTile(tile.GetBounds(), image.GetColorSpace(), /*hasTransparency=*/true);
  LayerSelectionSource source(moving_, movingRect_);
  if (scale) {
    movingCache_.GetScaledCompositeTile(source, movingTile, *scale, *progress);
  } else {
    movingCache_.GetCompositeTile(source, movingTile);
  }
  MaskPlane mask(movingTile, kTransparencyIndex);
  ScaleByOpacity(mask);
  tile.BlendTile(movingTile, mask, BlendMode::kNormal);
}

void TrackerCompositor::CompositeTile(const CImage& image, ImageTile& tile) {
  if (others_.empty()) {
    tile.FillTransparent();
  } else {
    LayerCompositeSource source(others_);
    othersCache_.GetCompositeTile(source, tile);
  }
  if (!moving_.empty() && RectsOverlap(movingRect_, tile.GetBounds())) {
    BlendMoving(image, tile, nullptr, nullptr);
  }
}

void TrackerCompositor::CompositeScaledTile(const CImage& image, ImageTile& tile, double scale,
                                            LProgressScope& progress) {
  if (others_.empty()) {
    tile.FillTransparent();
  } else {
    LayerCompositeSource source(others_);
    othersCache_.GetScaledCompositeTile(source, tile, scale, progress);
  }
  // The part of the document that the tile shows, truncated and widened by a pixel.
  const GRect& bounds = tile.GetBounds();
  // The extra pixel makes up for the truncation. At scale 0.3 a tile from 0 to 10 ends at 33.3 in
  // the document; cut to 33 it would miss column 33, which partly shows.
  const double inverse = 1 / scale;
  const GRect shown(static_cast<int32_t>(bounds.left * inverse) - 1,
                    static_cast<int32_t>(bounds.top * inverse) - 1,
                    static_cast<int32_t>(bounds.right * inverse) + 1,
                    static_cast<int32_t>(bounds.bottom * inverse) + 1);
  if (!moving_.empty() && RectsOverlap(movingRect_, shown)) {
    BlendMoving(image, tile, &scale, &progress);
  }
}

void TrackerCompositor::CompositeChannel(const CImage& image, MaskPlane& plane, int channel) {
  const bool isTransparency = channel == kTransparencyIndex;
  const ColorSpace* space = image.GetColorSpace();
  if (others_.empty()) {
    plane.SetConstant(isTransparency ? 0 : 255);
  } else {
    LayerCompositeSource source(others_);
    othersCache_.GetCompositeChannel(source, plane, channel, space);
  }
  const GRect& rect = plane.GetBounds();
  if (moving_.empty() || !RectsOverlap(movingRect_, rect)) return;

  LayerSelectionSource moving(moving_, movingRect_);
  StScratchMaskPlane movingPlane(rect);
  movingCache_.GetCompositeChannel(moving, movingPlane, channel, space);
  if (isTransparency) {
    ScaleByOpacity(movingPlane);
    if (movingPlane.IsKnownConstant(0)) return;
    if (movingPlane.IsKnownConstant(255)) return plane.SetConstant(255);
    kBlendLoops.screenPlanes8(movingPlane.GetBaseKeepConstant(), plane.GetBase(), rect.Height(),
                              rect.Width(), movingPlane.GetRowBytes(), plane.GetRowBytes());
    return;
  }
  // The moving colour's share of the united coverage.
  StScratchMaskPlane share(rect);
  movingCache_.GetCompositeChannel(moving, share, kTransparencyIndex, space);
  ScaleByOpacity(share);
  // Where the others cover nothing the share is full, so their colour there does not count.
  // Without any others the plane holds 255 and the plain coverage serves: a moving 0 at coverage
  // 128 gives about 127.
  if (!others_.empty()) {
    StScratchMaskPlane union_(rect);
    LayerCompositeSource source(others_);
    othersCache_.GetCompositeChannel(source, union_, kTransparencyIndex, space);
    share.Materialize();
    union_.Materialize();
    kBlendLoops.uniteCoverage8(share.GetBase(), union_.GetBase(), rect.Height(), rect.Width(),
                               share.GetRowBytes(), union_.GetRowBytes());
  }
  share.Materialize();
  movingPlane.Materialize();
  kBlendLoops.blendNormalMasked8(movingPlane.GetBaseKeepConstant(), plane.GetBase(),
                                 share.GetBaseKeepConstant(), rect.Height(), rect.Width(),
                                 movingPlane.GetRowBytes(), plane.GetRowBytes(),
                                 share.GetRowBytes());
}

}  // namespace gvf::Teluvar
