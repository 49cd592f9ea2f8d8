// Names a document's slices from its own web data: the file-name components of its output
// settings, and for a layer-based slice the name of its layer.

#pragma once

#include "web/slices/slice_name_helper.h"

namespace gvf {

class CImageDocData;
class CLayer;

namespace Dellmot {

// Must not outlive the web data.
class ImageDocDataSliceNameHelper final : public SliceNameHelper {
 public:
  explicit ImageDocDataSliceNameHelper(const CImageDocData& webData) : webData_(&webData) {}

  UnicodeString GetSliceName(const Slice& slice) override;
  const FileNameComponents& GetFileNameComponents() override;
  bool HasLayerName(int32_t layerID) override;
  // Empty for a layer that the document lacks.
  UnicodeString GetLayerName(int32_t layerID) override;

 private:
  const CLayer* FindLayer(int32_t layerID) const;

  const CImageDocData* webData_;
};

}  // namespace Dellmot
}  // namespace gvf
