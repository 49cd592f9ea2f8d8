// For readers that know nothing of operations between components.

#pragma once

#include <cstdint>
#include <vector>

#include "paths/model/path.h"

namespace gvf {

// The same area as at most one component, exact but for rounding to a grid of about 700 million
// steps across the path. An area that reaches to infinity starts filled, and its component
// subtracts. Throws for a path without extent.
GVPathRef ResolvePathOperations(const GVPath& path);

// For an StCombinationBudget over all the paths of a file: enough for thousands of shapes, and at
// worst about ten seconds and 600 MB.
inline constexpr int64_t kPathResolutionBudget = 8'000'000;

class GVPathSimplifier {
 public:
  explicit GVPathSimplifier(const GVPath& path) : path_(path.Clone(true)) {}

  // The resolved path; nothing when the path has no components or cannot be resolved.
  std::vector<GVPathRef> Simplify() const;

 private:
  GVPathRef path_;
};

}  // namespace gvf
