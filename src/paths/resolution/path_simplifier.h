// For readers that know nothing of operations between components.

#pragma once

#include <vector>

#include "paths/model/path.h"

namespace gvf {

// The same area as at most one component, exact but for rounding to a grid of about 700 million
// steps across the path. An area that reaches to infinity starts filled, and its component
// subtracts. Throws for a path without extent.
GVPathRef ResolvePathOperations(const GVPath& path);

class GVPathSimplifier {
 public:
  explicit GVPathSimplifier(const GVPath& path) : path_(path.Clone(true)) {}

  // The resolved path; nothing when the path has no components or cannot be resolved.
  std::vector<GVPathRef> Simplify() const;

 private:
  GVPathRef path_;
};

}  // namespace gvf
