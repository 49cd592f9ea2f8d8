// The data of a layer's vector-mask block: a header with the mask's flags, then path records. A
// path resource is the same without the header.
#pragma once

#include <cstdint>

#include "foundation/geometry/rect.h"
#include "paths/model/path_ref.h"

namespace gvf {

class SReadStream;
class SWriteStream;

struct VectorMaskFlags {
  bool inverted = false;
  bool linked = true;  // Moves with its layer.
  bool disabled = false;

  bool operator==(const VectorMaskFlags&) const = default;
};

// Answers a path without a name. A header of an unknown version is no error: the handle is empty,
// and the stream stays behind the version word. With `noHeader` the flags are left as they are.
GVPathRef ReadVectorMaskPath(VectorMaskFlags& flags, SReadStream& in, int64_t endPosition,
                             const VRect& frame, bool noHeader = false);

void WriteVectorMaskPath(const GVPathRef& path, VectorMaskFlags flags, SWriteStream& out,
                         const VRect& frame, bool noHeader = false);

}  // namespace gvf
