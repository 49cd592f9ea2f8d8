/*
 * Builds slice names by passing itself to BuildSliceFileName, which can ask it for the name
 * components and the layer's name. Both are looked up in the web data at each call, so changed
 * settings or layer names show at once.
 */
#include "web/data/doc_slice_name_helper.h"

#include "document/image/image.h"
#include "document/layers/layer.h"
#include "document/layers/layer_name.h"
#include "web/data/image_doc_data.h"
#include "web/slices/slice.h"
#include "web/text/output_names.h"

namespace gvf::Dellmot {

UnicodeString ImageDocDataSliceNameHelper::GetSliceName(const Slice& slice) {
  // A slice that is not layer-based passes no layer, even if it still carries an associated ID.
  const int32_t layer = slice.IsLayerBased() ? slice.GetAssociatedLayer() : kNoLayerReference;
  return BuildSliceFileName(slice.GetBaseName(), slice.GetNumber(),
                            static_cast<int32_t>(slice.GetType()), layer, *this);
}

const FileNameComponents& ImageDocDataSliceNameHelper::GetFileNameComponents() {
  return webData_->GetOutputSettings().html.fileSaving.sliceNameComponents;
}

const CLayer* ImageDocDataSliceNameHelper::FindLayer(int32_t layerID) const {
  // Negative IDs mean no layer and must not reach the cast.
  if (layerID < 0) return nullptr;
  return webData_->GetDocImage().FindLayerByID(static_cast<LayerID>(layerID));
}

bool ImageDocDataSliceNameHelper::HasLayerName(int32_t layerID) {
  return FindLayer(layerID) != nullptr;
}

UnicodeString ImageDocDataSliceNameHelper::GetLayerName(int32_t layerID) {
  const CLayer* layer = FindLayer(layerID);
  if (!layer) return {};
  return DisplayText(layer->GetName());
}

}  // namespace gvf::Dellmot
