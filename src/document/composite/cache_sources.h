// Where a composite cache gets the pixels that it lacks.

#pragma once

#include "document/composite/layer_compositor.h"
#include "pixels/storage/tile/image_tile.h"

namespace gvf::Teluvar {

class ImageCacheSource : public ImageTileSource {
 public:
  // Whether keeping the pixels is worth its memory.
  virtual bool ShouldCache() const = 0;
  // `channel` may be kTransparencyIndex.
  virtual void GetChannel(MaskPlane& plane, int channel) = 0;

 protected:
  ~ImageCacheSource() = default;
};

// The composite of a list of layers over their document. Like the compositor it serves one request.
class LayerCompositeSource : public ImageCacheSource {
 public:
  explicit LayerCompositeSource(const LayerList& layers) : layers_(layers), compositor_(layers) {}
  virtual ~LayerCompositeSource() = default;

  // Not for a single simple layer, which is copied anyway, nor for a huge document.
  bool ShouldCache() const override;
  void GetTile(ImageTile& tile) override { compositor_.CompositeTile(tile); }
  void GetChannel(MaskPlane& plane, int channel) override {
    compositor_.CompositeChannel(plane, channel);
  }
  GRect GetBounds() const override;

 private:
  const LayerList& layers_;
  LayerCompositor compositor_;
};

// The same over bounds of its own.
class LayerSelectionSource final : public LayerCompositeSource {
 public:
  LayerSelectionSource(const LayerList& layers, const GRect& bounds)
      : LayerCompositeSource(layers), bounds_(bounds) {}

  GRect GetBounds() const override { return bounds_; }

 private:
  GRect bounds_;
};

}  // namespace gvf::Teluvar
