/*
 * Reads the comps once, on construction, into a data store and a copy beside it, then answers
 * every query from that copy and passes the states to the document's animation.
 */
#include "format/comps/layer_comps.h"

#include "document/animation/animation.h"
#include "format/comps/comps_resource.h"
#include "foundation/progress/progress_scope.h"

namespace gvf {

LayerComps::LayerComps(CImage& image, const ImageResourceSet& resources)
    : image_(image), docData_(Dellmot::MakeDocDataStore()) {
  Korr::SetCompList(*docData_, ReadCompsResource(resources, image));
  comps_ = Korr::GetCompList(*docData_);
}

int32_t LayerComps::GetLastAppliedComp() const {
  return comps_.HasLastApplied() ? comps_.FindIndexByID(comps_.GetLastAppliedID()) : -1;
}

void LayerComps::ApplyComp(int32_t compID, LProgressScope& progress, uint32_t aspects) {
  // An aspect has to be both captured and asked for: captured 1 with `aspects` 4 leaves 0.
  const uint32_t captured = comps_.GetCompByID(compID).capturedInfo & kEveryAspect;
  GetAnimation(image_).ApplyCompState(compID, captured & aspects);
  progress.SetProgress(1.0);
}

}  // namespace gvf
