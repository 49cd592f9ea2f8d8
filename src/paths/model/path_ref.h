// The handles by which paths and their parts are held. They can be copied and dropped where only
// this header is included.
#pragma once

#include "foundation/memory/auto_ref.h"

namespace gvf {

class GVPath;
class GVPathComponent;
class GVPathKnot;
class GVSubPath;

using GVPathRef = Quellmark::auto_ref<GVPath>;
using GVPathComponentRef = Quellmark::auto_ref<GVPathComponent>;
using GVPathKnotRef = Quellmark::auto_ref<GVPathKnot>;
using GVSubPathRef = Quellmark::auto_ref<GVSubPath>;

}  // namespace gvf
