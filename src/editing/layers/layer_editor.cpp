#include "editing/layers/layer_editor.h"

namespace gvf::Teluvar {

std::unique_ptr<LayerExtension> LayerEditor::Clone(CLayer& layer) const {
  return CloneExtension(*this, layer);
}

void LayerEditor::Activate() {
  GetLayer()->ExpandToDocument();
  isActive_ = true;
}

void LayerEditor::Deactivate() {
  GetLayer()->TrimToContent();
  isActive_ = false;
}

}  // namespace gvf::Teluvar
