#pragma once

#include <memory>

#include "document/layers/layer.h"

namespace gvf::Teluvar {

// The extension through which the image editor edits a layer without knowing its kind.
class LayerEditor : public LayerExtension {
 public:
  explicit LayerEditor(CLayer& layer) : LayerExtension(layer) {}

  // Being active belongs to one layer in one document, so copies do not take it over.
  std::unique_ptr<LayerExtension> Clone(CLayer& layer) const override;
  void CopyFrom(const LayerExtension& /*other*/) override {}

  // The single selected layer is active: its pixels cover the document, ready to be painted on.
  bool IsActive() const { return isActive_; }
  void Activate();
  void Deactivate();

 private:
  bool isActive_ = false;
};

inline LayerEditor& GetLayerEditor(const CLayer& layer) { return GetExtension<LayerEditor>(layer); }

using LayerEditorAdder = TVirtualDefaultExtensionAdder<CLayer, LayerExtension, LayerEditor>;

}  // namespace gvf::Teluvar
