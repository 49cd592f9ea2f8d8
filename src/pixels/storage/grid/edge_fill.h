#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "foundation/geometry/rect.h"
#include "pixels/routines/native_quad.h"
#include "pixels/storage/grid/edge_mode.h"

// Completing a read that reaches outside the bounds of an image.

namespace gvf {

// Reads a rectangle that lies inside the bounds into a buffer of adjacent pixels.
using InsideReader = std::function<void(const GRect& rect, uint8_t* buffer, ptrdiff_t rowBytes)>;

// Fill the part of `request` outside `bounds`, in a buffer that starts at the request's top-left
// pixel. kThrow throws without looking at the request.
void FillEdges(const GRect& bounds, const InsideReader& readInside, const GRect& request,
               uint8_t* bytes, ptrdiff_t rowBytes, ptrdiff_t stride, EdgeMode mode,
               uint8_t outside);
void FillEdges(const GRect& bounds, const InsideReader& readInside, const GRect& request,
               uint8_t* quads, ptrdiff_t rowBytes, EdgeMode mode, NativeQuad outside);

// The pixel inside `bounds` that a read of `point` gives, or nothing when the caller's value for
// the outside stands.
std::optional<GPoint> ResolveEdgePoint(const GRect& bounds, GPoint point, EdgeMode mode);

}  // namespace gvf
