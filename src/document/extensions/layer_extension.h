#pragma once

#include <memory>

#include "document/extensions/extendable.h"
#include "document/layers/layer_types.h"
#include "foundation/geometry/rect.h"

namespace gvf {

class LayerSettings;

namespace Teluvar {

// State that another component keeps on a layer. By default it ignores every notification.
class LayerExtension {
 public:
  using List = TExtendable<CLayer, LayerExtension, LayerType>;

  explicit LayerExtension(CLayer& layer) : layer_(&layer) {}
  LayerExtension(const LayerExtension&) = delete;
  LayerExtension& operator=(const LayerExtension&) = delete;
  virtual ~LayerExtension() = default;

  // Null only for an extension that was made to stand alone.
  CLayer* GetLayer() const { return layer_; }

  // `layer` is still under construction. See CloneExtension and ExtensionCast.
  virtual std::unique_ptr<LayerExtension> Clone(CLayer& layer) const = 0;
  virtual void CopyFrom(const LayerExtension& other) = 0;

  // One of these two follows each change that the layer reports. A batch brings one call at its
  // end, which is SettingsChanged only if nothing but settings have changed.
  virtual void PixelsChanged(bool /*pixelsChanged*/) {}
  virtual void SettingsChanged(const LayerSettings& /*before*/, const LayerSettings& /*after*/) {}

  // May supply the area that the layer covers.
  virtual void GetShapeBounds(GRect& /*bounds*/) {}

  // The layer has left its stack.
  virtual void LayerRemoved() {}
  // A reader has finished building the layer.
  virtual void LayerLoaded() {}

  // Whether this holds something that would be lost if a lone background layer were stored as a
  // flat image.
  virtual bool KeepsBackground() const { return false; }

 protected:
  LayerExtension() = default;

 private:
  CLayer* layer_ = nullptr;
};

}  // namespace Teluvar
}  // namespace gvf
