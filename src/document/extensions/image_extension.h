#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "document/extensions/extendable.h"
#include "document/layers/layer_types.h"
#include "foundation/geometry/rect.h"

namespace gvf {

class CImage;
class MaskPlane;
class SReadStream;
class SWriteStream;
struct AffineMatrix;
struct ImageInvalidation;

namespace Teluvar {

class ImageTile;

// State that another component keeps on a document. By default it ignores every notification.
class ImageExtension {
 public:
  // All documents have the key 0.
  using List = TExtendable<CImage, ImageExtension, int32_t>;

  explicit ImageExtension(CImage& image) : image_(image) {}
  ImageExtension(const ImageExtension&) = delete;
  ImageExtension& operator=(const ImageExtension&) = delete;
  virtual ~ImageExtension() = default;

  CImage& GetImage() const { return image_; }

  // `image` has its layers but no extensions yet. See CloneExtension and ExtensionCast.
  virtual std::unique_ptr<ImageExtension> Clone(CImage& image) const = 0;
  virtual void CopyFrom(const ImageExtension& other) = 0;

  // --- The document

  // It was assigned, and every extension has had its CopyFrom.
  virtual void DocumentReplaced() {}
  // It stops being the current image, or is about to be written.
  virtual void Deactivate() {}
  // `matrix` leads from the old coordinates to the new.
  virtual void Resized(int32_t /*columns*/, int32_t /*rows*/, const AffineMatrix& /*matrix*/) {}
  virtual void EffectsVisibilityChanged() {}
  // Every single change, at once: also within a batch, and while broadcasting is off.
  virtual void Invalidated(const ImageInvalidation& /*change*/) {}

  // --- The stack

  // With `keepVisible` the layer is to be shown in the other animation frames too.
  virtual void LayerAdded(CLayer& /*layer*/, bool /*keepVisible*/) {}
  // Before and after the layer leaves the stack.
  virtual void LayerRemoving(CLayer& /*layer*/) {}
  virtual void LayerRemoved(CLayer& /*layer*/) {}
  // The points are the new layer's offsets minus those of the old one.
  virtual void LayerReplaced(CLayer& /*layer*/, GPoint /*offsetChange*/,
                             GPoint /*layerMaskOffsetChange*/, GPoint /*vectorMaskOffsetChange*/) {}
  virtual void LayersReordered() {}
  virtual void LayerMaskAdded(CLayer& /*layer*/) {}
  virtual void LayerMaskReplaced(CLayer& /*layer*/) {}
  // A merge has replaced the layer.
  virtual void LayerMerged(LayerID /*id*/) {}
  // For each of the layers, its offsets before a transform minus those after it.
  virtual void Transformed(std::span<const GPoint> /*offsetChanges*/,
                           std::span<const GPoint> /*layerMaskOffsetChanges*/,
                           std::span<const GPoint> /*vectorMaskOffsetChanges*/,
                           const LayerList& /*layers*/) {}

  // --- Pixels that the extension lays over those of a layer

  virtual bool HandlesLayer(LayerID /*id*/) const { return false; }
  virtual void AdjustLayerTile(ImageTile& /*tile*/, LayerID /*id*/) {}
  // `channel` may be kTransparencyIndex or kLayerMaskIndex.
  virtual void AdjustLayerChannel(MaskPlane& /*plane*/, LayerID /*id*/, int /*channel*/) {}
  virtual void AdjustLayerBounds(GRect& /*bounds*/, LayerID /*id*/) {}
  virtual void AdjustMaskBounds(GRect& /*bounds*/, LayerID /*id*/) {}

  // --- Files

  virtual void PrepareForWrite() {}
  virtual void WriteGlobalBlocks(SWriteStream& /*stream*/) {}
  virtual void FinishWrite(bool /*succeeded*/) {}
  // Offers a block with a foreign signature; answers whether it was consumed.
  virtual bool ReadGlobalBlock(uint32_t /*signature*/, uint32_t /*key*/, SReadStream& /*stream*/,
                               int64_t /*length*/) {
    return false;
  }

  // --- Reserved for whoever embeds the model

  virtual void NotifyA() {}
  virtual void NotifyB() {}

 private:
  CImage& image_;
};

}  // namespace Teluvar
}  // namespace gvf
