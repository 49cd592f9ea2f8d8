#pragma once

#include <cstdint>

namespace gvf {

// How an area joins the area gathered before it.
enum class PathOperation : int32_t { kUnion = 0, kSubtract = 1, kIntersect = 2, kExclusiveOr = 3 };

constexpr bool IsKnownOperation(PathOperation operation) {
  return operation >= PathOperation::kUnion && operation <= PathOperation::kExclusiveOr;
}

}  // namespace gvf
