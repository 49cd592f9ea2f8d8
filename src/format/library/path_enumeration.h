// The saved paths of a layered file, read in place from its image resources.
#pragma once

#include <optional>
#include <string_view>

#include "foundation/geometry/rect.h"

namespace gvf {

class CWReadStream;
class GVPath;

class PathEnumSink {
 public:
  virtual ~PathEnumSink() = default;

  // The arguments last for the call. The path has no name; `clippingPathName` is the one that the
  // document gives its clipping path, if it has one. False stops the enumeration.
  virtual bool TakePath(const GVPath& path, bool isClippingPath,
                        std::optional<std::string_view> clippingPathName, const VRect& frame) = 0;
};

// Hands the sink the paths in file order, their coordinates scaled to `frame`. A bad path throws
// OperationFailedException, unless it is passed over for not being the clipping path.
void EnumeratePaths(CWReadStream& stream, PathEnumSink& sink, bool clippingPathOnly,
                    const VRect& frame);

}  // namespace gvf
