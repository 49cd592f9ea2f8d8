#pragma once

// Planning a distortion: the passes that map a source rectangle onto a quadrilateral. Five
// schemes are tried in order, each under the eight orientations of the quadrilateral, from the
// exact ones (an axis-aligned scaling, a trapezoid with parallel sides, a parallelogram) to the
// general four-pass one; the first that succeeds is taken with its cheapest orientation.

#include <cstdint>

#include "foundation/geometry/affine_matrix.h"
#include "foundation/geometry/double_rect.h"
#include "pixels/transform/engine/distort_passes.h"

namespace gvf {

// 0 lets the trapezoid schemes accept a side that runs in reverse; 1 forbids that; 2 forbids it
// and skips the non-affine schemes.
enum class PlanningMode : int32_t { kAllowTwist = 0, kNoTwist = 1, kAffineOnly = 2 };

struct PlanOutcome {
  bool planned = false;
  bool affine = false;     // through an affine scheme; `matrix` then maps the rect onto the quad
  bool untwisted = false;  // no side runs in reverse
  // Not planned, and some way of planning failed for a pass whose offset would not fit in 32 bits:
  // the shape is too large to plan, rather than one that no scheme takes.
  bool tooLarge = false;
  AffineMatrix matrix;
};

// The corners span less than one sample along an axis.
bool QuadIsDegenerate(const Quad& quad);

// Maps the rect's top-left, top-right and bottom-left corners onto corners 0, 1 and 3.
AffineMatrix RectToQuadMatrix(const DoubleRect& rect, const Quad& quad);

// Plans `plan` for the integer source bounds, the exact source rect and the quadrilateral. Corners
// that are not finite, or lie beyond 2^29, are never planned. A way of planning that would offset a
// pass beyond 32 bits is not taken; when no other is, the outcome says the shape is too large.
PlanOutcome PlanDistortion(DistortPlan& plan, const VRect& bounds, const DoubleRect& source,
                           const Quad& quad, PlanningMode mode);

// Whether the rect can be distorted onto the quadrilateral: a degenerate one always can.
bool CanPlanDistortion(const DoubleRect& source, const Quad& quad, PlanningMode mode);

}  // namespace gvf
