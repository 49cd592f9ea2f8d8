// A picture of the image maps: the composite laid over white, each map's area tinted and edged in
// a colour of its own.

#pragma once

#include "samples/edit/edit_session.h"

namespace gvf::edit {

// Changes `composite`, a band of the rows of a picture `pictureHeight` pixels high or all of them,
// in place.
void DrawImageMapSheet(const CImageMapList& maps, int32_t pictureHeight,
                       EditSession::Composite& composite);

}  // namespace gvf::edit
