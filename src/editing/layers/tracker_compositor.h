// The composite of a document while some of its layers are dragged: the layers that stay put and
// those that move are kept in two caches, so that a step of the drag only shifts the moving
// composite and lays it over the other one.

#pragma once

#include <cstdint>
#include <memory>

#include "document/composite/composite_cache.h"
#include "document/image/change_hook.h"
#include "document/image/image.h"

namespace gvf::Teluvar {

enum class TrackingMode : int32_t {
  kNone = 0,
  // The others are the document's own layers, sharing its cache.
  kLive = 1,
  // The others are a copy of the document from the start of the drag, moving layers included;
  // the moving layers show with the opacity.
  kSnapshot = 2,
};

class TrackerCompositor final : public Compositor {
 public:
  TrackerCompositor(TrackingMode mode, uint8_t opacity) : mode_(mode), opacity_(opacity) {}

  // All layers belong to one document.
  void SetTrackedLayers(const LayerList& layers);
  void OffsetTracked(const LayerList& layers, GPoint offset);
  // Invalidates all that the drag has touched.
  void EndTracking(const LayerList& layers);

  void SizeChanged(const CImage& /*image*/, int32_t /*columns*/, int32_t /*rows*/) override {}
  void Invalidated(const CImage& /*image*/, const ImageInvalidation& /*change*/) override {}
  void CompositeTile(const CImage& image, ImageTile& tile) override;
  void CompositeChannel(const CImage& image, MaskPlane& plane, int channel) override;
  void CompositeScaledTile(const CImage& image, ImageTile& tile, double scale,
                           LProgressScope& progress) override;

 private:
  void Reset();
  // Lays the moving composite over `tile`, whose pixels already hold the others.
  void BlendMoving(const CImage& image, ImageTile& tile, const double* scale,
                   LProgressScope* progress);
  void ScaleByOpacity(MaskPlane& mask) const;

  ImageCompositeCache othersCache_;
  ImageCompositeCache movingCache_;
  GRect movingRect_;
  GRect startRect_;
  LayerList moving_;
  LayerList others_;
  std::unique_ptr<CImage> snapshot_;
  TrackingMode mode_;
  uint8_t opacity_;
};

}  // namespace gvf::Teluvar
