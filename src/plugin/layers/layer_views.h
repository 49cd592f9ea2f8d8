// Between a document's layers and comps and the host's lists of them. Each of these loads the
// document when it needs it.

#pragma once

#include "foundation/progress/progress_scope.h"
#include "host/sdk/layer_comp_info.h"
#include "host/sdk/layer_list.h"
#include "plugin/facade/gvf_format.h"

namespace gvf {

// Fills the list from the top, leaving out nameless layers and the ends of groups.
void ListLayers(TXQ::GVFFormat& format, ILayerList& list, LProgressScope& progress);

// Fills in each comp with the layers that it shows. The document stays as it was.
void ListComps(TXQ::GVFFormat& format, IGVFLayerCompInfo& comps, LProgressScope& progress);

// Makes the document show what the user chose: the comp named by the list's comp info if that is
// not the last-applied one, else the list's visibilities if any were changed.
void ApplyHostView(TXQ::GVFFormat& format, ILayerList& list, LProgressScope& progress);

}  // namespace gvf
