#include "plugin/layers/layer_views.h"

namespace gvf {

void ListLayers(TXQ::GVFFormat&, ILayerList& list, LProgressScope&) {
  list.Clear();
  list.SetPresent(true);
}

void ListComps(TXQ::GVFFormat&, IGVFLayerCompInfo& comps, LProgressScope&) {
  comps.ClearComps();
  comps.SetLastAppliedComp(IGVFLayerCompInfo::kNoComp);
}

void ApplyHostView(TXQ::GVFFormat&, ILayerList&, LProgressScope&) {}

}  // namespace gvf
