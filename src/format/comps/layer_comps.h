#pragma once

#include <cstdint>
#include <memory>

#include "document/animation/layer_aspects.h"
#include "document/comps/comp_list.h"
#include "document/extensions/doc_data_store.h"

namespace gvf {

class CImage;
class ImageResourceSet;
class LProgressScope;

// The comps of an opened document: lists them and applies one. An index or an ID that names none
// throws AssertionFailedException.
class LayerComps {
 public:
  // `image` has its layers and patterns, and must outlive this object. If there are comps, the
  // patterns that their states name are resolved. A damaged resource throws.
  LayerComps(CImage& image, const ImageResourceSet& resources);

  int32_t GetCompCount() const { return comps_.GetCount(); }
  UnicodeString GetCompName(int32_t index) const { return comps_.GetComp(index).name; }
  UnicodeString GetCompComment(int32_t index) const { return comps_.GetComp(index).comment; }
  int32_t GetCompID(int32_t index) const { return comps_.GetComp(index).id; }
  // The index of the comp that the file was saved with, or -1. ApplyComp does not change it.
  int32_t GetLastAppliedComp() const;

  // Gives the layers those aspects of their states that the comp has captured, as far as they are
  // among `aspects`.
  void ApplyComp(int32_t compID, LProgressScope& progress, uint32_t aspects = kEveryAspect);

 private:
  CImage& image_;
  // The document's data, which keeps the comps; the list below is this view's copy of them.
  std::unique_ptr<Dellmot::DocDataStore> docData_;
  Korr::CompList comps_;
};

}  // namespace gvf
