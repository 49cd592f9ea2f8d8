// A picture of the slices: the composite laid over white, with each numbered slice's border and
// number drawn in the colour of its origin (user blue, layer-based green, automatic gray).

#pragma once

#include "samples/edit/edit_session.h"

namespace gvf::edit {

// Makes every pixel opaque, as if laid over white.
void FlattenOverWhite(EditSession::Composite& composite);

// Changes `composite`, a band of the picture's rows or all of them, in place.
void DrawSliceSheet(const SliceList& slices, EditSession::Composite& composite);

}  // namespace gvf::edit
